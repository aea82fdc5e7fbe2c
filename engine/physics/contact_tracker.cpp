/*
 * Turns the touches reported during a step into enter and exit events for components. Add collects
 * touches; EndStep reduces them to one per key and compares them with current_, the sorted result
 * of the step before. Callbacks run only in Deliver, which empties the queue that EndStep and
 * RemoveBody fill.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

namespace engine {

namespace {
// The same for both orders of the sides: serials 7 and 3 give lo 3, hi 7. A pair can hold a solid
// and a trigger touch at once, as trigger is part of the key.
struct Key {
    uint64_t lo, hi;
    bool trigger;
};
Key KeyOf(const ContactTracker::Touch& t) {
    return t.a.serial < t.b.serial ? Key{t.a.serial, t.b.serial, t.trigger} : Key{t.b.serial, t.a.serial, t.trigger};
}
}  // namespace

bool ContactTracker::Less(const Touch& x, const Touch& y) {
    Key a = KeyOf(x), b = KeyOf(y);
    if (a.lo != b.lo) return a.lo < b.lo;
    if (a.hi != b.hi) return a.hi < b.hi;
    return a.trigger < b.trigger;
}

bool ContactTracker::SameKey(const Touch& x, const Touch& y) { return !Less(x, y) && !Less(y, x); }

// The binary search needs current_ sorted by Less; EndStep stores it so, and erasing in RemoveBody
// keeps the order.
bool ContactTracker::WasTouching(const Touch& t) const {
    auto it = std::lower_bound(current_.begin(), current_.end(), t, Less);
    return it != current_.end() && SameKey(*it, t);
}

void ContactTracker::Add(Touch touch) {
    // Two parts of one body do not touch each other.
    if (touch.a.serial == touch.b.serial) return;
    if (touch.a.serial > touch.b.serial) std::swap(touch.a, touch.b);
    touches_.push_back(std::move(touch));
}

void ContactTracker::EndStep() {
    // Keep, per pair, its deepest touch; the first one seen wins a tie.
    std::stable_sort(touches_.begin(), touches_.end(), Less);
    std::vector<Touch> now;
    now.reserve(touches_.size());
    for (size_t i = 0; i < touches_.size();) {
        size_t best = i, j = i;
        for (; j < touches_.size() && SameKey(touches_[j], touches_[i]); ++j)
            if (touches_[j].distance < touches_[best].distance) best = j;
        const Touch& t = touches_[best];
        // A new pair must really meet (distance 0 or less), but one already touching lasts until
        // its gap exceeds kStayGap, so a small bounce does not repeat the enter event.
        if (t.distance <= 0 || (t.distance <= kStayGap && WasTouching(t))) now.push_back(t);
        i = j;
    }
    // Exits first, so that a body that leaves one volume and enters another in the same step
    // is told in that order.
    size_t p = 0, q = 0;
    std::vector<Event> enters;
    // Walks both sorted lists together: with 1-2 and 1-3 before, and 1-3 and 2-3 now, 1-2 has
    // ended, 2-3 has begun and 1-3 is silent. Solid touches end without an event.
    while (p < current_.size() || q < now.size()) {
        if (q == now.size() || (p < current_.size() && Less(current_[p], now[q]))) {
            if (current_[p].trigger) queue_.push_back({Kind::TriggerExit, current_[p]});
            ++p;
        } else if (p == current_.size() || Less(now[q], current_[p])) {
            enters.push_back({now[q].trigger ? Kind::TriggerEnter : Kind::CollisionEnter, now[q]});
            ++q;
        } else {
            ++p;
            ++q;
        }
    }
    queue_.insert(queue_.end(), enters.begin(), enters.end());
    current_ = std::move(now);
}

void ContactTracker::RemoveBody(uint64_t serial) {
    auto gone = [serial](const Touch& t) { return t.a.serial == serial || t.b.serial == serial; };
    for (const Touch& t : current_)
        if (gone(t) && t.trigger) queue_.push_back({Kind::TriggerExit, t});
    std::erase_if(current_, gone);
}

void ContactTracker::Tell(Kind kind, const Side& to, const Side& other, const Touch& touch) {
    GameObject* owner = to.owner.Get();
    if (!owner || owner->isBeingDestroyed() || !owner->activeInHierarchy()) return;
    Collision c;
    c.body = other.owner.Get();
    Collider* otherCollider = other.collider.Get();
    c.collider = otherCollider;
    c.gameObject = otherCollider ? otherCollider->gameObject() : c.body;
    if (!c.gameObject) return;
    if (!c.body) c.body = c.gameObject;
    c.point = touch.point;
    c.relativeSpeed = touch.relativeSpeed;

    Collider* own = to.collider.Get();
    GameObject* part = own ? own->gameObject() : nullptr;
    // A collider on a child object gets the event there too, after the owner; null stops one
    // object being told twice.
    GameObject* targets[2] = {owner, part != owner ? part : nullptr};
    for (GameObject* target : targets) {
        // Checked again because the owner's callbacks may have destroyed or deactivated the part.
        if (!target || target->isBeingDestroyed() || !target->activeInHierarchy()) continue;
        // Callbacks may add components; index so that the loop survives it.
        const auto& components = target->components();
        for (size_t i = 0; i < components.size(); ++i) {
            Component* comp = components[i].get();
            switch (kind) {
                case Kind::TriggerEnter: comp->OnTriggerEnter(c); break;
                case Kind::TriggerExit: comp->OnTriggerExit(c); break;
                case Kind::CollisionEnter: comp->OnCollisionEnter(c); break;
            }
        }
    }
}

void ContactTracker::Deliver() {
    // A callback may remove bodies, which queues more exits: take the queue first.
    while (!queue_.empty()) {
        std::vector<Event> events = std::move(queue_);
        queue_.clear();
        for (const Event& e : events) {
            Tell(e.kind, e.touch.a, e.touch.b, e.touch);
            Tell(e.kind, e.touch.b, e.touch.a, e.touch);
        }
    }
}

// Forgets everything without sending exits.
void ContactTracker::Clear() {
    touches_.clear();
    current_.clear();
    queue_.clear();
}

}  // namespace engine
