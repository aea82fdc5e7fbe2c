#pragma once
// An on-screen control of the touch layouts, worked by a finger or the mouse, that pushes a
// virtual axis. Three kinds:
//   hold    while pressed inside its rectangle it adds `value` (steer left -1, a pedal 1);
//   slider  the finger's place across the rectangle steers, from -value at the left edge to
//           value at the right;
//   wheel   a steering wheel turned by dragging round its middle, up to `maxAngle` degrees
//           either way for full lock.
// A slider or wheel let go returns to the middle at `returnSpeed` (full lock per second), and
// keeps following a finger that strays outside it. Controls on the same axis add up and the
// sum is clamped to -1 .. 1; the front-end writes the sum. Sits on an object with a
// RectTransform, usually beside an Image.
#include "engine/core/enum_field.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class TouchKind { Hold, Slider, Wheel };
inline constexpr NamedChoices<TouchKind, 3> kTouchKindNames{{"hold", "slider", "wheel"}};

template <>
struct Choices<TouchKind> {
    static constexpr const auto& names = kTouchKindNames;
};

class TouchControl : public Component {
public:
    std::string axis = "Horizontal";
    float value = 1;
    TouchKind kind = TouchKind::Hold;
    float maxAngle = 120;    // wheel: degrees of turn at full lock
    float returnSpeed = 4;   // slider and wheel: back to the middle, full lock per second

    // A pointer goes down on the control, moves while holding it, lets go. `r` is the
    // control's rectangle and (x, y) the pointer, in the same units.
    void Press(const Rect& r, float x, float y);
    void Drag(const Rect& r, float x, float y);
    void Release();

    bool held() const { return held_; }
    void SetHeld(bool held) { held_ = held; }
    // What it adds to its axis now.
    float Output() const;
    // -1 .. 1: the knob's place across a slider, the wheel's turn over its full lock.
    float deflection() const { return deflection_; }

    void Update() override;
    void OnDestroy() override { held_ = false; }
    static void Describe(Schema<TouchControl>& s);

private:
    float PointerAngle(const Rect& r, float x, float y) const;
    bool held_ = false;
    float deflection_ = 0;
    float grabAngle_ = 0;       // wheel: the pointer's angle when it took hold, degrees
    float grabDeflection_ = 0;  // wheel: the turn it had then
};

}  // namespace engine
