/*
 * Runs a bounded pool of smoke puffs. Emit adds or replaces a puff, Update ages, moves and removes
 * them, and Opacity derives the look from age without storing it.
 */
#include "engine/render/smoke.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void Smoke::Emit(Vec3 position, Vec3 velocity, float size, float life, float opacity) {
    // The floor keeps life above zero, because Opacity and the replacement search divide by it.
    SmokePuff p{position, velocity, 0, std::max(life, 0.05f), size, opacity};
    const size_t cap = size_t(std::max(capacity, 1));
    ++emitted_;
    if (puffs_.size() < cap) {
        puffs_.push_back(p);
        return;
    }
    // The oldest share of its life gives way.
    auto oldest = std::max_element(puffs_.begin(), puffs_.end(),
                                   [](const SmokePuff& a, const SmokePuff& b) { return a.age / a.life < b.age / b.life; });
    *oldest = p;
}

void Smoke::Update() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0) return;
    // At drag 1.5 a 0.02 s step keeps 0.97 of the velocity; the floor at 0 stops a long step from
    // reversing it.
    const float keep = std::max(0.f, 1 - drag * dt);
    for (SmokePuff& p : puffs_) {
        p.age += dt;
        p.velocity = p.velocity * keep + Vec3{0, rise * (1 - keep), 0};
        p.position += p.velocity * dt + Vec3{0, rise * 0.3f * dt, 0};
    }
    std::erase_if(puffs_, [](const SmokePuff& p) { return p.age >= p.life; });
}

float Smoke::Opacity(const SmokePuff& p) const {
    // At t = 0.125 the thickening is complete and the fade factor is about 0.77; at 0.5 it is
    // 0.25.
    float t = p.age / p.life;
    // Thickens quickly, then thins out.
    return p.opacity * std::min(1.f, t * 8) * (1 - t) * (1 - t);
}

Smoke& Smoke::Of(Engine& engine) {
    if (auto* existing = engine.FindObjectOfType<Smoke>()) return *existing;
    return *engine.CreateObject("Tyre Smoke")->AddComponent<Smoke>();
}

void Smoke::Describe(Schema<Smoke>& s) {
    s.Doc("the scene's tyre smoke: a fixed pool of puffs that rise, spread and fade");
    s.Field("capacity", &Smoke::capacity, "puffs kept at once");
    s.Field("growth", &Smoke::growth, "metres of diameter a puff gains each second");
    s.Field("drag", &Smoke::drag, "share of its speed a puff loses each second");
    s.Field("rise", &Smoke::rise, "upward drift, metres per second");
    s.Field("color", &Smoke::color, "colour of the smoke");
}

}  // namespace engine
