#pragma once
// Every scene object and component is an Object with a generational handle in its engine's
// object table, so that a Ref<T> kept across frames reads as empty once its target has been
// removed. Each engine has a table of its own: two engines share no handles.
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class ObjectTable;

class Object {
public:
    Object() = default;
    Object(const Object&) {}                           // a copy is a new object, not yet in a table
    Object& operator=(const Object&) { return *this; }  // keeps this object's own handle
    virtual ~Object();
    // The handle; empty until the object is in an engine (a component: once on its object).
    ObjectId Id() const { return id_; }
    ObjectTable* table() const { return table_; }

private:
    friend class GameObject;  // puts itself and its components into its engine's table
    void Enter(ObjectTable& table);

    ObjectTable* table_ = nullptr;
    ObjectId id_;
};

// Main-loop only: the table that maps one engine's handles to its live objects.
class ObjectTable {
public:
    ObjectId Add(Object* object);
    void Remove(ObjectId id);
    Object* Get(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_{Slot{}};
    std::vector<uint32_t> free_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : table_(target ? target->table() : nullptr), id_(target ? target->Id() : ObjectId{}) {}
    T* Get() const { return table_ ? static_cast<T*>(table_->Get(id_)) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_ && table_ == o.table_; }

private:
    ObjectTable* table_ = nullptr;
    ObjectId id_;
};

}  // namespace engine
