/*
 * Merges keyboard, gamepads and touch controls into the engine's axes and buttons. HandleEvent
 * keeps the list of open pads current, while Apply polls the devices once per call, combines their
 * readings and passes on what changed. Key names are resolved to scancodes when bindings are
 * loaded, so polling needs no name lookups. The values last written are remembered between calls,
 * which is how changes are found.
 */
#include "app/desktop/input_mapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/button_shortcut.h"
#include "engine/input/touch_control.h"

namespace desktop {

namespace {

bool KnownKey(const std::string& name) { return SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN; }

// Maps a raw axis to -1..1 with a dead zone, rescaled so that movement starts from 0 at its edge.
// For example, 18841 is 0.575 of full range and gives (0.575 - 0.15) / 0.85 = 0.5. The clamp
// catches -32768, which lies slightly beyond -1.
float Stick(Sint16 raw) {
    float v = float(raw) / 32767.f;
    const float dead = 0.15f;
    if (std::fabs(v) < dead) return 0;
    return std::clamp((std::fabs(v) - dead) / (1 - dead), 0.f, 1.f) * (v < 0 ? -1.f : 1.f);
}

}  // namespace

InputMapper::InputMapper() {
    std::string unused;
    // An empty path reads no file, so this just resolves the default keys.
    LoadBindings("", unused);
}

InputMapper::~InputMapper() {
    for (auto* pad : pads_) SDL_GameControllerClose(pad);
}

bool InputMapper::LoadBindings(const std::string& path, std::string& error) {
    bool ok = bindings_.Load(path, KnownKey, error);
    // Rebuilt even when loading reported a problem, because the bindings still hold usable keys
    // then.
    scancodes_.clear();
    for (const std::string& action : KeyBindings::Actions())
        for (const std::string& key : bindings_.Keys(action))
            scancodes_[action].push_back(int(SDL_GetScancodeFromName(key.c_str())));
    return ok;
}

void InputMapper::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device `which` is a device index, but for a removed one it is an instance
        // id, hence the different lookups.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) pads_.push_back(pad);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
        auto it = std::find(pads_.begin(), pads_.end(), gone);
        // A pad that is not in the list, or a null result, is left alone; null is not stored
        // above.
        if (it != pads_.end()) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
        }
    }
}

InputMapper::Reading InputMapper::Keyboard() const {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    auto down = [&](const char* action) {
        auto it = scancodes_.find(action);
        // An action counts as 1 when any of its keys is down. Scancode 0 stands for an unknown key
        // and is skipped.
        if (it == scancodes_.end()) return 0.f;
        for (int code : it->second)
            if (code > 0 && code < count && state[code]) return 1.f;
        return 0.f;
    };
    // The values fill Reading by position, so their order must follow its fields.
    return {down("Left"), down("Right"), down("Throttle"), down("Brake"), down("Handbrake"), down("Nitro"),
            down("Pause") > 0, down("Reset") > 0};
}

// With several pads the strongest value wins for each control, so an idle pad does not weaken
// another one.
InputMapper::Reading InputMapper::Gamepads() const {
    Reading r;
    for (SDL_GameController* pad : pads_) {
        float x = Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        // The D-pad overrides the stick with full deflection.
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) x = -1;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) x = 1;
        // Splits the signed axis into two positive amounts: -0.5 gives left 0.5 and right 0.
        r.left = std::max(r.left, -std::min(x, 0.f));
        r.right = std::max(r.right, std::max(x, 0.f));
        r.throttle = std::max(r.throttle, Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
        r.brake = std::max(r.brake, Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A)) r.handbrake = 1;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X) ||
            SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER))
            r.nitro = 1;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START) ||
            SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_BACK) ||
            SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B))
            r.pause = true;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_Y)) r.reset = true;
    }
    return r;
}

void InputMapper::Write(engine::Engine& engine, const std::string& axis, float value) {
    // Devices start at rest: until one moves, an axis keeps what a scenario gave it.
    value = std::clamp(value, -1.f, 1.f);
    // A first lookup inserts 0, the value of a device at rest.
    float& last = written_[axis];
    if (last == value) return;
    last = value;
    engine.input().SetAxis(axis, value);
}

// Reads a busy keyboard as all keys up, so keys held when a text field takes focus are let go.
bool InputMapper::Apply(engine::Engine& engine, bool keyboardFree) {
    Reading k = keyboardFree ? Keyboard() : Reading{};
    Reading g = Gamepads();
    std::map<std::string, float> touch;
    for (engine::TouchControl* t : engine.FindObjectsOfType<engine::TouchControl>())
        if (t->enabled()) touch[t->axis] += t->Output();
    // Touch adds to the devices and Write clamps the total: a held key and half a touch make 1.5,
    // written as 1. An axis without a touch control adds 0.
    auto sum = [&](const char* axis, float devices) { return devices + touch[axis]; };
    Write(engine, engine::axis::kHorizontal,
          sum(engine::axis::kHorizontal, std::max(k.right, g.right) - std::max(k.left, g.left)));
    Write(engine, engine::axis::kThrottle, sum(engine::axis::kThrottle, std::max(k.throttle, g.throttle)));
    Write(engine, engine::axis::kBrake, sum(engine::axis::kBrake, std::max(k.brake, g.brake)));
    Write(engine, engine::axis::kHandbrake, sum(engine::axis::kHandbrake, std::max(k.handbrake, g.handbrake)));
    Write(engine, engine::axis::kNitro, sum(engine::axis::kNitro, std::max(k.nitro, g.nitro)));
    bool pause = k.pause || g.pause;
    // True just for the call in which the back key goes down, so holding it does not close one
    // thing after another.
    const bool pressed = pause && !pauseHeld_;
    if (pause != pauseHeld_) engine.input().SetButton("Pause", pause);
    pauseHeld_ = pause;
    const bool reset = k.reset || g.reset;
    if (reset != resetHeld_) engine.input().SetButton(engine::button::kReset, reset);
    resetHeld_ = reset;
    return pressed;
}

}  // namespace desktop
