/*
 * Plays one of a scene's two control sounds from a static call, so callers need no reference to
 * the component. Both public calls hand Play a pointer to the clip member they want, and Play
 * looks up the UiSounds anew each time.
 */
#include "engine/ui/ui_sounds.h"

#include "engine/core/engine.h"

namespace engine {

void UiSounds::Play(const Engine& engine, AudioClip UiSounds::*which) {
    UiSounds* sounds = engine.FindObjectOfType<UiSounds>();
    if (!sounds) return;
    const AudioClip& clip = sounds->*which;
    // A clip without a name counts as not set and stays silent, as does an object without an
    // AudioSource.
    if (AudioSource* source = sounds->GetComponent<AudioSource>(); source && !clip.name.empty())
        source->PlayOneShot(clip);
}

void UiSounds::PlayClick(const Engine& engine) { Play(engine, &UiSounds::click); }
void UiSounds::PlayRefusal(const Engine& engine) { Play(engine, &UiSounds::refuse); }

void UiSounds::Describe(Schema<UiSounds>& s) {
    s.Doc("the controls' sounds, played through the AudioSource on its object: a click for every button press, a refusal for a locked control");
    s.Field("click", &UiSounds::click, "played at every button press");
    s.Field("refuse", &UiSounds::refuse, "played when a Padlock refuses a press");
}

}  // namespace engine
