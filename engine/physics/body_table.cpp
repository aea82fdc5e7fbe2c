/*
 * Keeps the Bullet bodies in step with the scene's colliders and rigid bodies. Colliders are
 * gathered in groups, one per owner object: the nearest object at or above them with a live
 * RigidBody, or else their own. Changed and Moved only queue; Sync works the queues off, first
 * rigid bodies, then colliders, then moved objects, and finally rebuilds the groups marked dirty.
 * ObjectRemoved acts at once, and queues again the colliders that lose their owner.
 */
#include "engine/physics/body_table.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/broadphase.h"

namespace engine {

// The mask pointer is kept and passed on at each rebuild, so the array must outlive the table.
BodyTable::BodyTable(btDiscreteDynamicsWorld& world, Broadphase& broadphase, ContactTracker& contacts,
                     const uint32_t* layerMasks)
    : world_(world), broadphase_(broadphase), contacts_(contacts), layerMasks_(layerMasks) {}

// moving_ holds plain pointers to bodies that the groups own, so it is emptied first.
BodyTable::~BodyTable() {
    moving_.clear();
    groups_.clear();
}

bool BodyTable::Live(const Component& c) {
    const GameObject* o = c.gameObject();
    return c.enabled() && o->activeInHierarchy() && !o->isTemplate() && !o->isBeingDestroyed();
}

void BodyTable::Changed(Component& component) { changed_.push_back(&component); }

void BodyTable::Moved(GameObject& object) { moved_.push_back(&object); }

// May queue a component that is queued already; the second update finds nothing changed and the
// group already dirty.
void BodyTable::Discover(const Engine& engine) {
    // Colliders made before the world was installed never told it; find them once.
    for (const auto& object : engine.objects())
        for (const auto& c : object->components())
            if (dynamic_cast<Collider*>(c.get()) || dynamic_cast<RigidBody*>(c.get())) changed_.push_back(c.get());
}

void BodyTable::Sync(const Engine& engine) {
    if (!discovered_) {
        discovered_ = true;
        Discover(engine);
    }
    if (!changed_.empty()) {
        // Taken out of the member, so that whatever is queued during the updates waits for the
        // next Sync. A component that is gone by now gives null, which both casts pass on as null.
        std::vector<Ref<Component>> changed = std::move(changed_);
        changed_.clear();
        // A whole map arrives at once: grow the tables once, not step by step.
        colliders_.reserve(colliders_.size() + changed.size());
        groups_.reserve(groups_.size() + changed.size());
        // Rigid bodies first, so that colliders find the bodies they belong to.
        for (const Ref<Component>& ref : changed)
            if (auto* body = dynamic_cast<RigidBody*>(ref.Get())) UpdateBody(*body);
        for (const Ref<Component>& ref : changed)
            if (auto* collider = dynamic_cast<Collider*>(ref.Get())) UpdateCollider(*collider);
    }
    if (!moved_.empty()) FollowMovedObjects();
    if (dirty_.empty()) return;
    // Rebuild in scene order, so that the same scene always fills Bullet the same way.
    struct Dirty {
        uint64_t order, key;
        Group* group;
    };
    // The group pointers hold through the loop because Rebuild adds no groups and erases at most
    // the one it is given.
    std::vector<Dirty> dirty;
    dirty.reserve(dirty_.size());
    for (uint64_t key : dirty_)
        if (auto it = groups_.find(key); it != groups_.end()) dirty.push_back({it->second.order, key, &it->second});
    dirty_.clear();
    auto before = [](const Dirty& a, const Dirty& b) { return a.order < b.order || (a.order == b.order && a.key < b.key); };
    // A map arrives in scene order already.
    if (!std::is_sorted(dirty.begin(), dirty.end(), before)) std::sort(dirty.begin(), dirty.end(), before);
    broadphase_.BeginBatch();
    for (const Dirty& d : dirty) Rebuild(d.key, *d.group);
    broadphase_.EndBatch();
}

// A body starts as tracked but not live, so the first sight of a live one counts as a change and
// collects the colliders below it.
void BodyTable::UpdateBody(RigidBody& body) {
    GameObject* object = body.gameObject();
    if (object->isTemplate()) return;
    bool live = Live(body);
    auto [it, added] = rigidBodies_.try_emplace(KeyOf(body.Id()), TrackedBody{&body, false});
    if (it->second.live != live) {
        it->second.live = live;
        if (live)
            liveBodyOf_.try_emplace(object, &body);
        else if (auto found = liveBodyOf_.find(object); found != liveBodyOf_.end() && found->second == &body)
            liveBodyOf_.erase(found);
        Reassign(*object);
    }
    // Also without a change of liveness, for other settings of the body. GroupOf makes the group
    // if need be, so a body without colliders gets one too.
    MarkDirty(KeyOf(object->Id()), GroupOf(*object));
}

// A collider that is not live is tracked and joined all the same; Rebuild leaves it out of the
// body until it is live.
void BodyTable::UpdateCollider(Collider& collider) {
    uint64_t key = KeyOf(collider.Id());
    auto it = colliders_.find(key);
    if (it == colliders_.end()) {
        if (collider.gameObject()->isTemplate()) return;
        it = colliders_.emplace(key, TrackedCollider{&collider, 0, 0}).first;
        Join(it->second, *FindOwner(collider));
        return;
    }
    GameObject* owner = FindOwner(collider);
    if (KeyOf(owner->Id()) != it->second.ownerKey) {
        Leave(it->second);
        Join(it->second, *owner);
    } else {
        MarkDirty(it->second.ownerKey);
    }
}

// A collider on a wheel below a car belongs to the car while the car's RigidBody is live, and to
// the wheel's own object when it is not.
GameObject* BodyTable::FindOwner(const Collider& collider) const {
    GameObject* own = collider.gameObject();
    if (!liveBodyOf_.empty())
        for (GameObject* o = own; o; o = o->parent())
            if (liveBodyOf_.count(o)) return o;
    return own;
}

BodyTable::Group& BodyTable::GroupOf(GameObject& owner) {
    auto [it, added] = groups_.try_emplace(KeyOf(owner.Id()));
    if (added) {
        it->second.owner = &owner;
        it->second.order = owner.sceneOrder();
    }
    return it->second;
}

void BodyTable::Join(TrackedCollider& t, GameObject& owner) {
    Group& group = GroupOf(owner);
    t.ownerKey = KeyOf(owner.Id());
    t.slot = group.colliders.size();
    group.colliders.push_back(t.collider);
    MarkDirty(t.ownerKey, group);
}

// Fills the gap with the last entry: when A leaves A, B, C, the list becomes C, B and C's slot
// changes from 2 to 0. When the last one leaves, no slot needs mending. The caller must then Join
// the collider elsewhere or forget it.
void BodyTable::Leave(const TrackedCollider& t) {
    auto it = groups_.find(t.ownerKey);
    // Happens after ObjectRemoved: colliders left over from its group still carry the erased
    // group's key.
    if (it == groups_.end()) return;
    auto& list = it->second.colliders;
    if (t.slot < list.size() && list[t.slot] == t.collider) {
        list[t.slot] = list.back();
        list.pop_back();
        if (t.slot < list.size()) colliders_.at(KeyOf(list[t.slot]->Id())).slot = t.slot;
    }
    MarkDirty(t.ownerKey);
}

// Skips an object being destroyed together with all below it, and leaves colliders alone whose
// owner is still the same.
void BodyTable::Reassign(GameObject& root) {
    // A body appeared or went away here: colliders at and below may belong elsewhere now.
    std::vector<GameObject*> pending{&root};
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        if (o->isBeingDestroyed()) continue;
        for (const auto& c : o->components())
            if (auto it = colliders_.find(KeyOf(c->Id())); it != colliders_.end()) {
                GameObject* owner = FindOwner(*it->second.collider);
                if (KeyOf(owner->Id()) == it->second.ownerKey) continue;
                Leave(it->second);
                Join(it->second, *owner);
            }
        pending.insert(pending.end(), o->children().begin(), o->children().end());
    }
}

