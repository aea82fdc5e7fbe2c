#pragma once
// The game's sound, made as it plays: one voice per playing source (music tracks, the engine
// note following the source's pitch, the skid hiss, short effects), mixed in stereo. The
// main loop sets voices; the sound device's thread renders them.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "app/desktop/music_track.h"
#include "engine/audio/audio_clip.h"

namespace desktop {

struct VoiceSettings {
    engine::AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

class Synth {
public:
    // Starts the voice `key` at `position` seconds, or only changes its settings when it
    // plays already and `restart` is false.
    void Set(uint64_t key, const VoiceSettings& settings, double position, bool restart);
    void Remove(uint64_t key);
    // A voice of its own that ends by itself.
    void PlayOnce(const VoiceSettings& settings);
    bool Playing(uint64_t key) const;
    // Every voice not in `keys` ends (their sources are gone or stopped).
    template <class Keep>
    void RemoveUnless(Keep keep) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = voices_.begin(); it != voices_.end();)
            it = (it->first >= kOnceKeys || keep(it->first)) ? std::next(it) : voices_.erase(it);
    }
    // Interleaved stereo floats, `frames` of them at `rate` samples per second.
    void Render(float* out, int frames, int rate);

private:
    static constexpr uint64_t kOnceKeys = uint64_t(1) << 62;
    struct Voice {
        VoiceSettings settings;
        MusicTrack track;
        double position = 0;
        double phase = 0;
        float filter = 0;
        float gain = 0;  // eased toward the volume, so changes never click
    };
    static void Next(Voice& v, double dt, float& left, float& right);

    mutable std::mutex mutex_;
    std::map<uint64_t, Voice> voices_;
    uint64_t nextOnce_ = kOnceKeys;
};

}  // namespace desktop
