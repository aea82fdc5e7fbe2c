// The main menu's rules: locks and markers, the level-to-scene rule, the settings handlers,
// and the music player.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/audio_source.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_audio.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::Game;

// Each test gets a game with the "Main Menu" scene loaded and one frame run, and calls the menu's
// handlers directly, with no click or slider drag. It then reads the outcome from the saved store,
// from the active flags of scene objects, or from the engine's screen and render scale. A load
// that a handler requests happens in a later frame, so the old scene stays usable until then.
// Pointers into a scene are good only for that scene: a test that enters the menu again looks them
// up again. The music tests work on the player found in the same scene.
struct MenuTest : ::testing::Test {
    Game g;
    game::MainMenu* menu = nullptr;
    void SetUp() override {
        g.engine->LoadSceneNow("Main Menu");
        g.engine->Frame(1 / 60.f);
        menu = g.engine->FindObjectOfType<game::MainMenu>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use menu
        // without a check of their own.
        ASSERT_NE(menu, nullptr);
    }
    // Reads the object's own flag, whatever its parents' state, so a marker can count as shown
    // inside a closed panel. The path must exist in the scene, as the lookup is not checked.
    bool Shown(const std::string& path) { return g.engine->FindPath(path)->activeSelf(); }
    // Runs the frame that performs a requested load, and says which scene came.
    std::string NextScene() {
        g.engine->Frame(1 / 60.f);
        return g.engine->sceneName();
    }
};

// The lock is the highest level that may start. With lock 3, levels 0 to 3 start and the markers
// on 4 to 7 show.
TEST_F(MenuTest, LevelsUpToTheLockStartAndMarkersPastItShow) {
    for (int lock : {1, 3}) {
        for (int level = 0; level < 8; ++level) {
            // A level that starts leaves the menu, so each pair of lock and level needs its own
            // game.
            Game fresh;
            fresh.engine->LoadSceneNow("Main Menu");
            fresh.engine->Frame(1 / 60.f);
            auto* m = fresh.engine->FindObjectOfType<game::MainMenu>();
            // Written after the menu's first frame, so the markers come out right only if opening
            // the panel goes by the value stored at that moment.
            fresh.store().WriteInt("DriftLevellock", lock);
            m->OpenDriftLevelPanel();
            for (int j = 0; j < 8; ++j)
                EXPECT_EQ(fresh.engine->FindPath("Canvas/DriftLevels/Level" + std::to_string(j) + "/Lock")->activeSelf(),
                          j > lock);
            // Counted after the panel has opened, so that only writes made by DriftModeLevel
            // itself can change the number.
            uint64_t writes = fresh.store().store().writeCount();
            m->DriftModeLevel(level);
            fresh.engine->Frame(1 / 60.f);
            bool started = fresh.engine->sceneName() == "Loading";
            EXPECT_EQ(started, level <= lock) << "lock " << lock << " level " << level;
            if (!started) {
                EXPECT_EQ(fresh.store().store().writeCount(), writes) << "a refusal writes nothing";
            }
        }
    }
}

TEST_F(MenuTest, LevelsAboveFivePlayInTheDockYard) {
    // Both locks are raised to 7, the last level, so that no case is refused and only the choice
    // of place is tested.
    g.store().WriteInt("DriftLevellock", 7);
    g.store().WriteInt("RaceLevellock", 7);
    struct Case {
        int level;
        bool race;
        const char* place;
    } cases[] = {{5, false, "City Same"}, {6, false, "DockYard"}, {0, true, "City Same"}, {7, true, "DockYard"}};
    for (auto& c : cases) {
        // No frame runs between the cases, so the requested loads stay pending and the same menu
        // can take the next call.
        if (c.race) menu->RaceMoseLevel(c.level);
        else menu->DriftModeLevel(c.level);
        EXPECT_EQ(g.store().ReadText("Place"), c.place) << c.level;
        EXPECT_EQ(g.store().ReadText("Mode"), c.race ? "RacingMode" : "DriftMode");
        // Each mode keeps its level under its own key, and the number is stored as given: drift
        // level 6 is stored as 6, not counted anew from the first level of its place.
        EXPECT_EQ(g.store().ReadInt(c.race ? "RacingLevel" : "DriftLevels"), c.level);
    }
}

