#pragma once
// Virtual axes and buttons. Front-ends (keyboard, touch, gamepad, the scenario runner's
// `drive` lines) write them; the game reads them by name.
#include <map>
#include <string>

namespace engine {

namespace axis {
inline constexpr const char* kHorizontal = "Horizontal";  // steering, -1 left .. 1 right
inline constexpr const char* kThrottle = "Throttle";      // 0 .. 1
inline constexpr const char* kBrake = "Brake";            // 0 .. 1
inline constexpr const char* kHandbrake = "Handbrake";    // 0 .. 1
inline constexpr const char* kNitro = "Nitro";            // 0 .. 1
}  // namespace axis

namespace button {
// Held while a press on the 3D world, one that no control took, lasts: taps and drags on the
// scene. The press's place is the world pointer.
inline constexpr const char* kWorldPress = "WorldPress";
inline constexpr const char* kReset = "Reset";  // puts the car back on the road
}  // namespace button

class Input {
public:

    void SetAxis(const std::string& name, float value) { axes_[name] = value; }
    float GetAxis(const std::string& name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.f : it->second;
    }
    void SetButton(const std::string& name, bool down) {
        auto& b = buttons_[name];
        if (down && !b.held) b.pressedFrame = frame_ + 1;
        b.held = down;
    }
    bool GetButton(const std::string& name) const {
        auto it = buttons_.find(name);
        return it != buttons_.end() && it->second.held;
    }
    // True during the one frame after the button went down.
    bool GetButtonDown(const std::string& name) const {
        auto it = buttons_.find(name);
        return it != buttons_.end() && it->second.pressedFrame == frame_;
    }
    // Where the last press on the 3D world is (or was), in screen pixels.
    void SetWorldPointer(float x, float y) { worldX_ = x; worldY_ = y; }
    float worldPointerX() const { return worldX_; }
    float worldPointerY() const { return worldY_; }
    void BeginFrame() { ++frame_; }
    void Clear() { axes_.clear(); buttons_.clear(); }

private:
    struct Button {
        bool held = false;
        unsigned long pressedFrame = 0;
    };
    std::map<std::string, float> axes_;
    std::map<std::string, Button> buttons_;
    unsigned long frame_ = 0;
    float worldX_ = 0, worldY_ = 0;
};

}  // namespace engine
