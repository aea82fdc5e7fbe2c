#pragma once
// The cars of an engine, for drivers that look out for each other: every VehicleController
// that has started and is not yet gone, in the order they started.
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class VehicleController;

class CarRoster : public EngineSystem {
public:
    static CarRoster& Of(Engine& engine);

    void Add(VehicleController& car);
    void Remove(const VehicleController& car);
    const std::vector<VehicleController*>& cars() const { return cars_; }

private:
    std::vector<VehicleController*> cars_;
};

}  // namespace engine
