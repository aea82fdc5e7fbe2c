#pragma once
// Puffs of tyre smoke: a fixed pool shared by the scene. Each puff rises, slows, spreads and
// fades over its life; when the pool is full a new puff replaces the oldest, so heavy smoke
// costs the same as light smoke. Moves in game time, so it stops with a paused game.
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

struct SmokePuff {
    Vec3 position, velocity;
    float age = 0, life = 1;
    float size = 0.5f;  // diameter when born, metres; it grows with age
    float opacity = 0.5f;
};

class Smoke : public Component {
public:
    int capacity = 120;
    float growth = 0.8f;  // metres of diameter gained per second
    float drag = 1.5f;    // share of speed lost per second
    float rise = 0.5f;    // metres per second upward drift
    Color color{0.92f, 0.92f, 0.92f, 1};

    void Emit(Vec3 position, Vec3 velocity, float size, float life, float opacity);
    void Update() override;
    const std::vector<SmokePuff>& puffs() const { return puffs_; }
    // Puffs made since the scene began, the replaced included.
    uint64_t emitted() const { return emitted_; }
    // The puff's diameter and opacity now.
    float Size(const SmokePuff& p) const { return p.size + growth * p.age; }
    float Opacity(const SmokePuff& p) const;
    static Smoke& Of(Engine& engine);

    static void Describe(Schema<Smoke>& s);

private:
    std::vector<SmokePuff> puffs_;
    uint64_t emitted_ = 0;
};

}  // namespace engine
