#include "engine/vehicle/racing_line.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RacingLine::Build() const {
    if (!cache_.empty()) return;
    if (!points.empty()) {
        cache_ = points;
    } else if (gameObject()) {
        for (GameObject* c : gameObject()->children()) cache_.push_back(c->position());
    }
    along_.assign(cache_.size(), 0);
    length_ = 0;
    for (size_t i = 1; i < cache_.size(); ++i) along_[i] = length_ += Distance(cache_[i - 1], cache_[i]);
    if (loop && cache_.size() > 1) length_ += Distance(cache_.back(), cache_.front());
}

float RacingLine::length() const {
    Build();
    return length_;
}

int RacingLine::count() const {
    Build();
    return static_cast<int>(cache_.size());
}

float RacingLine::Wrap(float distance) const {
    Build();
    if (length_ <= 0) return 0;
    if (!loop) return std::clamp(distance, 0.f, length_);
    float w = std::fmod(distance, length_);
    return w < 0 ? w + length_ : w;
}

Vec3 RacingLine::PointAt(float distance) const {
    Build();
    if (cache_.empty()) return {};
    if (cache_.size() == 1 || length_ <= 0) return cache_[0];
    float s = Wrap(distance);
    size_t i = static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin()) - 1;
    const Vec3& a = cache_[i];
    const Vec3& b = i + 1 < cache_.size() ? cache_[i + 1] : cache_[0];
    float seg = (i + 1 < cache_.size() ? along_[i + 1] : length_) - along_[i];
    float t = seg > 1e-6f ? (s - along_[i]) / seg : 0;
    return a + (b - a) * t;
}

Vec3 RacingLine::DirectionAt(float distance) const {
    Vec3 d = PointAt(distance + 1) - PointAt(distance - 1);
    return d.Normalized();
}

float RacingLine::CurvatureAt(float distance, float span) const {
    Vec3 a = DirectionAt(distance - span), b = DirectionAt(distance + span);
    float turn = std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z);
    return turn / (2 * span);
}

float RacingLine::Project(Vec3 position, float near, float window) const {
    Build();
    const size_t n = cache_.size();
    if (n < 2) return 0;
    const size_t segments = loop ? n : n - 1;
    float best = 1e30f, bestAlong = 0;
    for (size_t i = 0; i < segments; ++i) {
        const Vec3& a = cache_[i];
        const Vec3& b = cache_[(i + 1) % n];
        float start = along_[i];
        float seg = Distance(a, b);
        if (near >= 0 && length_ > 0) {
            float gap = std::fabs(start + seg * 0.5f - near);
            if (loop) gap = std::min(gap, length_ - gap);
            if (gap > window + seg * 0.5f) continue;
        }
        Vec3 ab = b - a;
        float t = seg > 1e-6f ? std::clamp(Dot(position - a, ab) / (seg * seg), 0.f, 1.f) : 0;
        float d = Distance(position, a + ab * t);
        if (d < best) {
            best = d;
            bestAlong = start + seg * t;
        }
    }
    if (best > 1e29f) return Project(position, -1, window);
    return Wrap(bestAlong);
}

void RacingLine::Describe(Schema<RacingLine>& s) {
    s.Doc("a line for cars to follow (racing line, trail, road loop): its points, or its children in order");
    s.Field("points", &RacingLine::points, "world positions in driving order; empty: the children's positions");
    s.Field("loop", &RacingLine::loop, "the last point leads back to the first");
}

}  // namespace engine
