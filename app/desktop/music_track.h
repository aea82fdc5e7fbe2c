#pragma once
// A music track made from a few numbers: tempo, key, a four-chord progression and a seed for
// the melody. Every sample is a function of the time alone, so playback can start anywhere
// (the source's clock) and a track always sounds the same.
#include <cstdint>
#include <string>

namespace desktop {

class MusicTrack {
public:
    // The track for a clip name; names the game does not know get a track of their own too.
    static MusicTrack ForName(const std::string& name);
    // Stereo sample at `t` seconds, each channel about -1 .. 1.
    void Sample(double t, float& left, float& right) const;

    float bpm = 120;
    int root = 45;  // MIDI note of the key's root
    int chords[4] = {0, 5, 7, 3};
    uint32_t seed = 1;
    bool minor = true;
};

}  // namespace desktop
