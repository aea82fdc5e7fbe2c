#pragma once
// Builds a car from its table row. The player's version carries the tagged parts the garage
// and the levels dress and detect: root "Player"; painted parts "Body" (the body's colliders
// sit on them, so volumes see "Body" and "Player" in one entry); "Glass"; "Shadow" with the
// underglow projector; "Pelak" plate texts; "WheelModel" holding the five wheel styles
// "Wheel1" .. "Wheel5" on every wheel, renderers off; on cars with a mount, "Spoiler" and
// "Spoiler1" .. "Spoiler13", renderers off; and a detection volume around the car on the
// sensor layer for passing traffic. An opponent ("Racer") has none of the player's tags,
// shows its wheels and is driven by a disabled AIRacerController. Both start with
// controlEnabled off and the Chassis switched off.
#include "content/car_model.h"
#include "content/car_parts.h"
#include "engine/core/engine.h"

namespace content {

enum class CarRole { Player, Racer };

engine::GameObject* BuildCar(engine::Engine& engine, const CarModel& model, CarRole role,
                             engine::GameObject* parent = nullptr);

// Where a car's origin rests above flat ground: place cars this high (or a little higher).
inline constexpr float kRestHeight = 0.81f;

}  // namespace content
