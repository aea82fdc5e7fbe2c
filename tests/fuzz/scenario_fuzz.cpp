// Any text as a scenario script.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/headless/scenario_script.h"

// Hands the whole input to ParseScript as one script; the result and the error text are both
// ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::Script script;
    std::string error;
    app::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.play", script, error);
    return 0;
}