// Lock 1 shows the marker on level 2. Raising the lock to 7 and opening again leaves it shown,
// because opening turns markers on and never off.
TEST_F(MenuTest, MarkersOnceShownStayShown) {
    g.store().WriteInt("RaceLevellock", 1);
    menu->OpenRaceLevels();
    g.store().WriteInt("RaceLevellock", 7);
    menu->OpenRaceLevels();
    EXPECT_TRUE(Shown("Canvas/RaceLevels/Level2/Lock"));
    EXPECT_FALSE(Shown("Canvas/RaceLevels"));  // the race markers open no panel themselves
}

// The list has entries 0 to 2. Numbers outside it, here 3 and -1, end at 1920 by 1080 with 0
// stored, so the store never holds an entry that does not exist.
TEST_F(MenuTest, AFreshResolutionChoiceSetsItsSizeAtOnce) {
    struct Case {
        int entry;
        int width, height;
        int stored;
    } cases[] = {{1, 1280, 720, 1}, {2, 800, 600, 2}, {0, 1920, 1080, 0}, {3, 1920, 1080, 0}, {-1, 1920, 1080, 0}};
    for (auto& c : cases) {
        menu->Resoulotion(c.entry);
        EXPECT_EQ(g.engine->screen().width, c.width) << c.entry;
        EXPECT_EQ(g.engine->screen().height, c.height) << c.entry;
        EXPECT_EQ(g.store().ReadInt("Resolution"), c.stored) << c.entry;
    }
}

// Truncation differs from rounding down only below zero: -2.7 gives -2, where rounding down would
// give -3.
TEST_F(MenuTest, TrafficKeepsTheWholePartTowardZero) {
    struct Case {
        float slider;
        int stored;
    } cases[] = {{2.7f, 2}, {0.99f, 0}, {-2.7f, -2}, {10.f, 10}};
    for (auto& c : cases) {
        menu->Trafficint(c.slider);
        EXPECT_EQ(g.store().ReadInt("Traffic"), c.stored) << c.slider;
    }
    // Converting NaN or 1e20 to int is undefined in C++, so the handler has to turn them away
    // before the cast. The 10 from the last case must still be there.
    menu->Trafficint(std::nanf(""));
    menu->Trafficint(1e20f);
    EXPECT_EQ(g.store().ReadInt("Traffic"), 10) << "values no slider gives change nothing";
}

TEST_F(MenuTest, EffectsOffTurnsAmbientOffButNotTheOtherWay) {
    menu->Effect(true);
    EXPECT_EQ(g.store().ReadInt("Ambient"), 1);
    menu->Effect(false);
    EXPECT_EQ(g.store().ReadInt("Effect"), 0);
    EXPECT_EQ(g.store().ReadInt("Ambient"), 0);
    // Runs while Effect is 0, so it shows that turning ambient on does not bring the effects back.
    menu->Ambient(true);
    EXPECT_EQ(g.store().ReadInt("Effect"), 0);
    menu->JungleShadow(false);
    EXPECT_EQ(g.store().ReadInt("Shadow"), 0);
    EXPECT_EQ(g.store().ReadInt("ZerarShadow"), 0) << "the shadow setting is not a car's underglow";
}

