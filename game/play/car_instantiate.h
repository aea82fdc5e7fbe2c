#pragma once
// A stand-alone spawner for a race scene reached from the preview garage: it puts the car last
// shown there (under "carnumber") at a fixed place, wakes the cars' chassis, counts down, and in
// a race releases the player's car and the opponents together after three seconds.
#include "game/core/script.h"

namespace game {

class CarInstantiate : public Script {
public:
    std::vector<engine::Ref<engine::GameObject>> Cars;    // templates, indexed by "carnumber"
    std::vector<engine::Ref<engine::GameObject>> Number;  // the three countdown steps
    engine::Ref<engine::GameObject> Place;
    bool ThisIsRace = false;
    std::string stockWheels = "Wheel1";  // no garage setup reaches this car: it shows these
    float TimeRace = 0;

    void Start() override;
    void Update() override;
    TimedSequence StartRace();

    static void Describe(engine::Schema<CarInstantiate>& s);
};

}  // namespace game
