#pragma once
// A small driving scene built in code, like a track scene would be: ground and kerbs, a few
// props, a car of primitive shapes with an underglow and a plate, the camera rig that follows
// it, a sun with soft shadows and the screen effects. Pictures and timings use it where the
// shipped track is not needed.
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/post_effects.h"

namespace render_test {

struct SampleTrack {
    engine::GameObject* car = nullptr;
    engine::Light* sun = nullptr;
    engine::PostEffects* effects = nullptr;
};

SampleTrack BuildSampleTrack(engine::Engine& engine);

}  // namespace render_test
