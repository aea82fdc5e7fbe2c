#include "engine/input/touch_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine {

float TouchControl::PointerAngle(const Rect& r, float x, float y) const {
    // Clockwise from straight up, as a wheel turns to the right.
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    return std::atan2(x - cx, cy - y) * 57.2957795f;
}

void TouchControl::Press(const Rect& r, float x, float y) {
    held_ = true;
    grabAngle_ = PointerAngle(r, x, y);
    grabDeflection_ = deflection_;
    Drag(r, x, y);
}

void TouchControl::Drag(const Rect& r, float x, float y) {
    switch (kind) {
        case TouchKind::Hold:
            held_ = r.Contains(x, y);
            break;
        case TouchKind::Slider:
            if (r.width > 0) deflection_ = std::clamp((x - r.x) / r.width * 2 - 1, -1.f, 1.f);
            break;
        case TouchKind::Wheel: {
            if (maxAngle <= 0) break;
            float turn = PointerAngle(r, x, y) - grabAngle_;
            turn = std::remainder(turn, 360.f);  // the short way round from where it was taken
            deflection_ = std::clamp(grabDeflection_ + turn / maxAngle, -1.f, 1.f);
            // Past full lock the wheel stops and the finger takes it from there.
            grabAngle_ = PointerAngle(r, x, y);
            grabDeflection_ = deflection_;
            break;
        }
    }
}

void TouchControl::Release() { held_ = false; }

float TouchControl::Output() const {
    if (kind == TouchKind::Hold) return held_ ? value : 0.f;
    return deflection_ * value;
}

void TouchControl::Update() {
    if (held_ || kind == TouchKind::Hold || deflection_ == 0) return;
    // Real time: the wheel comes back at the same pace when the game is slowed.
    const float step = returnSpeed * engine().time().unscaledDeltaTime;
    deflection_ = std::fabs(deflection_) <= step ? 0.f : deflection_ - std::copysign(step, deflection_);
}

void TouchControl::Describe(Schema<TouchControl>& s) {
    s.Doc("an on-screen control (a button, a steering slider or a steering wheel) that pushes a virtual axis");
    s.Field("axis", &TouchControl::axis, "the virtual axis (\"Horizontal\", \"Throttle\", \"Brake\", ...)");
    s.Field("value", &TouchControl::value, "hold: what it adds while held; slider and wheel: the axis at full lock");
    s.Field("kind", &TouchControl::kind, "hold, slider or wheel");
    s.Field("maxAngle", &TouchControl::maxAngle, "wheel: degrees of turn at full lock");
    s.Field("returnSpeed", &TouchControl::returnSpeed, "slider and wheel let go: full lock per second back to the middle");
    s.State("held", &TouchControl::held_, "a finger is on it");
    s.State("deflection", &TouchControl::deflection_, "slider and wheel: -1 .. 1 across their travel");
}

}  // namespace engine
