// Any text as the car table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/car_model.h"
#include "engine/data/json.h"

// Parses the input as JSON and passes the "cars" array of a top-level object to ReadCarRows.
// Anything else returns early, and refused rows are ignored like accepted ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value doc;
    std::string error;
    if (!engine::ParseJson(std::string(reinterpret_cast<const char*>(data), size), doc, error)) return 0;
    const engine::Value* rows = doc.IsObject() ? doc.Find("cars") : nullptr;
    if (!rows || !rows->IsArray()) return 0;
    std::vector<content::CarModel> cars;
    content::ReadCarRows(*rows, "fuzz.json", cars, error);
    return 0;
}