void BodyTable::MarkDirty(uint64_t key) {
    if (auto it = groups_.find(key); it != groups_.end()) MarkDirty(key, it->second);
}

// The flag keeps a group from being queued twice before its rebuild.
void BodyTable::MarkDirty(uint64_t key, Group& group) {
    if (group.dirty) return;
    group.dirty = true;
    dirty_.push_back(key);
}

void BodyTable::Rebuild(uint64_t key, Group& group) {
    group.dirty = false;
    GameObject* owner = group.owner.Get();
    // The lists are the table's own, kept from body to body: a map rebuilds thousands.
    PhysicsBody::Setup& setup = setup_;
    // Everything in the shared setup is reset here, or the previous group's parts would end up in
    // this body.
    setup.rigidBody = nullptr;
    setup.solids.clear();
    setup.triggers.clear();
    setup.layerMasks = layerMasks_;
    if (owner)
        if (auto found = liveBodyOf_.find(owner); found != liveBodyOf_.end()) setup.rigidBody = found->second;
    // Colliders in scene order, whatever order they joined in.
    std::vector<Collider*>& parts = parts_;
    parts.clear();
    for (Collider* c : group.colliders)
        if (Live(*c)) parts.push_back(c);
    std::sort(parts.begin(), parts.end(), [](const Collider* a, const Collider* b) {
        if (a->gameObject() != b->gameObject()) return a->gameObject()->sceneOrder() < b->gameObject()->sceneOrder();
        return a->Id().index < b->Id().index;
    });
    for (Collider* c : parts) (c->isTrigger ? setup.triggers : setup.solids).push_back(c);
    if (!owner || (!setup.rigidBody && parts.empty())) {
        DestroyBody(group);
        // A group whose colliders are all merely switched off stays, without a body: when one
        // comes back, UpdateCollider marks the group by key, and an erased group would not be
        // found. After the erase `group` is gone, hence the return.
        if (!owner || group.colliders.empty()) groups_.erase(key);
        return;
    }
    if (!group.body) {
        group.body = std::make_unique<PhysicsBody>(world_, nextSerial_++, *owner);
        ++bodyCount_;
    }
    PhysicsBody* body = group.body.get();
    body->Build(setup);
    bool moves = !body->isStatic() || body->hasTriggers();
    if (moves && body->tableSlot == PhysicsBody::kNoSlot) {
        body->tableSlot = moving_.size();
        moving_.push_back(body);
    } else if (!moves && body->tableSlot != PhysicsBody::kNoSlot) {
        // The last body takes the freed slot. The body may itself be the last, and then the next
        // line writes its own slot, so kNoSlot has to be set after that.
        moving_[body->tableSlot] = moving_.back();
        moving_[body->tableSlot]->tableSlot = body->tableSlot;
        moving_.pop_back();
        body->tableSlot = PhysicsBody::kNoSlot;
    }
}

