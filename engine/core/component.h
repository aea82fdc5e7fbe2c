#pragma once
// A behaviour attached to a GameObject. The engine calls Start once, then Update and
// LateUpdate every frame while the object is active in the hierarchy and the component is
// enabled. Trigger and collision events arrive after the physics step.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/seq/timed_sequence.h"

namespace engine {

class Component;

// What a trigger or collision callback is told about the other side.
// One arrival of a moving body is one event, however many colliders it has; CompareTag
// matches the collider's object or the body's (a car's "Body" part or its "Player" root).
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
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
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

    GameObject* gameObject() const { return owner_; }
    Engine& engine() const { return owner_->engine(); }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }

protected:
    // Sequences started here end when this component's object is removed or its scene ends.
    SequenceHandle StartSequence(TimedSequence sequence);
    void StopSequence(SequenceHandle handle);

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
};

}  // namespace engine
