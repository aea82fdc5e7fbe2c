#pragma once
// "Test Track": flat ground walled at its edge, with a closed road loop and its racing line,
// a ramp, a stack of loose boxes, a gate volume that counts the player's laps, a recovery
// that puts the car back on the loop (R), and one player's car with nitro on the start
// straight, ready to drive.
#include "engine/core/engine.h"

namespace content {

class TestTrack : public engine::SceneSource {
public:
    static constexpr const char* kName = "Test Track";
    bool Has(const std::string& name) const override { return name == kName; }
    bool Build(engine::Engine& engine, const std::string& name, std::string& error) override;
};

}  // namespace content
