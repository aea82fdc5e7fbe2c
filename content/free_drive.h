#pragma once
// Free driving in a map scene before its level controller takes over: a player's car from
// the car table at an anchor, ready to drive, as on the test track.
#include "engine/core/reflection.h"

namespace content {

class FreeDrive : public engine::Component {
public:
    std::string car = "Zerar";         // a car prefab's name
    engine::Ref<engine::GameObject> at;  // where it stands, facing the anchor's way

    void Start() override;

    static void Describe(engine::Schema<FreeDrive>& s);
};

}  // namespace content
