/*
 * Polls for the player's car until one is found, then turns its speed and gear into two texts and
 * a bar width on each frame. The texts are rewritten only when their value changes, so the last
 * shown values are kept between frames.
 */
#include "game/play/speedometer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kLookEvery = 0.5f;  // seconds between looks for a car that is not there yet
}

void Speedometer::Start() {
    // Must be read before the first Update narrows the bar, since each later width is a share of
    // this one.
    if (Bar) fullWidth_ = Bar->width;
}

void Speedometer::Update() {
    if (!car_) {
        // Unscaled time keeps the looks half a second apart even in slow motion. The countdown
        // begins at 0, so the first Update looks at once.
        lookAgain_ -= engine().time().unscaledDeltaTime;
        if (lookAgain_ > 0) return;
        lookAgain_ = kLookEvery;
        car_ = engine::VehicleController::ActivePlayerCar(engine());
    }
    engine::VehicleController* car = car_.Get();
    const float speed = car ? std::fabs(car->speed) : 0.f;
    const int shown = static_cast<int>(std::lround(speed));
    if (Speed && shown != shownSpeed_) Speed->text = std::to_string(shown);
    shownSpeed_ = shown;
    const int gear = car ? car->gear : 1;
    if (Gear && gear != shownGear_) Gear->text = gear < 0 ? "R" : std::to_string(gear);
    shownGear_ = gear;
    if (Bar && car && car->maxSpeed > 0) Bar->width = fullWidth_ * std::clamp(speed / car->maxSpeed, 0.f, 1.f);
}

void Speedometer::Describe(engine::Schema<Speedometer>& s) {
    s.Doc("shows the player's car's speed in km/h and its gear");
    s.Field("Speed", &Speedometer::Speed, "the speed's number");
    s.Field("Gear", &Speedometer::Gear, "the gear: 1 .. 5, R backwards");
    s.Field("Bar", &Speedometer::Bar, "a bar that fills toward the car's top speed");
}

}  // namespace game
