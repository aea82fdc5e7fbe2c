#pragma once
// The canvas as a player meets it: the shown widget objects in drawing order, and what a press
// at a point of the canvas reaches. The window's pointer and a scenario's `click` both ask
// here, so that a script presses only what a player could.
//
// The top-most widget under a point takes the press; labels without a picture let it through
// to the widget below, and a press on a control's child picture goes to that control. While a
// ModalPanel is shown, nothing outside it takes a press: the dimmed screen around it does. A
// shown Padlock takes the presses of the control it covers.
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine {

class Engine;

struct CanvasItem {
    GameObject* object = nullptr;
    Rect rect;  // canvas units
};

// Every active object with a RectTransform, in drawing order: scene order (parents before their
// children, later objects on top), except that the shown ModalPanel in front comes last with
// everything under it, above the rest of the screen that it holds.
std::vector<CanvasItem> CanvasItems(const Engine& engine);

struct CanvasHit {
    // The control that takes the press: a Button, Toggle, Slider, Dropdown, InputField,
    // ColorPicker, TouchControl or Padlock; null when none does.
    Component* control = nullptr;
    // What the press lands on: the control's object, a panel's, or the front ModalPanel's when
    // it falls on the dimmed screen around it; null when it reaches the 3D world.
    GameObject* object = nullptr;
};

CanvasHit HitCanvas(const Engine& engine, float x, float y);

}  // namespace engine
