/*
 * Checks how an audio source keeps its own clock as the engine runs frames. A clip advances in
 * real time, stops at its end or wraps when looping, and Play starts it again from zero. The
 * fixture's source has no clip until a test assigns one, and without a clip nothing plays. The
 * last test looks at the built-in clips alone.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace {

struct AudioFixture : ::testing::Test {
    engine::Engine e;
    engine::AudioSource* source = e.CreateObject("Music")->AddComponent<engine::AudioSource>();
    void Run(float seconds, float dt = 0.1f) {
        // The small margin stops rounding in the summed steps from adding a frame too many.
        for (float t = 0; t < seconds - 1e-4f; t += dt) e.Frame(dt);
    }
};

TEST_F(AudioFixture, ClipStopsAtItsEndInRealTimeWhatEverTheTimeScale) {
    struct Case {
        float timeScale;
    };
    // At scale 0 game time stands still, yet the one-second clip must still be playing after 0.9 s
    // and be over after 1.1 s.
    for (Case c : {Case{1}, Case{0.2f}, Case{0}}) {
        e.SetTimeScale(c.timeScale);
        source->clip = {"Jingle", 1.0f};
        source->Play();
        Run(0.9f);
        EXPECT_TRUE(source->isPlaying()) << c.timeScale;
        EXPECT_NEAR(source->time(), 0.9f, 0.02f) << c.timeScale;
        Run(0.2f);
        EXPECT_FALSE(source->isPlaying()) << c.timeScale;
    }
}

TEST_F(AudioFixture, LoopWrapsAndPlayRestarts) {
    source->clip = {"Engine", 1.0f};
    source->loop = true;
    source->Play();
    Run(2.5f);
    EXPECT_TRUE(source->isPlaying());
    // 2.5 s into a one-second loop is two full rounds and a half.
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    uint64_t plays = source->playCount();
    source->Play();
    EXPECT_EQ(source->time(), 0);
    EXPECT_EQ(source->playCount(), plays + 1);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, NothingPlaysWithoutAClip) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot({});
    EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(AudioFixture, PlayOnAwakeStartsWithTheObject) {
    auto* other = e.CreateObject("Ambience")->AddComponent<engine::AudioSource>();
    other->clip = engine::AudioClip::Find("Night Run");
    other->playOnAwake = true;
    e.Frame(0.1f);
    EXPECT_TRUE(other->isPlaying());
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioClipTest, BuiltInTracksHaveLengths) {
    int music = 0;
    for (const engine::AudioClip& c : engine::AudioClip::BuiltIn()) {
        EXPECT_GT(c.length, 0) << c.name;
        music += c.kind == engine::AudioClip::Kind::Music;
    }
    EXPECT_GE(music, 2) << "a playlist needs more than one track";
    EXPECT_TRUE(engine::AudioClip::Find("No Such Track").empty());
}

}  // namespace
