#pragma once
// The physics of the running scene, on Bullet. Install it once per Engine:
//
//     engine::physics::Install(engine);
//     ...
//     RaycastHit hit;
//     if (engine::physics::World(engine)->Raycast(origin, down, 2.f, hit)) ...
//
// Every frame it advances scaled game time in fixed steps (60 per second unless set), picks
// up colliders and rigid bodies that appeared, changed, or were switched on or off since
// the last frame (they tell it; nothing is scanned), lets step listeners (vehicles) apply their forces before each step, and
// after the steps delivers trigger enter/exit and collision-enter events to the components
// of both objects, once per pair of bodies.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

// Something that acts before each fixed step, with the step's length in seconds.
class FixedStepListener {
public:
    virtual ~FixedStepListener() = default;
    virtual void FixedStep(float dt) = 0;
};

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // ---- settings
    void SetFixedTimeStep(float seconds);
    float fixedTimeStep() const { return fixedDt_; }
    // More steps than this in one frame are dropped: the game slows instead of stalling.
    void SetMaxStepsPerFrame(int steps) { maxSteps_ = steps < 1 ? 1 : steps; }
    void SetGravity(Vec3 g);
    Vec3 gravity() const;
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // ---- queries
    // The nearest hit along a ray from `origin` in `direction` (need not be unit length),
    // up to `maxDistance` metres (kUnlimited for no limit). A ray that starts inside a box
    // or a ball does not hit it. Trigger colliders are seen only when the query asks.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 const RaycastQuery& query = {}) const;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, const RaycastQuery& query = {}) const {
        return Raycast(ray.origin, ray.direction, maxDistance, hit, query);
    }

    // ---- stepping
    // Listeners are called in the order they were added, while their component is active
    // and enabled. A listener leaves with RemoveStepListener or when its component is gone.
    void AddStepListener(Component& owner, FixedStepListener& listener);
    void RemoveStepListener(const FixedStepListener& listener);
    uint64_t stepCount() const { return steps_; }
    // Runs the pick-up of new and changed colliders now (normally done at each frame's
    // physics phase), e.g. so that a ray can see what a script has just built.
    void SyncNow();
    // A collider or rigid body was made, changed by code, switched on or off (they call this).
    void ComponentChanged(Component& component);
    // Bodies in the world, for diagnostics and tests.
    size_t bodyCount() const;
    size_t touchingPairs() const;

    // ---- EngineSystem
    void FixedPhase(Engine& engine, float scaledDt) override;
    void OnObjectRemoved(Engine& engine, GameObject& object) override;
    void OnObjectMoved(Engine& engine, GameObject& object) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float fixedDt_ = 1.f / 60.f;
    int maxSteps_ = 8;
    double accumulator_ = 0;
    uint64_t steps_ = 0;
    bool writingBack_ = false;
    struct Listener {
        Ref<Component> owner;
        FixedStepListener* listener;
    };
    std::vector<Listener> listeners_;
};

namespace physics {
// Adds the physics world to `engine` (once; later calls return the same world).
PhysicsWorld& Install(Engine& engine);
// The engine's physics world, or nullptr when none was installed.
PhysicsWorld* World(const Engine& engine);
}  // namespace physics

}  // namespace engine
