#pragma once
// One saved value: an integer, a float or a text, exactly as the game wrote it.
#include <cstdint>
#include <string>

namespace engine {

// The numbers are the stored kind codes; never renumber them.
enum class StoreKind : uint8_t { Int = 0, Float = 1, Text = 2 };

struct StoreValue {
    StoreKind kind = StoreKind::Int;
    int32_t i = 0;
    float f = 0;
    std::string text;

    static StoreValue Int(int32_t v) { StoreValue s; s.i = v; return s; }
    static StoreValue Float(float v) { StoreValue s; s.kind = StoreKind::Float; s.f = v; return s; }
    static StoreValue Text(std::string v) { StoreValue s; s.kind = StoreKind::Text; s.text = std::move(v); return s; }
};

struct StoreEntry {
    std::string key;
    StoreValue value;
};

}  // namespace engine
