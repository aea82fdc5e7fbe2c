#include "engine/core/object.h"

namespace engine {

Object::Object() : id_(ObjectTable::Instance().Add(this)) {}
Object::Object(const Object&) : id_(ObjectTable::Instance().Add(this)) {}
Object& Object::operator=(const Object&) { return *this; }
Object::~Object() { ObjectTable::Instance().Remove(id_); }

ObjectTable& ObjectTable::Instance() {
    static ObjectTable table;
    return table;
}

ObjectId ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& slot = slots_[id.index];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    free_.push_back(id.index);
}

Object* ObjectTable::Get(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
