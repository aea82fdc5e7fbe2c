/*
 * Turns the scene's audio sources into synthesiser voices and passes the mixed result to
 * SDL2_mixer. Open() sets up the device and installs Feed(), which SDL's audio thread then calls
 * whenever it needs samples. Update() runs on the game's side, once Open() has succeeded, and
 * compares each source's play counters with the last ones seen to find new starts. The Synth is
 * shared by both sides, and the format globals must be set before Feed() is installed.
 */
#include "app/desktop/audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <set>
#include <vector>

#include "app/desktop/synth.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace desktop {

namespace {

int g_rate = 44100;
Uint16 g_format = AUDIO_S16SYS;
int g_channels = 2;

// Renders stereo floats and converts them to the device's format. In 16-bit stereo, 4096 bytes
// make 1024 frames. The buffer persists between calls, so it stops allocating once it has grown to
// the largest request.
void Feed(void* data, Uint8* stream, int bytes) {
    auto* synth = static_cast<Synth*>(data);
    int sampleBytes = SDL_AUDIO_BITSIZE(g_format) / 8;
    int frames = bytes / (sampleBytes * g_channels);
    static thread_local std::vector<float> mix;
    mix.resize(size_t(frames) * 2);
    synth->Render(mix.data(), frames, g_rate);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < g_channels; ++c) {
            // Clamping matters for the 16-bit branch: a loud mix of 1.2 is held at 32767 instead
            // of wrapping to a negative sample.
            float v = mix[size_t(i) * 2 + size_t(c < 2 ? c : 1)];
            size_t at = size_t(i * g_channels + c);
            if (SDL_AUDIO_ISFLOAT(g_format))
                reinterpret_cast<float*>(stream)[at] = v;
            else
                reinterpret_cast<Sint16*>(stream)[at] = Sint16(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        }
}

// The sound libraries print their own complaints to standard error while they look for a
// device (eight lines from ALSA on a machine without one); the game says it once itself.
class QuietStandardError {
public:
    // Text already buffered is flushed first so that it still reaches the real stream. Redirection
    // happens only if the old descriptor could be saved, as it could not be restored otherwise. It
    // affects the whole process while the object lives.
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        // Flushed while still redirected, so that text buffered meanwhile goes to /dev/null too.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// The generation fills the upper half, so a new source in a reused slot gets a different key.
// Update() unpacks the same layout.
uint64_t KeyOf(const engine::AudioSource& s) { return (uint64_t(s.Id().generation) << 32) | s.Id().index; }

}  // namespace

AudioOutput::AudioOutput() : synth_(std::make_unique<Synth>()) {}

AudioOutput::~AudioOutput() {
    if (!open_) return;
    // Feed() must be unhooked before the Synth it points to is destroyed with the members.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each failure undoes the steps before it and leaves open_ false, which turns Update() and the
// destructor into no-ops.
bool AudioOutput::Open(std::string& why) {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&g_rate, &g_format, &g_channels);
    // Feed() writes only 32-bit float or signed 16-bit samples.
    bool usable = g_channels >= 1 && (SDL_AUDIO_ISFLOAT(g_format) ? SDL_AUDIO_BITSIZE(g_format) == 32
                                                                   : SDL_AUDIO_BITSIZE(g_format) == 16 &&
                                                                         SDL_AUDIO_ISSIGNED(g_format));
    if (!usable) {
        why = "the sound device wants a sample format the game does not make";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (g_channels > 2) g_channels = 2;
    Mix_HookMusic(Feed, synth_.get());
    open_ = true;
    return true;
}

void AudioOutput::Update(const engine::Engine& engine) {
    if (!open_) return;
    const engine::Camera* camera = engine.FindObjectOfType<engine::Camera>();
    std::set<uint64_t> live;
    for (const engine::AudioSource* s : engine.FindObjectsOfType<engine::AudioSource>()) {
        if (!s->enabled()) continue;
        uint64_t key = KeyOf(*s);
        Tracked& seen = tracked_[key];
        float volume = std::clamp(s->volume, 0.f, 1.f);
        if (s->spatial && camera) {
            float d = engine::Distance(camera->gameObject()->position(), s->gameObject()->position());
            // Halves the volume at a distance of 12 and quarters it at 36. With no camera the
            // source plays at full volume.
            volume /= 1.f + d / 12.f;
        }
        // One-shots are noticed by their counter, even on a source that is not playing its clip.
        if (s->oneShotCount() != seen.oneShots) {
            seen.oneShots = s->oneShotCount();
            synth_->PlayOnce({s->lastOneShot(), volume * s->lastOneShotScale(), s->pitch, false});
        }
        if (!s->isPlaying()) continue;
        live.insert(key);
        bool restart = s->playCount() != seen.plays;
        seen.plays = s->playCount();
        synth_->Set(key, {s->clip, volume, s->pitch, s->loop}, s->time(), restart);
    }
    // Voices of sources that stopped, were disabled or vanished are dropped here. Counters stay
    // until the object itself is gone, so a paused source is not mistaken for a new one.
    synth_->RemoveUnless([&](uint64_t key) { return live.count(key) != 0; });
    for (auto it = tracked_.begin(); it != tracked_.end();)
        it = engine.objectTable().Get({uint32_t(it->first), uint32_t(it->first >> 32)}) ? std::next(it)
                                                                                                  : tracked_.erase(it);
}

}  // namespace desktop
