#pragma once
// The game's one source of random draws. Seeded once, it repeats exactly on every platform
// (the standard library's distributions differ between implementations, so none is used).
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    // An integer drawn uniformly from min .. max - 1; min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float drawn uniformly from [min, max).
    float Range(float min, float max);
    float Value() { return Range(0.f, 1.f); }

private:
    uint64_t s_[4];
};

}  // namespace engine
