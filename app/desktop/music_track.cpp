/*
 * Derives a track's settings from its name and synthesises the sound one sample at a time. ForName
 * hashes the name and draws tempo, key and chords from that hash; Sample turns the time into beat,
 * bar and step, computes each instrument from those and mixes them to stereo. Nothing is kept
 * between calls, so samples may be asked for in any order, but t must not be negative because the
 * bar number indexes the chords.
 */
#include "app/desktop/music_track.h"

#include <cmath>

namespace desktop {

namespace {

constexpr double kTau = 6.283185307179586;

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return x ^ (x >> 16);
}

// MIDI note 69 is 440 Hz and twelve notes double the frequency, so 57 gives 220.
double Frequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Noise that depends on the sample position only.
float Noise(double t) { return float(Hash(uint32_t(t * 44100.0)) & 0xffff) / 32768.f - 1.f; }

// Phase counts whole cycles, not radians; both waves run between -1 and 1.
double Saw(double phase) { return 2.0 * (phase - std::floor(phase + 0.5)); }
double Triangle(double phase) { return 1.0 - 4.0 * std::fabs(phase - std::floor(phase + 0.5)); }

}  // namespace

MusicTrack MusicTrack::ForName(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    static const int progressions[4][4] = {{0, 5, 7, 3}, {0, 8, 3, 10}, {0, 3, 5, 7}, {0, 10, 8, 7}};
    MusicTrack t;
    // Adding 1, 2, 3 or 4 to h before hashing keeps the choices unrelated. Tempo lands in 96 ..
    // 135, the root in 40 .. 48, and about two names in three are minor.
    t.seed = Hash(h) | 1u;
    t.bpm = 96.f + float(Hash(h + 1) % 40);
    t.root = 40 + int(Hash(h + 2) % 9);
    t.minor = Hash(h + 3) % 3 != 0;
    for (int i = 0; i < 4; ++i) t.chords[i] = progressions[Hash(h + 4) % 4][i];
    return t;
}

void MusicTrack::Sample(double t, float& left, float& right) const {
    double beat = t * bpm / 60.0;
    int bar = int(beat / 4.0);
    double inBeat = beat - std::floor(beat);
    int beatNo = int(beat) % 4;
    int chordRoot = root + chords[bar % 4];
    int third = minor ? 3 : 4;

    // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
    double kickT = inBeat * 60.0 / bpm;
    // The exponential inside the sine bends the pitch: its slope starts at 50 + 40 * 30 = 1250 Hz
    // and falls quickly to 50.
    double kick = (beatNo % 2 == 0) ? std::sin(kTau * (50.0 * kickT + 40.0 * (1 - std::exp(-kickT * 30)))) *
                                          std::exp(-kickT * 9.0)
                                    : 0.0;
    double snare = (beatNo % 2 == 1) ? Noise(t) * std::exp(-kickT * 18.0) * 0.5 : 0.0;
    double eighth = beat * 2.0 - std::floor(beat * 2.0);
    double hat = Noise(t + 0.37) * std::exp(-eighth * 60.0 / bpm * 80.0) * 0.18;

    // Bass on the eighths, a soft pad on the chord, an arpeggio on the sixteenths.
    double bassPhase = t * Frequency(chordRoot - 12);
    double bass = Saw(bassPhase) * (0.6 + 0.4 * std::exp(-eighth * 4.0)) * 0.35;
    double pad = 0;
    for (int n : {0, third, 7}) pad += Triangle(t * Frequency(chordRoot + 12 + n)) * 0.07;
    int step = int(beat * 4.0);
    double inStep = beat * 4.0 - double(step);
    // 64 sixteenths are four bars, so the melody repeats together with the chord progression.
    uint32_t r = Hash(seed ^ uint32_t(step % 64) * 2654435761u);
    static const int pattern[6] = {0, 3, 7, 12, 7, 10};
    // The 3 in the pattern stands for the chord's third and becomes 4 in a major key.
    int note = chordRoot + 24 + (pattern[r % 6] == 3 ? third : pattern[r % 6]);
    double lead = (r >> 8) % 4 != 0 ? std::sin(kTau * t * Frequency(note)) * std::exp(-inStep * 5.0) * 0.16 : 0.0;

    double centre = kick * 0.8 + snare + bass;
    left = float(centre + pad * 1.1 + lead * 0.7 + hat * 0.6);
    right = float(centre + pad * 0.9 + lead * 1.1 + hat * 1.0);
}

}  // namespace desktop
