/*
 * Turns a list of points into a path that can be asked, by metres along it, for a position, a
 * heading, the sideways direction and the bend, and that finds the distance nearest to a position.
 * The first query makes Build fill the mutable caches, and a non-empty cache_ marks them as
 * filled. Distances go through Wrap before a lookup, so callers may ask beyond either end.
 */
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
    // Running sum: gaps of 3 and 4 m give along_ 0, 3, 7. A closing gap of 5 m is added to length_
    // alone, making it 12.
    for (size_t i = 1; i < cache_.size(); ++i) along_[i] = length_ += Distance(cache_[i - 1], cache_[i]);
    if (loop && cache_.size() > 1) length_ += Distance(cache_.back(), cache_.front());
    curvature_.clear();
    // Must come last: Turning gets back here through PointAt, which needs cache_, along_ and
    // length_ complete. Sampling to length_ + 1 gives CurvatureAt a right-hand neighbour at the
    // very end.
    if (cache_.size() > 1)
        for (float s = 0; s <= length_ + 1; s += 1) curvature_.push_back(Turning(s, 5));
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
    size_t i = SegmentAt(s);
    const Vec3& a = cache_[i];
    const Vec3& b = i + 1 < cache_.size() ? cache_[i + 1] : cache_[0];
    // At the end of an open line i is the last point and seg is 0, so t stays 0 and the blend
    // toward the first point has no effect.
    float seg = (i + 1 < cache_.size() ? along_[i + 1] : length_) - along_[i];
    float t = seg > 1e-6f ? (s - along_[i]) / seg : 0;
    return a + (b - a) * t;
}

Vec3 RacingLine::DirectionAt(float distance) const {
    Vec3 d = PointAt(distance + 1) - PointAt(distance - 1);
    return d.Normalized();
}

Vec3 RacingLine::RightAt(float distance) const {
    const Vec3 d = DirectionAt(distance);
    return Vec3{d.z, 0, -d.x}.Normalized();
}

// Finds the first point beyond the distance and steps back one: with along_ 0, 3, 7, a distance of
// 3 gives segment 1. Needs a distance of at least 0, or the subtraction would wrap round.
size_t RacingLine::SegmentAt(float wrapped) const {
    return static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), wrapped) - along_.begin()) - 1;
}

float RacingLine::Turning(float distance, float span) const {
    Vec3 a = DirectionAt(distance - span), b = DirectionAt(distance + span);
    // Signed angle from a to b seen from above: from +z to +x is a right turn and positive. A turn
    // of 0.5 rad over the 10 m that Build's span covers gives 0.05, a 20 m radius.
    float turn = std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z);
    return turn / (2 * span);
}

float RacingLine::CurvatureAt(float distance) const {
    Build();
    if (curvature_.size() < 2) return 0;
    float s = Wrap(distance);
    size_t i = std::min(static_cast<size_t>(s), curvature_.size() - 2);
    float t = std::clamp(s - static_cast<float>(i), 0.f, 1.f);
    return curvature_[i] + (curvature_[i + 1] - curvature_[i]) * t;
}

float RacingLine::Project(Vec3 position, float near, float window) const {
    Build();
    const size_t n = cache_.size();
    if (n < 2) return 0;
    const size_t segments = loop ? n : n - 1;
    float best = 1e30f, bestAlong = 0;
    auto test = [&](size_t i) {
        const Vec3& a = cache_[i];
        const Vec3& b = cache_[(i + 1) % n];
        Vec3 ab = b - a;
        float seg2 = Dot(ab, ab);
        float t = seg2 > 1e-12f ? std::clamp(Dot(position - a, ab) / seg2, 0.f, 1.f) : 0;
        float d = Distance(position, a + ab * t);
        if (d < best) {
            best = d;
            bestAlong = along_[i] + std::sqrt(seg2) * t;
        }
    };
    // A negative guess, as RacingDriver has after Reset, searches the whole line.
    if (near < 0 || length_ <= 0) {
        for (size_t i = 0; i < segments; ++i) test(i);
        return Wrap(bestAlong);
    }
    // Only the stretch of line within `window` of the guess, walking out both ways.
    const size_t start = std::min(SegmentAt(Wrap(near)), segments - 1);
    // Whole segments are tested and counted from the one holding the guess, so long segments can
    // reach past the window.
    float covered = 0;
    for (size_t k = 0; k < segments && covered <= window; ++k) {
        size_t i = loop ? (start + k) % segments : start + k;
        if (i >= segments) break;
        test(i);
        covered += Distance(cache_[i], cache_[(i + 1) % n]);
    }
    covered = 0;
    for (size_t k = 1; k < segments && covered <= window; ++k) {
        if (!loop && k > start) break;
        // Adding segments before subtracting k keeps the unsigned index from dropping below zero.
        size_t i = (start + segments - k) % segments;
        test(i);
        covered += Distance(cache_[i], cache_[(i + 1) % n]);
    }
    return Wrap(bestAlong);
}

void RacingLine::Describe(Schema<RacingLine>& s) {
    s.Doc("a line for cars to follow (racing line, trail, road loop): its points, or its children in order");
    s.Field("points", &RacingLine::points, "world positions in driving order; empty: the children's positions");
    s.Field("loop", &RacingLine::loop, "the last point leads back to the first");
    s.Field("width", &RacingLine::width, "metres of road the line runs down the middle of; 0: no room beside it to pass");
}

}  // namespace engine
