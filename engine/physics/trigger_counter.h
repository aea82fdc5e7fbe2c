#pragma once
// Counts what enters and leaves the trigger volumes of its object (laps through a gate,
// cars through a checkpoint), optionally only colliders with a given tag.
#include "engine/core/reflection.h"

namespace engine {

class TriggerCounter : public Component {
public:
    std::string tag;  // empty: everything counts

    int entries = 0;
    int exits = 0;
    int inside = 0;

    void OnTriggerEnter(const Collision& other) override;
    void OnTriggerExit(const Collision& other) override;
    static void Describe(Schema<TriggerCounter>& s);
};

}  // namespace engine
