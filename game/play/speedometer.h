#pragma once
// The level screen's speedometer: the player's car's speed in km/h as a number and as a bar
// that fills toward the car's top speed.
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/script.h"

namespace game {

class Speedometer : public Script {
public:
    engine::Ref<engine::Text> Speed;
    engine::Ref<engine::Text> Gear;
    engine::Ref<engine::RectTransform> Bar;  // its width at top speed is its width in the scene

    void Start() override;
    void Update() override;
    static void Describe(engine::Schema<Speedometer>& s);

private:
    engine::Ref<engine::VehicleController> car_;
    float fullWidth_ = 0;
    int shownSpeed_ = -1;
    int shownGear_ = 0;
    float lookAgain_ = 0;
};

}  // namespace game
