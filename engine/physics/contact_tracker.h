#pragma once
// Turns the touching pairs seen after each physics step into trigger enter/exit and
// collision-enter events. Pairs are kept per pair of bodies (a moving body with all its
// colliders counts once), so a car with several colliders enters a volume once. Events are
// queued during the steps and delivered after them, in step order and, within a step, in
// the order of the bodies' creation.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace engine {

class ContactTracker {
public:
    struct Side {
        uint64_t serial = 0;      // the body's creation number in its world
        Ref<GameObject> owner;    // the object of the body (the rigid body's, or the collider's)
        Ref<Collider> collider;   // the collider that touched
    };
    struct Touch {
        Side a, b;
        bool trigger = false;
        float distance = 0;  // deepest point; negative: overlapping
        Vec3 point;
        float relativeSpeed = 0;
    };

    // A pair that touched before keeps touching while its points stay within this gap, so
    // resting contacts do not flicker in and out.
    static constexpr float kStayGap = 0.01f;

    void BeginStep() { touches_.clear(); }
    void Add(Touch touch);
    void EndStep();
    // Ends every pair of a body that leaves the world (removed, deactivated, emptied).
    void RemoveBody(uint64_t serial);
    // Delivers queued events to the components of both sides. Objects removed or switched
    // off meanwhile are skipped.
    void Deliver();
    void Clear();

    size_t activePairs() const { return current_.size(); }
    bool empty() const { return queue_.empty(); }

private:
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        Kind kind;
        Touch touch;
    };
    static bool Less(const Touch& x, const Touch& y);
    static bool SameKey(const Touch& x, const Touch& y);
    static void Tell(Kind kind, const Side& to, const Side& other, const Touch& touch);
    bool WasTouching(const Touch& t) const;

    std::vector<Touch> touches_;
    std::vector<Touch> current_;  // sorted by key
    std::vector<Event> queue_;
};

}  // namespace engine
