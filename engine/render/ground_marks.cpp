/*
 * Keeps skid quads in a bounded pool and works out their fading on demand. Lay appends until the
 * pool is full and then overwrites slots in turn; a faded mark keeps its slot until it is
 * overwritten.
 */
#include "engine/render/ground_marks.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void GroundMarks::Lay(const Vec3 startLeft, const Vec3 startRight, Vec3 endRight, Vec3 endLeft, float strength) {
    GroundMark m{{startLeft, startRight, endRight, endLeft}, std::clamp(strength, 0.f, 1.f), engine().time().time};
    const size_t cap = size_t(std::max(capacity, 1));
    if (marks_.size() < cap) {
        marks_.push_back(m);
    } else {
        if (marks_.size() > cap) marks_.resize(cap);
        // With a constant capacity next_ is still 0 when the pool first fills, so the first mark
        // laid goes first.
        marks_[next_ % cap] = m;
        next_ = (next_ + 1) % cap;
    }
    ++laid_;
}

float GroundMarks::Strength(const GroundMark& m) const {
    float age = float(engine().time().time - m.laidAt);
    // With lifetime 25 a mark shows fully until age 25, half at 27.5 and nothing from 30.
    return m.strength * std::clamp(1 - (age - lifetime) / 5.f, 0.f, 1.f);
}

GroundMarks& GroundMarks::Of(Engine& engine) {
    if (auto* existing = engine.FindObjectOfType<GroundMarks>()) return *existing;
    return *engine.CreateObject("Ground Marks")->AddComponent<GroundMarks>();
}

void GroundMarks::Describe(Schema<GroundMarks>& s) {
    s.Doc("the scene's skid marks: a fixed pool of dark quads on the ground, the oldest replaced first");
    s.Field("capacity", &GroundMarks::capacity, "marks kept at once");
    s.Field("lifetime", &GroundMarks::lifetime, "seconds a mark stays before it fades out over 5 s");
}

}  // namespace engine
