#include "engine/physics/body_table.h"

#include "engine/core/engine.h"

#include <algorithm>

namespace engine {

BodyTable::BodyTable(btDiscreteDynamicsWorld& world, ContactTracker& contacts, const uint32_t* layerMasks)
    : world_(world), contacts_(contacts), layerMasks_(layerMasks) {}

BodyTable::~BodyTable() {
    order_.clear();
    byKey_.clear();
}

uint64_t BodyTable::KeyOf(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

BodyTable::ColliderState BodyTable::StateOf(const Collider& c) {
    const GameObject* o = c.gameObject();
    ColliderShape shape = c.Shape();
    ColliderState s;
    s.live = c.enabled() && o->activeInHierarchy() && !o->isBeingDestroyed();
    s.trigger = c.isTrigger;
    s.kind = shape.kind;
    s.size = shape.size;
    s.center = c.center;
    s.friction = c.friction;
    s.bounciness = c.bounciness;
    s.layer = o->layer();
    if (shape.vertices) s.vertices = shape.vertices->size();
    if (shape.triangles) s.triangles = shape.triangles->size();
    return s;
}

BodyTable::BodyState BodyTable::StateOf(const RigidBody& b) {
    const GameObject* o = b.gameObject();
    BodyState s;
    s.live = b.enabled() && o->activeInHierarchy() && !o->isBeingDestroyed();
    s.kinematic = b.isKinematic;
    s.gravity = b.useGravity;
    s.canSleep = b.canSleep;
    s.mass = b.mass;
    s.drag = b.drag;
    s.angularDrag = b.angularDrag;
    s.centerOfMass = b.centerOfMass;
    s.layer = o->layer();
    return s;
}

void BodyTable::Discover(const Engine& engine) {
    for (const auto& object : engine.objects()) {
        if (object->isTemplate() || object->isBeingDestroyed()) continue;
        for (const auto& component : object->components()) {
            Component* c = component.get();
            uint64_t key = KeyOf(c->Id());
            if (known_.count(key)) continue;
            if (auto* collider = dynamic_cast<Collider*>(c)) {
                known_.insert(key);
                TrackedCollider t{collider, collider, {}, 0, nullptr};
                FindOwner(t);
                MarkDirty(t.ownerKey);
                colliders_.push_back(t);
            } else if (auto* body = dynamic_cast<RigidBody*>(c)) {
                known_.insert(key);
                rigidBodies_.push_back({body, body, {}});
                structureChanged_ = true;
            }
        }
    }
}

void BodyTable::FindOwner(TrackedCollider& t) const {
    GameObject* own = t.collider->gameObject();
    for (GameObject* o = own; o; o = o->parent())
        if (liveBodyObjects_.count(o)) {
            t.owner = o;
            t.ownerKey = KeyOf(o->Id());
            return;
        }
    t.owner = own;
    t.ownerKey = KeyOf(own->Id());
}

void BodyTable::MarkDirty(uint64_t key) {
    if (std::find(dirty_.begin(), dirty_.end(), key) == dirty_.end()) dirty_.push_back(key);
}

void BodyTable::Sync(const Engine& engine) {
    if (Collider::Census() != census_) {
        census_ = Collider::Census();
        Discover(engine);
    }
    for (size_t i = 0; i < rigidBodies_.size();) {
        TrackedBody& t = rigidBodies_[i];
        if (!t.ref.Get()) {
            known_.erase(KeyOf(t.ref.Id()));
            rigidBodies_.erase(rigidBodies_.begin() + static_cast<long>(i));
            structureChanged_ = true;
            continue;
        }
        BodyState s = StateOf(*t.body);
        if (!(s == t.state)) {
            if (s.live != t.state.live) structureChanged_ = true;
            MarkDirty(KeyOf(t.body->gameObject()->Id()));
            t.state = s;
        }
        ++i;
    }
    if (structureChanged_) {
        structureChanged_ = false;
        liveBodyObjects_.clear();
        for (const TrackedBody& t : rigidBodies_)
            if (t.state.live) liveBodyObjects_.insert(t.body->gameObject());
        for (TrackedCollider& t : colliders_) {
            uint64_t before = t.ownerKey;
            FindOwner(t);
            if (t.ownerKey != before) {
                MarkDirty(before);
                MarkDirty(t.ownerKey);
            }
        }
    }
    for (size_t i = 0; i < colliders_.size();) {
        TrackedCollider& t = colliders_[i];
        if (!t.ref.Get()) {
            MarkDirty(t.ownerKey);
            known_.erase(KeyOf(t.ref.Id()));
            colliders_.erase(colliders_.begin() + static_cast<long>(i));
            continue;
        }
        ColliderState s = StateOf(*t.collider);
        if (!(s == t.state)) {
            MarkDirty(t.ownerKey);
            t.state = s;
        }
        ++i;
    }
    if (dirty_.empty()) return;
    // Rebuild in scene order, so that the same scene always fills Bullet the same way.
    std::vector<uint64_t> dirty = std::move(dirty_);
    dirty_.clear();
    auto take = [&](uint64_t key) {
        auto it = std::find(dirty.begin(), dirty.end(), key);
        if (it == dirty.end()) return;
        dirty.erase(it);
        Rebuild(key);
    };
    for (const TrackedCollider& t : colliders_) take(t.ownerKey);
    for (const TrackedBody& t : rigidBodies_) take(KeyOf(t.body->gameObject()->Id()));
    for (uint64_t key : dirty) Destroy(key);
}

void BodyTable::Rebuild(uint64_t key) {
    PhysicsBody::Setup setup;
    setup.layerMasks = layerMasks_;
    GameObject* owner = nullptr;
    for (const TrackedBody& t : rigidBodies_)
        if (t.state.live && KeyOf(t.body->gameObject()->Id()) == key) {
            setup.rigidBody = t.body;
            owner = t.body->gameObject();
        }
    for (const TrackedCollider& t : colliders_)
        if (t.ownerKey == key && t.state.live) {
            (t.collider->isTrigger ? setup.triggers : setup.solids).push_back(t.collider);
            owner = t.owner;
        }
    if (!owner) {
        Destroy(key);
        return;
    }
    auto& slot = byKey_[key];
    if (!slot) {
        slot = std::make_unique<PhysicsBody>(world_, nextSerial_++, *owner);
        order_.push_back(slot.get());
    }
    slot->Build(setup);
}

void BodyTable::Destroy(uint64_t key) {
    auto it = byKey_.find(key);
    if (it == byKey_.end()) return;
    contacts_.RemoveBody(it->second->serial());
    order_.erase(std::remove(order_.begin(), order_.end(), it->second.get()), order_.end());
    byKey_.erase(it);
}

void BodyTable::ObjectRemoved(const GameObject& object) {
    for (size_t i = 0; i < colliders_.size();) {
        if (colliders_[i].collider->gameObject() == &object) {
            MarkDirty(colliders_[i].ownerKey);
            known_.erase(KeyOf(colliders_[i].collider->Id()));
            colliders_.erase(colliders_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < rigidBodies_.size();) {
        if (rigidBodies_[i].body->gameObject() == &object) {
            structureChanged_ = true;
            known_.erase(KeyOf(rigidBodies_[i].body->Id()));
            rigidBodies_.erase(rigidBodies_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    Destroy(KeyOf(object.Id()));
}

void BodyTable::RebuildAll() {
    for (auto& [key, body] : byKey_) MarkDirty(key);
}

}  // namespace engine
