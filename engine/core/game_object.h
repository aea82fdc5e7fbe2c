#pragma once
// A named, tagged object in a scene: a transform, a place in the hierarchy, components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Component;
class Engine;

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return active_; }
    // Kept as objects are switched on and off or moved in the hierarchy, so reading it is free.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // A template is a prefab copy held for Instantiate: it never runs and no lookup sees it.
    bool isTemplate() const { return template_; }
    bool isPersistent() const;
    bool isBeingDestroyed() const { return destroying_; }

    Engine& engine() const { return *engine_; }

    // Hierarchy. The parent owns nothing: every object is owned by the engine.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent);
    GameObject* FindChild(std::string_view name) const;  // direct child by name
    GameObject* FindDescendant(std::string_view path) const;  // "A/B/C" below this object
    std::string Path() const;  // names from the root, joined with '/'
    // Creation order: what a scene file lists first comes first.
    uint64_t sceneOrder() const { return order_; }

    // Transform, local to the parent.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    Vec3 position() const;
    Quat rotation() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    // SetPosition, SetRotation and SetParent tell the engine that the object moved. Code that
    // writes localPosition, localRotation or localScale of an object carrying colliders
    // without a RigidBody calls this afterwards, so that the colliders follow.
    void TransformChanged();
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    // Components, in the order they were added.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->SetHooks(T::template HooksOf<T>());
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object and every descendant, depth first; inactive ones too when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy here and below, telling components whose state flipped.
    void RefreshActive();
    // Tells every component here and below that its object's state changed.
    void TellSubtree();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* child : children_) child->CollectInChildren(out, includeInactive);
    }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    uint8_t hooks_ = 0;  // what the components here override, together
    bool template_ = false;
    bool persistent_ = false;
    bool destroying_ = false;
    uint64_t order_ = 0;  // scene order: creation sequence number
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
