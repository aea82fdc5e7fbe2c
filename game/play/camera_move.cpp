/*
 * Shifts the pivot along its local x in steps of speed times frame time: toward the steering while
 * that exceeds the threshold, and back to the middle when it reads exactly zero. A small input
 * between the two leaves the pivot where it is.
 */
#include "game/play/camera_move.h"

namespace game {

namespace {
constexpr float kReach = 2;      // the pivot moves out while it is within this of the middle
constexpr float kCentred = 0.1f;  // re-centring stops inside this band
}

void CameraMove::Update() {
    engine::GameObject& pivot = *gameObject();
    const float steer = engine().input().GetAxis(engine::axis::kHorizontal);
    const float s = nn * engine().time().deltaTime;
    // The whole position is written, so y and z become 0 on the first move whatever the scene gave
    // them.
    auto moveTo = [&](float x) { pivot.localPosition = {x, 0, 0}; };
    // The limit is tested before the step, so the pivot can end just past it: from 1.99 a step of
    // 0.025 leads to 2.015, and there it stops.
    if (steer > mm && pivot.localPosition.x <= kReach) moveTo(pivot.localPosition.x + s);
    if (steer < -mm && pivot.localPosition.x >= -kReach) moveTo(pivot.localPosition.x - s);
    if (steer == 0) {
        if (pivot.localPosition.x > kCentred) moveTo(pivot.localPosition.x - s);
        if (pivot.localPosition.x < -kCentred) moveTo(pivot.localPosition.x + s);
    }
}

void CameraMove::Describe(engine::Schema<CameraMove>& s) {
    s.Doc("slides the camera's pivot toward the steering, and back once the steering is let go");
    s.Field("mm", &CameraMove::mm, "steering input above which the camera moves");
    s.Field("nn", &CameraMove::nn, "sideways speed of the camera, world units per second");
}

}  // namespace game
