#pragma once
// The showroom's slow turn: the object it sits on (the camera's orbit round the stage) turns
// slowly, and a drag on the scene turns it by hand; after a drag it waits a moment before it
// turns on by itself. While a close-up panel is shown it swings back to its start and holds,
// so that the close-up frames its part.
#include "game/core/script.h"

namespace game {

class Turntable : public Script {
public:
    float speed = 10;          // degrees per second of game time while nobody drags
    float dragDegrees = 0.3f;  // degrees per screen pixel dragged
    float resumeAfter = 3;     // seconds after a drag before it turns by itself again
    std::vector<engine::Ref<engine::GameObject>> holdWhile;  // close-up panels

    void Update() override;
    static void Describe(engine::Schema<Turntable>& s);

private:
    bool Holding() const;

    float yaw_ = 0;
    float idle_ = 0;
    bool dragging_ = false;
    float lastX_ = 0;
};

}  // namespace game
