#pragma once
// The sound of the running scene through SDL2_mixer: every playing AudioSource is a voice of
// a synthesiser fed to the mixer (music tracks, the engine note, the skid hiss, short
// effects), following the source's clock, volume and pitch. No sound device (a test
// machine): the game runs silent.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine { class Engine; }

namespace desktop {

class Synth;

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False (with the reason) when there is no sound device.
    bool Open(std::string& why);
    void Update(const engine::Engine& engine);

private:
    struct Tracked {
        uint64_t plays = 0;
        uint64_t oneShots = 0;
    };
    std::unique_ptr<Synth> synth_;
    std::map<uint64_t, Tracked> tracked_;
    bool open_ = false;
};

}  // namespace desktop
