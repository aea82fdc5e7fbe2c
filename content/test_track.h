#pragma once
// "Test Track": flat ground with a closed road loop and its racing line, a ramp, a stack of
// loose boxes, a gate volume that counts the player's laps, and one player's car on the
// start straight, ready to drive.
#include "engine/core/engine.h"

namespace content {

class TestTrack : public engine::SceneSource {
public:
    static constexpr const char* kName = "Test Track";
    bool Has(const std::string& name) const override { return name == kName; }
    bool Build(engine::Engine& engine, const std::string& name, std::string& error) override;
};

}  // namespace content
