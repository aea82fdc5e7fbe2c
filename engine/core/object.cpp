/*
 * Hands out slot handles and retires them. Removal raises the slot's generation before its index
 * can be reused, so an old handle stops matching even when a new object takes the slot.
 */
#include "engine/core/object.h"

namespace engine {

Object::~Object() {
    if (table_) table_->Remove(id_);
}

void Object::Enter(ObjectTable& table) {
    if (table_) return;
    table_ = &table;
    id_ = table.Add(this);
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
    // A second removal with the same handle stops here, so an index cannot enter free_ twice.
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    free_.push_back(id.index);
}

}  // namespace engine
