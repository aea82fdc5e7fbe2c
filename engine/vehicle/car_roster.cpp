/*
 * Keeps one list of cars per engine, made when first asked for and shared from then on.
 */
#include "engine/vehicle/car_roster.h"

#include <algorithm>

namespace engine {

CarRoster& CarRoster::Of(Engine& engine) {
    if (auto* roster = engine.GetSystem<CarRoster>()) return *roster;
    return *engine.AddSystem(std::make_unique<CarRoster>());
}

void CarRoster::Add(VehicleController& car) {
    // A car added again keeps its first place and is not listed twice.
    if (std::find(cars_.begin(), cars_.end(), &car) == cars_.end()) cars_.push_back(&car);
}

void CarRoster::Remove(const VehicleController& car) { std::erase(cars_, &car); }

}  // namespace engine
