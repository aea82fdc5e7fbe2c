#pragma once
// The sounds of a scene's controls, played through the AudioSource on the same object: every
// button press plays `click`, a press that a Padlock refuses plays `refuse`. A scene without
// one is silent, which suits a scene whose scripts play their own click.
#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"

namespace engine {

class UiSounds : public Component {
public:
    AudioClip click;
    AudioClip refuse;

    // Through the first active UiSounds of the scene; nothing when there is none.
    static void PlayClick(const Engine& engine);
    static void PlayRefusal(const Engine& engine);
    static void Describe(Schema<UiSounds>& s);

private:
    static void Play(const Engine& engine, AudioClip UiSounds::*which);
};

}  // namespace engine
