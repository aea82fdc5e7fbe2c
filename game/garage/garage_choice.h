#pragma once
// A part of the garage's 3D scene that opens a garage panel when tapped: the wheels open the
// wheel panel, the plate the plate panel. Sits on an object with a collider.
#include "game/core/script.h"

namespace game {

class Garage_Choice : public Script {
public:
    std::string MethodName;  // a garage handler without arguments

    // Calls the handler named Method on this object.
    void CallMethod(std::string Method);
    // The choice under a screen position, seen through the scene's first camera; or none.
    static Garage_Choice* P_Choice(engine::Engine& engine, float x, float y);

    static void Describe(engine::Schema<Garage_Choice>& s);
};

}  // namespace game
