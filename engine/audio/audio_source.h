#pragma once
// Plays one clip at a time. Its playback clock runs on real time (unscaledDeltaTime), so
// music keeps its pace through pause and slow motion, and a clip that is not looped stops by
// itself once its length has played. The front-end mixes what `isPlaying` sources say, from
// `time` on; a new Play (also of the same clip) shows as a new `playCount`.
#include "engine/audio/audio_clip.h"
#include "engine/core/reflection.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1;  // 0 .. 1
    float pitch = 1;   // playback speed; the clock runs this much faster
    bool loop = false;
    bool playOnAwake = false;
    bool spatial = false;  // true: quieter with distance from the camera

    void Play();
    void Stop();
    // Plays `c` once over whatever the source plays, at volume × `scale`; no clock of its own.
    void PlayOneShot(const AudioClip& c, float scale = 1);
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds into the clip
    uint64_t playCount() const { return plays_; }
    uint64_t oneShotCount() const { return oneShots_; }
    const AudioClip& lastOneShot() const { return oneShot_; }
    float lastOneShotScale() const { return oneShotScale_; }

    void Start() override;
    void Update() override;
    static void Describe(Schema<AudioSource>& s);

private:
    bool playing_ = false;
    float time_ = 0;
    uint64_t plays_ = 0;
    uint64_t oneShots_ = 0;
    AudioClip oneShot_;
    float oneShotScale_ = 1;
};

}  // namespace engine
