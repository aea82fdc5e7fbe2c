#pragma once
// A line for cars to follow: a track's racing line, a drift level's trail, a loop of road.
// Its points are `points` (world positions) or, when that is empty, the positions of the
// object's children in order. Distances are metres along the line from its first point.
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class RacingLine : public Component {
public:
    std::vector<Vec3> points;
    bool loop = true;  // the last point leads back to the first
    float width = 0;   // metres of road the line runs down the middle of; 0: no room beside it

    float length() const;
    int count() const;
    Vec3 PointAt(float distance) const;
    Vec3 DirectionAt(float distance) const;
    // Level and square to the line, pointing to its right.
    Vec3 RightAt(float distance) const;
    // Turning per metre (1 / radius) around `distance`, averaged over 5 m either side,
    // signed: > 0 turning right. Read from a table made once.
    float CurvatureAt(float distance) const;
    // The distance along the line of the point nearest to `position`; with a `near` guess,
    // only the stretch within `window` metres of it is searched, so crossings do not confuse.
    float Project(Vec3 position, float near = -1, float window = 40) const;
    // Wraps a distance into [0, length) on a loop; clamps it on an open line.
    float Wrap(float distance) const;
    // Reads the points again (after children moved).
    void Refresh() { cache_.clear(); }

    static void Describe(Schema<RacingLine>& s);

private:
    void Build() const;
    float Turning(float distance, float span) const;
    size_t SegmentAt(float distance) const;
    mutable std::vector<Vec3> cache_;
    mutable std::vector<float> along_;  // distance of each point from the first
    mutable std::vector<float> curvature_;  // a sample a metre
    mutable float length_ = 0;
};

}  // namespace engine
