#pragma once
// Presses, drags and typing on the canvas, turned into the widgets' own operations
// (Button::Click, Toggle::SetIsOn, Slider::SetValue, ...), the same path a scenario's
// `click` takes. Pointers are the mouse and each finger, by id; positions are canvas units.
// What a press reaches is engine::HitCanvas's answer; a shown Padlock refuses the presses it
// takes.
#include <map>
#include <string>

#include "app/desktop/canvas.h"
#include "app/desktop/color_wheel.h"
#include "engine/input/touch_control.h"
#include "engine/ui/button.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/padlock.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace desktop {

class CanvasPointer {
public:
    static constexpr int kMouse = -1;

    void Down(engine::Engine& engine, int pointer, float x, float y);
    void Move(engine::Engine& engine, int pointer, float x, float y);
    void Up(engine::Engine& engine, int pointer, float x, float y);
    // Typing goes to the input field that was pressed last.
    void Text(const std::string& utf8);
    void Backspace();
    void Enter();
    // Every pointer lets go (the window lost focus, the scene changed).
    void ReleaseAll();
    // The back key: closes the open list, else presses the front panel's close button.
    // False when there was neither.
    bool Back(engine::Engine& engine);
    // The mouse wheel over an open list too long for the screen: positive scrolls up.
    void Scroll(float steps);

    // For drawing: what is pressed, focused or open now.
    engine::InputField* focused() const { return focused_.Get(); }
    engine::Dropdown* openList() const { return open_.Get(); }
    bool IsPressed(const engine::Component* c) const;
    // Where an open list's entries go: under its box when they fit there, else above it,
    // else on the roomier side, as many as fit, scrolled to `first`.
    struct ListLayout {
        engine::Rect box;
        int first = 0;  // the first entry shown
        int shown = 0;  // how many are shown
        bool upward = false;
        int count = 0;
        engine::Rect Entry(int index) const;  // the place of entry `index` (one of those shown)
    };
    static ListLayout LayOutList(const engine::Rect& box, int count, int first);
    ListLayout OpenListLayout() const;
    // The widget a press at (x, y) goes to, or none.
    static engine::Component* Target(const engine::Engine& engine, float x, float y);
    // Whether a press at (x, y) lands on the canvas (a widget or a panel) rather than the world.
    static bool OnCanvas(const engine::Engine& engine, float x, float y);

private:
    struct Press {
        engine::Ref<engine::Component> target;
        bool onStrip = false;  // colour picker: the drag began on the hue strip
    };
    void Drag(Press& press, float x, float y);
    void Unfocus();
    static void PointWorld(engine::Engine& engine, float x, float y);
    bool PickFromOpenList(float x, float y);

    std::map<int, Press> presses_;
    std::map<int, bool> worldPresses_;  // pointers pressing the 3D world, not the canvas
    int listFirst_ = 0;
    engine::Ref<engine::InputField> focused_;
    engine::Ref<engine::Dropdown> open_;
    std::map<uint32_t, float> hues_;  // a picker's hue, kept while its colour is grey
};

}  // namespace desktop
