// The main menu's rewarded videos on the shipped menu scene: which maps wait for a video,
// what `work` remembers, and a deployment without advertising settings.
#include <gtest/gtest.h>

#include "engine/ads/ad_system.h"
#include "engine/ui/button.h"
#include "game/fuel_ads/rewarded_ad.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::Game;
using testing_support::RunFor;

// Drives the menu's rewarded video through its own methods and the menu's buttons, then reads back
// the store, `work` and the canvas objects that show. The fixture loads the Main Menu and runs one
// frame before it looks up the RewardedAd, so a test starts with `ad` ready. Where a case needs
// its own start, it builds a Game of its own.
struct RewardedAdTest : ::testing::Test {
    Game g;
    game::RewardedAd* ad = nullptr;
    void SetUp() override {
        g.engine->LoadSceneNow("Main Menu");
        g.engine->Frame(1 / 60.f);
        ad = g.engine->FindObjectOfType<game::RewardedAd>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use `ad` without
        // a check.
        ASSERT_NE(ad, nullptr);
    }
};

TEST_F(RewardedAdTest, SomeMapsOpenDirectlyAndSomeAfterAVideo) {
    struct Case {
        const char* button;
        const char* scene;
        bool behindVideo;
    } cases[] = {{"CitySame", "City Same", false}, {"DockYard", "DockYard", true}, {"Jungle", "Jungle", true}};
    for (auto& c : cases) {
        // Each case gets its own Game, because the click leaves a `Place`, a message or a `work`
        // value that the next case would read.
        Game fresh;
        fresh.engine->LoadSceneNow("Main Menu");
        fresh.engine->Frame(1 / 60.f);
        fresh.engine->FindPath("Canvas/OpenWorldPanel")->SetActive(true);
        fresh.engine->FindPath(std::string("Canvas/OpenWorldPanel/") + c.button)->GetComponent<engine::Button>()->Click();
        EXPECT_EQ(fresh.engine->FindPath("Canvas/AdMessage")->activeSelf(), c.behindVideo) << c.button;
        EXPECT_EQ(fresh.store().ReadText("Place"), c.behindVideo ? "" : c.scene) << c.button;
        if (c.behindVideo) {
            EXPECT_EQ(fresh.engine->FindObjectOfType<game::RewardedAd>()->work, c.scene);
        }
    }
}

TEST_F(RewardedAdTest, WorkHoldsRewardUntilTheNextOpenAndTheRewardActsOnItsLatestValue) {
    ad->Reward_Show();
    RunFor(*g.engine, 12.1f);
    EXPECT_EQ(ad->work, "Reward");
    EXPECT_EQ(g.store().ReadInt("Money"), 5500);
    // The second video also gets 12.1 seconds, as 3 and then 9.1, so it ends like the first. By
    // then Open has replaced "Reward" in `work`, and the money stays at 5500.
    ad->Reward_Show();
    RunFor(*g.engine, 3);
    ad->Open("Jungle");  // the video of the money button is still playing
    RunFor(*g.engine, 9.1f);
    EXPECT_EQ(g.store().ReadInt("Money"), 5500);
    EXPECT_EQ(g.store().ReadText("Place"), "Jungle") << "the reward goes to what work holds when it arrives";
}

TEST(RewardedAdSettingsTest, WithoutSettingsTheMenuRunsAndEveryVideoFailsWithTheMessage) {
    Game g;
    engine::AdSystem::Of(*g.engine).UseSettings(engine::LoadAdSettings(g.dir.File("no-such-settings.json")));
    g.engine->LoadSceneNow("Main Menu");
    RunFor(*g.engine, 0.5f);
    ASSERT_EQ(g.engine->sceneName(), "Main Menu");
    auto* ad = g.engine->FindObjectOfType<game::RewardedAd>();
    // The second pass shows that the message can come back after it has gone away.
    for (int i = 0; i < 2; ++i) {
        g.engine->FindPath("Canvas/MainPanel/VideoMoney")->GetComponent<engine::Button>()->Click();
        RunFor(*g.engine, 0.1f);
        EXPECT_TRUE(g.engine->FindPath("Canvas/NoVideo")->activeSelf());
        RunFor(*g.engine, 13);
        EXPECT_FALSE(g.engine->FindPath("Canvas/NoVideo")->activeSelf());
    }
    ad->Open("Jungle");
    ad->ShowAd();
    RunFor(*g.engine, 13);
    EXPECT_EQ(g.engine->sceneName(), "Main Menu");
    EXPECT_EQ(g.store().ReadInt("Money"), 5000);
    int reported = 0;
    // Each matching log line adds 1, however many videos were asked for before.
    for (auto& line : g.engine->log().lines()) reported += line.find("no advertising settings file") != std::string::npos;
    EXPECT_EQ(reported, 1) << "the log says it once";
}

}  // namespace
