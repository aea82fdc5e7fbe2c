// A race's finish and brake zones: places by the opponents ahead, the payouts of the first
// three places, one payout per race, the lock that rises, and the brake-zone flags.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/modes/end_race.h"
#include "game/modes/race_parts.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::Game;

// Builds a race finish by hand, with its panels, texts, one player body and four rivals, and
// starts with 1000 money, race level 2 and lock 1. Cars arrive by direct calls to OnTriggerEnter,
// so the order of calls is the order of arrival and no physics is involved. The finish tells the
// player from the rivals by the tags "Body" and "Racer". Results are read from its counter, its
// texts and panels, and the store. The brake-zone test at the end uses a bare engine of its own.
struct Finish {
    Game g;
    game::EndRace* finish = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* rival = nullptr;
    std::vector<engine::GameObject*> rivals;
    engine::GameObject* lamp = nullptr;
    Finish() {
        g.engine->LoadSceneNow("Loading");
        auto* o = g.engine->CreateObject("Finish");
        finish = o->AddComponent<game::EndRace>();
        for (const char* name : {"Main", "Result", "Score", "Rate"}) g.engine->CreateObject(name, o);
        finish->mainRacePanel = o->FindChild("Main");
        finish->EndRacePanel = o->FindChild("Result");
        // Both panels start hidden, so one found active later was opened by the finish.
        finish->mainRacePanel->SetActive(false);
        finish->EndRacePanel->SetActive(false);
        finish->ScoreShow = o->FindChild("Score")->AddComponent<engine::Text>();
        finish->RateShow = o->FindChild("Rate")->AddComponent<engine::Text>();
        // Indexed by place, so entry 0 is only a filler and first place reads 1500.
        finish->ScoreForEnd = {0, 1500, 900, 400};
        player = g.engine->CreateObject("Body");
        player->SetTag("Body");
        for (int i = 0; i < 4; ++i) {
            rivals.push_back(g.engine->CreateObject("Rival " + std::to_string(i)));
            rivals.back()->SetTag("Racer");
        }
        rival = rivals.front();
        lamp = g.engine->CreateObject("Lamp");
        g.store().WriteInt("Money", 1000);
        g.store().WriteInt("RacingLevel", 2);
        g.store().WriteInt("RaceLevellock", 1);
    }
    void Arrive(engine::GameObject* who) { finish->OnTriggerEnter({who, nullptr, who}); }
    // At most four, the number of rivals made above; a larger count would read past the end of the
    // vector.
    void RivalsArrive(int n) {
        for (int i = 0; i < n; ++i) Arrive(rivals[static_cast<size_t>(i)]);
    }
};

TEST(RaceFinish, PlacesPayTheFirstThreeAndShowTheSceneReward) {
    struct Case {
        int ahead, place, money;
        const char* shown;
    };
    // The place is one more than the rivals ahead. The reward shown and the money paid are
    // separate: second place shows 900 from the scene's list but pays 300, taking 1000 to 1300.
    // First pays 500, third 200 and fifth nothing.
    const Case cases[] = {{0, 1, 1500, "1500"}, {1, 2, 1300, "900"}, {2, 3, 1200, "400"},
                          {4, 5, 1000, "\xef\xba\xaa\xef\xbb\xa3\xef\xbb\xae\xef\xaf\xbf\xef\xbb\xa7 \xef\xba\x95\xef\xba\xae"
                                       "\xef\xaf\xbf\xef\xae\x94 \xef\xaf\xbd\xef\xad\xbd\xef\xaf\xbf\xef\xbb\xab"}};
    for (const Case& c : cases) {
        Finish f;
        f.RivalsArrive(c.ahead);
        f.Arrive(f.player);
        EXPECT_EQ(f.finish->RateShow->text, std::to_string(c.place));
        EXPECT_EQ(f.finish->ScoreShow->text, c.shown) << "place " << c.place;
        EXPECT_EQ(f.g.store().ReadInt("Money"), c.money) << "place " << c.place;
        EXPECT_TRUE(f.finish->EndRacePanel->activeSelf());
        // A place among the first three raises the lock from 1 to 3, one past the level 2 being
        // raced. Fifth place leaves it alone.
        EXPECT_EQ(f.g.store().ReadInt("RaceLevellock"), c.place <= 3 ? 3 : 1) << "place " << c.place;
    }
}

// Four arrivals by two cars count as 2. The player's second crossing must neither pay again nor
// replace the place already shown.
TEST(RaceFinish, EachCarArrivesOnceAndOnlyTheFirstPlayerArrivalPays) {
    Finish f;
    f.Arrive(f.player);
    f.Arrive(f.rival);
    f.Arrive(f.player);  // back through the finish
    f.Arrive(f.rival);
    EXPECT_EQ(f.finish->Racerate, 2);
    EXPECT_EQ(f.g.store().ReadInt("Money"), 1500) << "paid once, for first place";
    EXPECT_EQ(f.finish->RateShow->text, "1");
}

TEST(RaceFinish, ACarThatWasNotHalfWayRoundHasNotArrived) {
    Finish f;
    auto* halfway = f.g.engine->CreateObject("Halfway")->AddComponent<game::RaceCheckpoint>();
    // Once this is set, a car counts as arrived only after it has passed the checkpoint. The other
    // tests leave it unset, and arrivals count at once.
    f.finish->halfway = halfway;
    // This crossing must not use up the player's single arrival, or the real one below would show
    // no place.
    f.Arrive(f.player);  // backed over the line at the start
    EXPECT_EQ(f.finish->Racerate, 0);
    EXPECT_EQ(f.g.store().ReadInt("Money"), 1000);
    halfway->OnTriggerEnter({f.rival, nullptr, f.rival});
    halfway->OnTriggerEnter({f.player, nullptr, f.player});
    // The rival crosses the line first, so the player comes second.
    f.Arrive(f.rival);
    f.Arrive(f.player);
    EXPECT_EQ(f.finish->RateShow->text, "2");
}

// The lamp was given neither tag, so it is not counted as a car and opens no result.
TEST(RaceFinish, AnythingElseOnlyShowsTheRacePanel) {
    Finish f;
    f.Arrive(f.lamp);
    EXPECT_TRUE(f.finish->mainRacePanel->activeSelf());
    EXPECT_FALSE(f.finish->EndRacePanel->activeSelf());
    EXPECT_EQ(f.finish->Racerate, 0);
}

TEST(BrakeZone, EntrySetsFlagAndSpeedAndExitClearsOnlyTheFlag) {
    engine::Engine e;
    auto* zone = e.CreateObject("Zone")->AddComponent<game::AIBrakeZone>();
    zone->targetSpeed = 50;
    engine::GameObject* rival = e.CreateObject("Rival");
    rival->SetTag("Racer");
    auto* ai = rival->AddComponent<engine::AIRacerController>();
    // Differs from the zone's 50, so the change on entry can be seen. After the exit the speed
    // stays at 50 and does not return to 120.
    ai->brakeZoneSpeed = 120;
    zone->OnTriggerEnter({rival, nullptr, rival});
    EXPECT_TRUE(ai->brakeZoneActive);
    EXPECT_EQ(ai->brakeZoneSpeed, 50);
    EXPECT_EQ(zone->nm.Get(), ai);
    zone->OnTriggerExit({rival, nullptr, rival});
    EXPECT_FALSE(ai->brakeZoneActive);
    EXPECT_EQ(ai->brakeZoneSpeed, 50);
}

}  // namespace
