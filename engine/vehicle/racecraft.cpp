#include "engine/vehicle/racecraft.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_roster.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

namespace {
constexpr float kLength = 4.8f;      // a car's length with a little to spare, m
constexpr float kOverlap = 2.4f;     // centres nearer than this sideways touch (a car is 2 m wide), m
constexpr float kClear = 2.8f;       // centres this far apart sideways pass with room between, m
constexpr float kPassOffset = 3.1f;  // how far beside a car it passes, centre to centre, m
constexpr float kEdge = 2.2f;        // from its centre to the road's edge (kerbs, lamp posts) it keeps, m
constexpr float kBendRoom = 1.f;     // the most it strays from the line through a bend, m
constexpr float kBend = 1.f / 60;    // turning per metre past which a stretch is a bend
constexpr float kBraking = 4.5f;     // deceleration it plans with to fall in behind a car, m/s²
constexpr float kHeadway = 0.45f;    // seconds it keeps behind a car, besides a length and a bit
constexpr float kShiftRate = 2.5f;   // sideways move at speed, m/s
constexpr float kFaster = 1.f;       // m/s faster than the car ahead that makes a pass worth it
}  // namespace

void CarsAround(const CarRoster& roster, const GameObject& self, const RacingLine& line, float progress,
                Vec3 position, float reach, std::vector<CarOnLine>& out) {
    out.clear();
    const float half = line.length() / 2;
    for (const VehicleController* car : roster.cars()) {
        const GameObject* o = car->gameObject();
        if (o == &self || !o->activeInHierarchy()) continue;
        const RigidBody* body = car->rigidbody();
        const Vec3 at = body && body->isInWorld() ? body->position() : o->position();
        if (Distance(at, position) > reach + kLength) continue;
        const float along = line.Project(at, progress, reach + 10);
        CarOnLine seen;
        seen.gap = along - progress;
        if (line.loop && seen.gap > half) seen.gap -= line.length();
        if (line.loop && seen.gap < -half) seen.gap += line.length();
        seen.lateral = Dot(at - line.PointAt(along), line.RightAt(along));
        seen.speed = body && body->isInWorld() ? Dot(body->velocity(), line.DirectionAt(along)) : 0.f;
        out.push_back(seen);
    }
}

float Racecraft::Reach(float speed) { return std::clamp(12 + 1.3f * std::fabs(speed), 15.f, 60.f); }

// How far either side of the line it may drive: the road less a margin, and little in a bend,
// where the line itself already uses the road.
float Racecraft::Room(const RacingLine& line, float progress, float speed) const {
    float room = std::max(0.f, line.width / 2 - kEdge);
    const float ahead = std::max(15.f, std::fabs(speed) * 1.5f);
    for (float s = -5; s <= ahead && room > kBendRoom; s += 5)
        if (std::fabs(line.CurvatureAt(progress + s)) > kBend) room = std::min(room, kBendRoom);
    return room;
}

// A car other than `passing` in the lane at `lane`, from just behind to `reach` ahead.
bool Racecraft::LaneTaken(const std::vector<CarOnLine>& others, const CarOnLine* passing, float lane, float reach) const {
    for (const CarOnLine& o : others)
        if (&o != passing && o.gap > -kLength * 1.5f && o.gap < reach && std::fabs(o.lateral - lane) < kClear)
            return true;
    return false;
}

Racecraft::Plan Racecraft::Decide(const RacingLine& line, float progress, float lateral, float speed, float pace,
                                  const std::vector<CarOnLine>& others, float dt) {
    // Off the grid it keeps its place beside the line until there is room to merge.
    if (!started_) {
        lateral_ = wanted_ = lateral;
        started_ = true;
    }
    const float room = Room(line, progress, speed);
    const float reach = Reach(speed);

    // The car in its way: the nearest ahead where it drives or makes for.
    const CarOnLine* ahead = nullptr;
    for (const CarOnLine& o : others)
        if (o.gap > 0 && o.gap < reach && (std::fabs(o.lateral - lateral) < kClear || std::fabs(o.lateral - wanted_) < kClear))
            if (!ahead || o.gap < ahead->gap) ahead = &o;
    if (ahead && pace > ahead->speed + kFaster) {
        // Pass on whichever side is open, the nearer one first.
        bool found = false;
        for (float side : {-1.f, 1.f}) {
            const float lane = ahead->lateral + side * kPassOffset;
            if (std::fabs(lane) > room || LaneTaken(others, ahead, lane, reach)) continue;
            if (!found || std::fabs(lane - lateral_) < std::fabs(wanted_ - lateral_)) wanted_ = lane;
            found = true;
        }
    } else if (!ahead && !LaneTaken(others, nullptr, 0, reach)) {
        wanted_ = 0;  // back onto the line once what it passed is well behind
    }
    wanted_ = std::clamp(wanted_, -room, room);

    // Sideways, never toward a car alongside.
    const float step = kShiftRate * std::clamp(std::fabs(speed) / 10, 0.2f, 1.f) * dt;
    const float next = wanted_ > lateral_ ? std::min(wanted_, lateral_ + step) : std::max(wanted_, lateral_ - step);
    bool blocked = false;
    for (const CarOnLine& o : others)
        if (std::fabs(o.gap) < kLength + 1 && std::fabs(o.lateral - next) < kClear &&
            std::fabs(o.lateral - next) < std::fabs(o.lateral - lateral_))
            blocked = true;
    if (!blocked) lateral_ = next;

    // Behind anything it overlaps, no faster than lets it fall in at a safe distance.
    Plan plan;
    plan.lateral = lateral_;
    for (const CarOnLine& o : others) {
        if (o.gap <= 0 || o.gap > reach || std::fabs(o.lateral - lateral) >= kOverlap) continue;
        const float theirs = std::max(0.f, o.speed);
        const float keep = kLength + 2 + kHeadway * theirs;
        const float cap = o.gap > keep ? std::sqrt(theirs * theirs + 2 * kBraking * (o.gap - keep))
                                       : std::max(0.f, theirs + (o.gap - keep));
        plan.speedCap = std::min(plan.speedCap, cap);
    }
    return plan;
}

}  // namespace engine
