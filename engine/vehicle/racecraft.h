#pragma once
// Racing among other cars. Each step the driver looks ahead along its line for a car in its
// way within a few car lengths. Faster than that car, it moves over to pass where the road is
// wide enough and the lane beside is clear; otherwise it holds back at that car's pace. Once
// nothing is in its way it merges back onto the line. It never moves sideways into a car
// alongside, and keeps its distance behind whatever it overlaps.
#include <limits>
#include <vector>

#include "engine/vehicle/racing_line.h"

namespace engine {

class CarRoster;
class GameObject;

// Another car as seen from a line.
struct CarOnLine {
    float gap = 0;      // metres along the line from this car to that one, < 0 behind
    float lateral = 0;  // metres right of the line
    float speed = 0;    // m/s along the line
};

// The cars of `roster` other than `self` within `reach` metres of `position`, as seen from
// `line` near `progress`.
void CarsAround(const CarRoster& roster, const GameObject& self, const RacingLine& line, float progress,
                Vec3 position, float reach, std::vector<CarOnLine>& out);

class Racecraft {
public:
    struct Plan {
        float lateral = 0;                                        // metres right of the line to aim at
        float speedCap = std::numeric_limits<float>::infinity();  // m/s
    };
    // How far ahead it looks for cars at `speed` (m/s).
    static float Reach(float speed);
    // `progress` along the line, `lateral` where the car is now (right of the line), `speed`
    // along the line and `pace`, what the road alone would let it go at (both m/s).
    Plan Decide(const RacingLine& line, float progress, float lateral, float speed, float pace,
                const std::vector<CarOnLine>& others, float dt);
    void Reset() { started_ = false; }

private:
    float Room(const RacingLine& line, float progress, float speed) const;
    bool LaneTaken(const std::vector<CarOnLine>& others, const CarOnLine* passing, float lane, float reach) const;

    bool started_ = false;
    float lateral_ = 0;  // where it drives now
    float wanted_ = 0;   // where it makes for
};

}  // namespace engine
