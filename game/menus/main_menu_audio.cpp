/*
 * Keeps one music player alive across scenes and moves it through its playlist. Start settles
 * which instance stays; StartMusic picks a track and sets b, after which Update polls the source
 * and calls NextMusic when a track has ended.
 */
#include "game/menus/main_menu_audio.h"

namespace game {

void mainMenuAudio::Start() {
    // The scene that holds the player is entered again and again; the first player stays.
    for (mainMenuAudio* other : engine().FindObjectsOfType<mainMenuAudio>()) {
        // Only a player that has already started counts, so of two new ones the first to start
        // stays.
        if (other == this || !other->started() || other->gameObject()->isBeingDestroyed()) continue;
        if (auto* mine = GetComponent<engine::AudioSource>()) mine->Stop();
        SetEnabled(false);
        engine().Destroy(gameObject());
        return;
    }
    engine().DontDestroyOnLoad(gameObject());
    source = GetComponent<engine::AudioSource>();
    b = false;
}

void mainMenuAudio::Update() {
    if (b && source && !source->isPlaying()) NextMusic();
}

void mainMenuAudio::StartMusic() {
    if (clips.empty() || !source) return;
    // A looping source would not stop by itself, and Update would never move on.
    source->loop = false;
    // Every track but the last can open the playlist.
    current = Random().Range(0, static_cast<int>(clips.size()) - 1);
    Play();
    b = true;
}

void mainMenuAudio::NextMusic() {
    if (clips.empty() || !source) return;
    // Wraps at the end: with three clips, 1 goes to 2 and 2 goes to 0.
    current = current >= static_cast<int>(clips.size()) - 1 ? 0 : current + 1;
    Play();
}

// Callers must first check clips and source and set current within the list.
void mainMenuAudio::Play() {
    source->clip = clips[static_cast<size_t>(current)];
    source->Play();
}

void mainMenuAudio::Describe(engine::Schema<mainMenuAudio>& s) {
    s.Doc("the music player: one for the whole game, surviving scene changes");
    s.Field("clips", &mainMenuAudio::clips, "the playlist, in playing order");
    s.State("current", &mainMenuAudio::current, "index of the track playing");
    s.State("b", &mainMenuAudio::b, "true once a level has started the playlist");
    s.Handler("StartMusic", &mainMenuAudio::StartMusic);
    s.Handler("NextMusic", &mainMenuAudio::NextMusic);
}

}  // namespace game
