/*
 * Keeps one heading in yaw_ and writes it to the object's local rotation each frame. Update either
 * eases the heading back to zero while a panel holds it, or lets a drag or the idle turn change
 * it.
 */
#include "game/garage/turntable.h"

#include <cmath>

namespace game {

bool Turntable::Holding() const {
    for (auto& panel : holdWhile)
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}

void Turntable::Update() {
    const engine::Input& input = engine().input();
    const float dt = engine().time().unscaledDeltaTime;
    const bool held = input.GetButton(engine::button::kWorldPress);
    const float x = input.worldPointerX();
    // A heading of 350 becomes -10 and eases up to 0, instead of unwinding through 350 degrees.
    if (Holding()) {
        // The shorter way back to the start, eased.
        yaw_ = std::remainder(yaw_, 360.f) * std::exp(-4 * dt);
        dragging_ = false;
    } else {
        // The press must have been held last frame too, so a new press does not jump by the
        // distance from the old pointer position.
        if (held && dragging_) yaw_ += (x - lastX_) * dragDegrees;
        dragging_ = held;
        if (held) idle_ = 0;
        else if ((idle_ += dt) >= resumeAfter) yaw_ += speed * dt;
        yaw_ = std::fmod(yaw_, 360.f);
    }
    lastX_ = x;
    gameObject()->localRotation = engine::Quat::Euler({0, yaw_, 0});
}

void Turntable::Describe(engine::Schema<Turntable>& s) {
    s.Doc("turns its object slowly, follows a drag on the scene, and holds still for close-ups");
    s.Field("speed", &Turntable::speed, "degrees per second while nobody drags");
    s.Field("dragDegrees", &Turntable::dragDegrees, "degrees turned per screen pixel dragged");
    s.Field("resumeAfter", &Turntable::resumeAfter, "seconds after a drag before it turns by itself");
    s.Field("holdWhile", &Turntable::holdWhile, "panels during which it swings back to its start and holds");
    s.State("yaw", &Turntable::yaw_, "its heading, degrees");
}

}  // namespace game
