/*
 * Keeps an object's place in the hierarchy, its cached active state and its world transform
 * consistent. A change of active flag or parent goes through RefreshActive, which pushes the
 * effective state down the subtree and tells the components. SetPosition, SetRotation and
 * SetParent end in TransformChanged, which reports to the engine. World position and rotation are
 * not cached: a read walks up the parent chain. Parent and child links are plain pointers, and
 * SetParent updates both sides together.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    Enter(engine.objectTable());
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshActive();
}

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    for (auto& c : components_) c->OnStateChanged();
}

void GameObject::RefreshActive() {
    // Iterative: a hierarchy may be deeper than the stack would allow.
    std::vector<GameObject*> pending{this};
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        // The parent's cached value is enough, because a parent is settled before its children are
        // pushed. An object with active_ true under an inactive parent comes out false.
        bool now = o->active_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        // Descendants depend on this object only through the cached value, so when it did not
        // change the whole branch below can be skipped.
        if (now == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = now;
        if (now) engine_->startsPending_ = true;
        for (auto& c : o->components_)
            if (c->enabled_) c->OnStateChanged();
        pending.insert(pending.end(), o->children_.begin(), o->children_.end());
    }
}

void GameObject::TellSubtree() {
    std::vector<GameObject*> pending{this};
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        for (auto& c : o->components_) c->OnStateChanged();
        pending.insert(pending.end(), o->children_.begin(), o->children_.end());
    }
}

void GameObject::TransformChanged() { engine_->ObjectMoved(*this); }

bool GameObject::isPersistent() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->persistent_;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // never make an object its own ancestor
    // Leave the old parent's list while parent_ still names it; otherwise that list would keep a
    // stale child.
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    bool wasActive = activeInHierarchy_;
    RefreshActive();
    // Colliders may now move with another body; RefreshActive told them only if it flipped.
    if (wasActive == activeInHierarchy_ && (!components_.empty() || !children_.empty())) TellSubtree();
    TransformChanged();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* c : children_)
        if (c->name_ == name && !c->destroying_) return c;
    return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        // "A/B" first takes child A, then looks for B below it. An empty path returns this object,
        // and a missing step ends the loop with null. With duplicate names the first match is
        // followed, without going back to try the next.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        at = at->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition;
    return parent_->TransformPoint(localPosition);
}

Quat GameObject::rotation() const {
    if (!parent_) return localRotation;
    return parent_->rotation() * localRotation;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then translate; SetPosition undoes these steps in reverse, so the two
    // must change together.
    Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    return position() + rotation() * scaled;
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
    } else {
        // With an unrotated parent at x = 10 and scale 2, world x = 14 gives rel.x = 4 and a local
        // x of 2. An axis with zero scale has no inverse and gets 0.
        Vec3 rel = parent_->rotation().Inverse() * (world - parent_->position());
        Vec3 s = parent_->localScale;
        localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
    }
    TransformChanged();
}

void GameObject::SetRotation(Quat world) {
    localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
    TransformChanged();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Owner and table handle are set first, so both are in place when OnAttached runs at the end.
    component->owner_ = this;
    component->Enter(engine_->objectTable());
    Component* raw = component.get();
    // The hook bits are read here once, so they must be set on the component before it is
    // attached, as the AddComponent template does.
    hooks_ |= raw->hooks();
    components_.push_back(std::move(component));
    engine_->startsPending_ = true;
    raw->OnAttached();
}

}  // namespace engine
