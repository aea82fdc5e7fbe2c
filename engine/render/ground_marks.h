#pragma once
// Dark marks laid on the ground by skidding tyres: a fixed pool of quads shared by the whole
// scene. When the pool is full the oldest mark makes room, and marks fade after `lifetime`,
// so a long drift costs no more to keep or to draw than a short one.
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

struct GroundMark {
    Vec3 corners[4];     // start left, start right, end right, end left
    float strength = 0;  // darkness 0 .. 1 when laid
    double laidAt = 0;   // game time
};

class GroundMarks : public Component {
public:
    int capacity = 800;
    float lifetime = 25;  // seconds before a mark starts to fade; it is gone 5 s later

    // One quad from the previous end of a track to a new one; callers keep their track's
    // last edge and pass it back.
    void Lay(const Vec3 startLeft, const Vec3 startRight, Vec3 endRight, Vec3 endLeft, float strength);
    // How dark mark i shows now, 0 when it has faded.
    float Strength(const GroundMark& m) const;
    const std::vector<GroundMark>& marks() const { return marks_; }
    // Laid since the scene began, the overwritten included.
    uint64_t laid() const { return laid_; }
    // The scene's pool, made on an object of its own the first time one is asked for.
    static GroundMarks& Of(Engine& engine);

    static void Describe(Schema<GroundMarks>& s);

private:
    std::vector<GroundMark> marks_;
    size_t next_ = 0;
    uint64_t laid_ = 0;
};

}  // namespace engine