void BodyTable::DestroyBody(Group& group) {
    if (!group.body) return;
    PhysicsBody* body = group.body.get();
    // Contacts are filed under the body's serial, so they go while the body can still tell it.
    contacts_.RemoveBody(body->serial());
    if (body->tableSlot != PhysicsBody::kNoSlot) {
        moving_[body->tableSlot] = moving_.back();
        moving_[body->tableSlot]->tableSlot = body->tableSlot;
        moving_.pop_back();
    }
    group.body.reset();
    --bodyCount_;
}

// Sorting brings repeats together, so an object that moved five times is walked once. Children are
// visited because they move with their parent.
void BodyTable::FollowMovedObjects() {
    std::vector<Ref<GameObject>> moved = std::move(moved_);
    moved_.clear();
    std::sort(moved.begin(), moved.end(), [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
        return KeyOf(a.Id()) < KeyOf(b.Id());
    });
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    std::vector<GameObject*> pending;
    for (const Ref<GameObject>& ref : moved) {
        GameObject* root = ref.Get();
        if (!root) continue;
        pending.push_back(root);
        while (!pending.empty()) {
            GameObject* o = pending.back();
            pending.pop_back();
            if (auto it = groups_.find(KeyOf(o->Id())); it != groups_.end() && it->second.body) {
                PhysicsBody* body = it->second.body.get();
                // Bodies that move are followed every step anyway.
                if (body->tableSlot == PhysicsBody::kNoSlot) body->SyncFromObject(1);
            }
            pending.insert(pending.end(), o->children().begin(), o->children().end());
        }
    }
}

// Needs the object's components still in place, as they are the keys to the tables.
void BodyTable::ObjectRemoved(const GameObject& object) {
    for (const auto& c : object.components()) {
        uint64_t key = KeyOf(c->Id());
        if (auto it = colliders_.find(key); it != colliders_.end()) {
            Leave(it->second);
            colliders_.erase(it);
        } else if (auto body = rigidBodies_.find(key); body != rigidBodies_.end()) {
            if (auto found = liveBodyOf_.find(&object); found != liveBodyOf_.end() && found->second == body->second.body)
                liveBodyOf_.erase(found);
            rigidBodies_.erase(body);
        }
    }
    if (auto it = groups_.find(KeyOf(object.Id())); it != groups_.end()) {
        // Colliders below that belonged to this body move to their own objects, unless
        // they are going too.
        std::vector<Collider*> rest = it->second.colliders;
        DestroyBody(it->second);
        groups_.erase(it);
        for (Collider* c : rest)
            if (!c->gameObject()->isBeingDestroyed()) changed_.push_back(c);
    }
}

// Only marks the groups that have a body; the work is done in the next Sync.
void BodyTable::RebuildAll() {
    for (auto& [key, group] : groups_)
        if (group.body) MarkDirty(key);
}

}  // namespace engine
