#pragma once
// Keyboard and gamepads (SDL's game-controller API) and the on-screen touch controls, turned
// into the engine's virtual axes ("Horizontal", "Throttle", "Brake", "Handbrake", "Nitro")
// and the "Pause" button. An axis is written only when the devices' value for it changes,
// so a scenario's `drive` lines keep theirs while nobody touches a control. Esc and a
// gamepad's back or start button are the back key: the front-end decides what it closes.
#include <map>
#include <string>
#include <vector>

#include "app/desktop/key_bindings.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine { class Engine; }

namespace desktop {

class InputMapper {
public:
    InputMapper();
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // Reads remapped keys; false (and the reason) for a broken file, defaults kept.
    bool LoadBindings(const std::string& path, std::string& error);
    void HandleEvent(const SDL_Event& event);
    // keyboardFree: false while an input field takes the typing. True when the back key
    // went down.
    bool Apply(engine::Engine& engine, bool keyboardFree);

private:
    struct Reading {
        float left = 0, right = 0, throttle = 0, brake = 0, handbrake = 0, nitro = 0;
        bool pause = false;
        bool reset = false;
    };
    Reading Keyboard() const;
    Reading Gamepads() const;
    void Write(engine::Engine& engine, const std::string& axis, float value);

    KeyBindings bindings_;
    std::map<std::string, std::vector<int>> scancodes_;
    std::vector<_SDL_GameController*> pads_;
    std::map<std::string, float> written_;
    bool pauseHeld_ = false;
    bool resetHeld_ = false;
};

}  // namespace desktop
