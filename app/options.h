#pragma once
// The command line of `drift`.
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool listComponents = false;
    bool trace = false;
    bool windowed = false;
    bool tempStore = false;
    std::string script;
    std::string store;
    std::string scene;
    std::string assets;
    std::string telemetry;  // a CSV file that gets one row per frame
    std::optional<unsigned long long> seed;
    float frameDt = 1.f / 60.f;
    std::optional<int> screenWidth, screenHeight;
    std::optional<float> renderScale;  // 0: automatic
};

// False with a message for arguments that make no sense.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();

}  // namespace app
