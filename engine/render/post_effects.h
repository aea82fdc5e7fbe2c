#pragma once
// The screen-space effects applied after the scene is drawn, each switched on and off while
// the game runs: ambient occlusion (contact shading in creases and under cars), and
// tonemapping with colour grading. Put one on the camera's object (or anywhere: the first
// active one counts).
#include "engine/core/reflection.h"

namespace engine {

class PostEffects : public Component {
public:
    bool ambientOcclusion = true;
    float ambientOcclusionIntensity = 0.8f;
    bool colorGrading = true;  // tonemapping and colour grading together
    float exposure = 1;
    float saturation = 1.1f;
    float contrast = 1.05f;

    static void Describe(Schema<PostEffects>& s);
};

}  // namespace engine
