/*
 * Publishes the switches and strengths of the screen-space effects to the reflection schema; no
 * effect is applied here. The two switches are fields apart from the numbers, so turning an effect
 * off leaves its tuning in place.
 */
#include "engine/render/post_effects.h"

namespace engine {

void PostEffects::Describe(Schema<PostEffects>& s) {
    s.Doc("ambient occlusion and tonemapping with colour grading, each on or off");
    s.Field("ambientOcclusion", &PostEffects::ambientOcclusion, "contact shading on");
    s.Field("ambientOcclusionIntensity", &PostEffects::ambientOcclusionIntensity, "how dark creases get, 0 .. 1");
    s.Field("colorGrading", &PostEffects::colorGrading, "tonemapping and colour grading on");
    s.Field("exposure", &PostEffects::exposure, "brightness before tonemapping");
    s.Field("saturation", &PostEffects::saturation, "colour strength after grading; 1 unchanged");
    s.Field("contrast", &PostEffects::contrast, "contrast after grading; 1 unchanged");
}

}  // namespace engine