// The render-scale list: filled by the game, showing the stored choice when the panel opens,
// and a choice is kept and drawn at once.
TEST_F(MenuTest, TheRenderScaleChoiceIsKeptAndAppliedAtOnce) {
    auto* list = g.engine->FindPath("Canvas/SettingsPanel/RenderScale")->GetComponent<engine::Dropdown>();
    menu->SettingsOpen(g.engine->FindPath("Canvas/SettingsPanel"));
    ASSERT_EQ(list->options.size(), 6u);
    EXPECT_EQ(list->options[0], "Auto");
    EXPECT_EQ(list->value, 0);
    // A percentage is stored and its hundredth is applied: entry 3 stores 70 and draws at 0.7.
    // "Auto" stores 0 and sets the scale to 0.
    struct Case {
        int entry;
        int stored;
        float share;
    } cases[] = {{3, 70, 0.7f}, {1, 100, 1}, {5, 40, 0.4f}, {0, 0, 0}, {2, 85, 0.85f}};
    for (auto& c : cases) {
        // Goes through the list, not the handler, so the link from the list to the menu is tested
        // too.
        list->SetValue(c.entry);
        EXPECT_EQ(g.store().ReadInt("RenderScale"), c.stored) << c.entry;
        EXPECT_FLOAT_EQ(g.engine->renderScale(), c.share) << c.entry;
    }
    // With six entries the valid numbers are 0 to 5, and these two lie just outside each end. The
    // 85 from the last case must remain.
    menu->RenderScale(6);
    menu->RenderScale(-1);
    EXPECT_EQ(g.store().ReadInt("RenderScale"), 85) << "entries the list does not have change nothing";
    g.engine->LoadSceneNow("Main Menu");
    g.engine->Frame(1 / 60.f);
    // The load replaced the scene's objects, so the menu and the list are both looked up again
    // before use.
    menu = g.engine->FindObjectOfType<game::MainMenu>();
    list = g.engine->FindPath("Canvas/SettingsPanel/RenderScale")->GetComponent<engine::Dropdown>();
    menu->SettingsOpen(g.engine->FindPath("Canvas/SettingsPanel"));
    EXPECT_EQ(list->value, 2) << "a menu entered again shows the choice";
}

TEST_F(MenuTest, MusicNeverOpensWithTheLastTrackAndWrapsToTheFirst) {
    auto* music = g.engine->FindObjectOfType<game::mainMenuAudio>();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->clips.size(), 5u);
    std::set<int> openers;
    // StartMusic draws from the engine's random source, so seeding it makes each opener
    // repeatable. Over 199 seeds the set must hold all of 0 to 3 and never 4, the last of the five
    // clips.
    for (unsigned long long seed = 1; seed < 200; ++seed) {
        g.engine->random().Seed(seed);
        music->StartMusic();
        openers.insert(music->current);
    }
    EXPECT_EQ(openers, (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(music->b);
    music->current = 3;
    music->NextMusic();
    EXPECT_EQ(music->current, 4);
    music->NextMusic();
    EXPECT_EQ(music->current, 0);
}

TEST_F(MenuTest, ATrackThatEndsIsFollowedByTheNextInRealTime) {
    auto* music = g.engine->FindObjectOfType<game::mainMenuAudio>();
    auto* source = music->GetComponent<engine::AudioSource>();
    music->StartMusic();
    music->current = 3;
    music->NextMusic();  // the fifth track plays
    // At this scale five real seconds make one second of game time, so a track timed by game time
    // would last five times too long.
    g.engine->SetTimeScale(0.2f);  // a paused level must not slow the music
    float length = music->clips[4].length;
    // Stops half a second before the end. The next run of one second then passes the end by half a
    // second, enough for the change to clip 0.
    testing_support::RunFor(*g.engine, length - 0.5f);
    EXPECT_EQ(music->current, 4);
    EXPECT_TRUE(source->isPlaying());
    testing_support::RunFor(*g.engine, 1.f);
    EXPECT_EQ(music->current, 0);
    EXPECT_EQ(source->clip.name, music->clips[0].name);
}

TEST_F(MenuTest, OneMusicPlayerHoweverOftenTheMenuIsEntered) {
    // This pointer is used again after three trips through other scenes, so the player has to
    // outlive the scene that made it.
    auto* first = g.engine->FindObjectOfType<game::mainMenuAudio>();
    first->StartMusic();
    int playing = first->current;
    for (int visit = 0; visit < 3; ++visit) {
        menu = g.engine->FindObjectOfType<game::MainMenu>();
        menu->Garage("Main Menu");
        ASSERT_GE(g.RunUntilScene("Loading", 1), 0);
        ASSERT_GE(g.RunUntilScene("Main Menu", 5), 0);
        // Lets the newly entered menu run a frame before it is looked up again or the players are
        // counted.
        g.engine->Frame(1 / 60.f);
    }
    auto players = g.engine->FindObjectsOfType<game::mainMenuAudio>();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], first);
    EXPECT_EQ(first->current, playing);
    EXPECT_TRUE(first->b);
}

}  // namespace
