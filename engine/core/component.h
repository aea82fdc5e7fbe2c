#pragma once
// A behaviour attached to a GameObject. The engine calls Start once, then Update and
// LateUpdate every frame while the object is active in the hierarchy and the component is
// enabled. Trigger and collision events arrive after the physics step.
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/seq/timed_sequence.h"

namespace engine {

class Component;

// What a trigger or collision callback is told about the other side.
// One arrival of a moving body is one event, however many colliders it has; CompareTag
// matches the collider's object or the body's (a car's painted part or its root).
struct Collision {
    GameObject* gameObject = nullptr;  // the object that carries the other collider
    Component* collider = nullptr;     // the other collider itself
    GameObject* body = nullptr;        // the object of the rigid body it moves with, else gameObject
    Vec3 point;                        // a contact point, for solid collisions
    float relativeSpeed = 0;           // closing speed along the contact normal, m/s
    const std::string& tag() const { return gameObject->tag(); }
    bool CompareTag(std::string_view t) const {
        return (gameObject && gameObject->CompareTag(t)) || (body && body->CompareTag(t));
    }
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), hooks_(o.hooks_), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(const Collision&) {}
    virtual void OnTriggerExit(const Collision&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    // After Instantiate has copied a whole hierarchy, each copy may fix what it derived from
    // its original (caches, bodies in the physics world).
    virtual void OnCloned() {}

    // Which of Start, Update and LateUpdate a class overrides, so that the frame skips the
    // rest. Worked out where the class is known (AddComponent<T>, the type registry);
    // anything else is assumed to override all three.
    enum Hook : uint8_t { kStart = 1, kUpdate = 2, kLateUpdate = 4, kAllHooks = 7 };
    template <class T>
    static constexpr uint8_t HooksOf() {
        return (std::is_same_v<decltype(&T::Start), void (Component::*)()> ? 0 : kStart) |
               (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0 : kUpdate) |
               (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0 : kLateUpdate);
    }
    void SetHooks(uint8_t hooks) { hooks_ = hooks; }
    uint8_t hooks() const { return hooks_; }

    GameObject* gameObject() const { return owner_; }
    Engine& engine() const { return owner_->engine(); }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }

protected:
    // Engine-side notifications, for components that keep a system in step (colliders).
    // Once the component is on its object:
    virtual void OnAttached() {}
    // When isActiveAndEnabled, the object's layer or parent, or its template mark changed:
    virtual void OnStateChanged() {}

    // Sequences started here end when this component's object is removed or its scene ends.
    SequenceHandle StartSequence(TimedSequence sequence);
    void StopSequence(SequenceHandle handle);

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    uint8_t hooks_ = kAllHooks;
    bool enabled_ = true;
    bool started_ = false;
};

}  // namespace engine
