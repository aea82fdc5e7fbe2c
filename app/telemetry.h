#pragma once
// `--telemetry FILE.csv`: one row per frame of the whole run, for drawing a run afterwards
// (scripts/plot_telemetry.py): game time, the player's car (position, speed, the right rear
// tyre's sideways slip, drifting), the open drift chain's time and the money.
#include <cstdio>
#include <string>

#include "engine/core/engine.h"

namespace app {

class Telemetry : public engine::EngineSystem {
public:
    ~Telemetry() override;
    // False with a message when the file cannot be written.
    bool Open(const std::string& path, std::string& error);
    void EndOfFrame(engine::Engine& engine) override;

private:
    std::FILE* file_ = nullptr;
};

}  // namespace app
