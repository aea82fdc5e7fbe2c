#pragma once
// The eye the world is drawn from: its object's position, looking along the object's forward
// (+Z) axis, +Y up. Screen positions are window pixels of engine().screen(), origin top-left,
// like the canvas. The first active camera of the scene is the one drawn.
#include "engine/core/reflection.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 800;
    Color backgroundColor{0.52f, 0.68f, 0.86f, 1};

    // The ray from the eye through a screen position (x, y in pixels).
    Ray ScreenPointToRay(float x, float y) const;
    // Where a world point appears on screen: x, y in pixels, z the distance in front of the
    // eye (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float aspect() const;

    static void Describe(Schema<Camera>& s);
};

}  // namespace engine
