/*
 * Mixes synthesised voices into stereo blocks. Set, PlayOnce and Remove edit a map of voices, and
 * Render walks it, asking Next for one sample pair per voice and frame and then moving that voice
 * on. One mutex guards the map and is held for the whole mix, so a caller may wait for a block to
 * finish. Voices that run out are erased by Render itself.
 */
#include "app/desktop/synth.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

constexpr double kTau = 6.283185307179586;

// A linear congruential step that relies on unsigned wrap-around. The top 23 bits divided by 2^22
// give 0 up to just under 2, so the result lies in [-1, 1).
float WhiteNoise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return float(state >> 9) / 4194304.f - 1.f;
}

}  // namespace

void Synth::Set(uint64_t key, const VoiceSettings& settings, double position, bool restart) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(key);
    // The same clip keeps its position, phase, filter and gain, so a change of volume or pitch
    // does not break the sound. Another clip or a restart replaces the voice, whose gain then
    // rises from 0.
    if (it != voices_.end() && !restart && it->second.settings.clip == settings.clip) {
        it->second.settings = settings;
        return;
    }
    Voice v;
    v.settings = settings;
    v.track = MusicTrack::ForName(settings.clip.name);
    v.position = position;
    voices_[key] = v;
}

void Synth::Remove(uint64_t key) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(key);
}

void Synth::PlayOnce(const VoiceSettings& settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice v;
    v.settings = settings;
    v.settings.loop = false;
    // Starts at full volume, since gliding up from 0 would swallow the attack of a short effect.
    v.gain = settings.volume;
    v.track = MusicTrack::ForName(settings.clip.name);
    voices_[nextOnce_++] = v;
}

bool Synth::Playing(uint64_t key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.count(key) != 0;
}

void Synth::Next(Voice& v, double dt, float& left, float& right) {
    const std::string& name = v.settings.clip.name;
    double t = v.position;
    left = right = 0;
    static thread_local uint32_t noise = 22222u;
    if (name == "Engine") {
        // A low note with its harmonics; the pitch is the revs.
        v.phase += dt * 38.0 * std::max(0.2f, v.settings.pitch);
        // The phase is summed step by step instead of taken from t, so a change of pitch bends the
        // note without a jump in the wave.
        double p = v.phase - std::floor(v.phase);
        float s = float(0.5 * std::sin(kTau * p) + 0.3 * std::sin(2 * kTau * p) + 0.2 * std::sin(3 * kTau * p) +
                        0.12 * (p < 0.5 ? 1 : -1));
        s += 0.05f * WhiteNoise(noise);
        left = right = s * 0.6f;
    } else if (name == "Skid") {
        // A one-pole low-pass: each sample moves 35% of the way to the new noise value, which
        // dulls the hiss.
        v.filter += 0.35f * (WhiteNoise(noise) - v.filter);
        float wobble = float(0.7 + 0.3 * std::sin(kTau * t * 7.0));
        left = right = v.filter * wobble * 0.8f;
    } else if (name == "Click") {
        left = right = float(std::sin(kTau * 1800.0 * t) * std::exp(-t * 70.0)) * 0.6f;
    } else if (name == "Refuse") {
        // Two low buzzes: no.
        double f = 140.0, gate = std::fmod(t, 0.11) < 0.08 ? 1.0 : 0.0;
        double buzz = std::sin(kTau * f * t) > 0 ? 1.0 : -1.0;
        left = right = float(buzz * gate * std::exp(-t * 6.0)) * 0.3f;
    } else if (name == "Coin") {
        double f = t < 0.08 ? 988.0 : 1319.0;
        left = right = float(std::sin(kTau * f * t) * std::exp(-t * 9.0)) * 0.4f;
    } else if (name == "Countdown") {
        // Holds full level for 0.3 s, then decays from exp(0) = 1, so the two parts join without a
        // step.
        left = right = float(std::sin(kTau * 880.0 * t) * (t < 0.3 ? 1.0 : std::exp(-(t - 0.3) * 40.0))) * 0.4f;
    } else if (name == "Crash") {
        float n = WhiteNoise(noise);
        v.filter += 0.2f * (n - v.filter);
        left = right = float(v.filter * std::exp(-t * 6.0) * 1.5 + std::sin(kTau * 60.0 * t) * std::exp(-t * 12.0));
    } else {
        v.track.Sample(t, left, right);
    }
}

void Synth::Render(float* out, int frames, int rate) {
    std::fill(out, out + size_t(frames) * 2, 0.f);
    std::lock_guard<std::mutex> lock(mutex_);
    const double dt = 1.0 / rate;
    // Volume changes glide over about 20 ms.
    const float glide = 1.f - std::exp(-1.f / (0.02f * float(rate)));
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        double length = v.settings.clip.length;
        bool ended = false;
        for (int i = 0; i < frames; ++i) {
            // A length of zero or less means no end. A looping voice keeps its overshoot: 10.3 s
            // into a 10 s clip goes on at 0.3 s.
            if (length > 0 && v.position >= length) {
                if (!v.settings.loop) {
                    ended = true;
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
            float l = 0, r = 0;
            Next(v, dt, l, r);
            v.gain += glide * (v.settings.volume - v.gain);
            out[2 * i] += l * v.gain;
            out[2 * i + 1] += r * v.gain;
            // Pitch sets how fast clip time passes: at 2 a clip takes half its length. The sign is
            // dropped, so time does not run backwards.
            v.position += dt * std::fabs(v.settings.pitch);
        }
        it = ended ? voices_.erase(it) : std::next(it);
    }
    // Bends the sum of the voices smoothly into -1 to 1 instead of cutting off its peaks.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i] * 0.8f);
}

}  // namespace desktop
