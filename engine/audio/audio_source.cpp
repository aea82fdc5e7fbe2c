/*
 * Keeps the playback state of a source as a clock and counters, without producing sound itself.
 * Play restarts the clock, Update moves it on and either wraps or stops it at the clip's end.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

void AudioSource::Play() {
    time_ = 0;
    playing_ = !clip.empty();
    // Counted even when the clip is empty and nothing starts.
    ++plays_;
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip& c, float scale) {
    if (c.empty()) return;
    // Only the latest one-shot is kept: two in one frame raise the count by two but leave the
    // second clip.
    oneShot_ = c;
    oneShotScale_ = scale;
    ++oneShots_;
}

void AudioSource::Start() {
    // A source already started by a script is not restarted.
    if (playOnAwake && !playing_) Play();
}

void AudioSource::Update() {
    if (!playing_) return;
    // The clock runs forward for a negative pitch too. At pitch 2 a 0.4-second clip ends after 0.2
    // real seconds.
    time_ += engine().time().unscaledDeltaTime * std::fabs(pitch);
    if (time_ < clip.length) return;
    // Wrapping keeps the overshoot: 1.25 seconds into a one-second loop becomes 0.25. A clip of
    // zero length stops instead, as fmod by zero gives NaN.
    if (loop && clip.length > 0)
        time_ = std::fmod(time_, clip.length);
    else
        Stop();
}

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Doc("plays a clip; its clock runs on real time, so pause and slow motion do not slow it");
    s.Field("clip", &AudioSource::clip, "what it plays");
    s.Field("volume", &AudioSource::volume, "loudness, 0 .. 1");
    s.Field("pitch", &AudioSource::pitch, "playback speed, 1 as recorded");
    s.Field("loop", &AudioSource::loop, "true: starts over at the end");
    s.Field("playOnAwake", &AudioSource::playOnAwake, "true: starts playing when its object starts");
    s.Field("spatial", &AudioSource::spatial, "true: fades with distance from the camera");
    s.State("isPlaying", &AudioSource::playing_, "playing now");
    s.State("time", &AudioSource::time_, "seconds into the clip");
}

}  // namespace engine
