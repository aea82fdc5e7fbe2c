#pragma once
// The background-music player: one for the whole run of the game. It survives scene changes
// and plays its playlist one track after another once a level has started it.
#include "engine/audio/audio_source.h"
#include "game/core/script.h"

namespace game {

class mainMenuAudio : public Script {
public:
    std::vector<engine::AudioClip> clips;  // the playlist
    engine::Ref<engine::AudioSource> source;
    int current = 0;
    bool b = false;  // the playlist runs: a track that ends is followed by the next

    void Start() override;
    void Update() override;
    void StartMusic();
    void NextMusic();
    static void Describe(engine::Schema<mainMenuAudio>& s);

private:
    void Play();
};

}  // namespace game
