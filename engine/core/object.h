#pragma once
// Every scene object and component is an Object with a generational handle, so that a
// Ref<T> kept across frames reads as empty once its target has been removed.
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new object with a handle of its own
    Object& operator=(const Object&);  // keeps this object's own handle
    virtual ~Object();
    ObjectId Id() const { return id_; }

private:
    ObjectId id_;
};

// Main-loop only: the table that maps handles to live objects.
class ObjectTable {
public:
    static ObjectTable& Instance();
    ObjectId Add(Object* object);
    void Remove(ObjectId id);
    Object* Get(ObjectId id) const;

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
    Ref(const T* target) : id_(target ? target->Id() : ObjectId{}) {}
    T* Get() const { return static_cast<T*>(ObjectTable::Instance().Get(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }

private:
    ObjectId id_;
};

}  // namespace engine
