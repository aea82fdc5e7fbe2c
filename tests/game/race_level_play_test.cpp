// Every race level of the game: the countdown holds every car still and releases them all on
// the frame after it passes zero, the race runs without traffic, with the player's car on
// autopilot it and every opponent get round and across the line, the opponents' times close
// together, and later levels are raced harder.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/race_levels.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "game/modes/end_race.h"
#include "game/modes/racing_mode.h"
#include "game/play/game_menu.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::Game;

std::string Level(const std::string& scene) {
    return R"({"objects": [
  {"name": "Map", "prefab": ")" + scene + R"( Map"},
  {"name": "Level Controller", "prefab": "GameMenu"},
  {"name": "Modes", "prefab": ")" + scene + R"( Drift Modes"}
]})";
}

struct Race {
    Game g;
    game::RacingMode* mode = nullptr;
    game::EndRace* finish = nullptr;
    explicit Race(const content::RaceLevelRow& row, int car = 0) {
        game::InitialiseFirstRun(g.store(), 1920, 1080, {"Zerar", "Car_20"});
        g.store().WriteInt(game::key::ChooseCar, car);
        g.store().WriteText(game::key::Mode, "RacingMode");
        g.store().WriteInt(game::key::RacingLevel, row.level);
        testing_support::BuildSceneFromText(*g.engine, Level(row.scene));
        g.engine->Frame(1 / 60.f);
        mode = g.engine->FindObjectOfType<game::RacingMode>();
        finish = g.engine->FindObjectOfType<game::EndRace>();
    }
    bool AnyoneMayGo() {
        for (auto* car : g.engine->FindObjectsOfType<engine::VehicleController>())
            if (car->controlEnabled) return true;
        for (auto* ai : g.engine->FindObjectsOfType<engine::AIRacerController>())
            if (ai->enabled()) return true;
        return false;
    }
};

std::vector<content::RaceLevelRow> Rows() {
    Game setUp;  // points the tables at the game's assets
    std::vector<content::RaceLevelRow> rows;
    std::string error;
    EXPECT_TRUE(content::ReadRaceLevelTable(setUp.engine->assets(), rows, error)) << error;
    return rows;
}

TEST(RaceLevelPlay, TheCountdownShowsThreeTwoOneZeroAndReleasesEveryCarTogether) {
    auto rows = Rows();
    ASSERT_FALSE(rows.empty());
    for (float scale : {1.f, 0.5f}) {
        Race r(rows.front());
        r.g.engine->SetTimeScale(scale);
        ASSERT_NE(r.mode, nullptr);
        const engine::Text* shown = r.mode->StartTimeCounterShow.Get();
        std::vector<std::string> seen;
        int frames = 0;
        while (r.mode->Racing && frames < 1000) {
            EXPECT_FALSE(r.AnyoneMayGo()) << "frame " << frames;
            if (seen.empty() || seen.back() != shown->text) seen.push_back(shown->text);
            r.g.engine->Frame(1 / 60.f);
            ++frames;
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "0"}));
        EXPECT_NEAR(frames / 60.f * scale, 3, 0.05f) << "scale " << scale;
        EXPECT_TRUE(r.AnyoneMayGo());
        for (auto* ai : r.g.engine->FindObjectsOfType<engine::AIRacerController>()) EXPECT_TRUE(ai->enabled());
        EXPECT_FALSE(shown->gameObject()->activeSelf());
    }
}

TEST(RaceLevelPlay, TheRaceRunsWithoutTrafficAndDrivingOnGivesItBack) {
    auto rows = Rows();
    Race r(rows.front());
    EXPECT_EQ(r.g.store().ReadInt(game::key::Trafficrace), 3);
    EXPECT_EQ(r.g.store().ReadInt(game::key::Traffic), 0);
    auto* controller = r.g.engine->FindObjectOfType<game::GameMenu>();
    EXPECT_EQ(controller->TrafficKey->value, 0);
    r.finish->Endrace();
    EXPECT_EQ(controller->TrafficKey->value, 3);
    EXPECT_EQ(r.g.store().ReadInt(game::key::Traffic), 3);
    EXPECT_EQ(r.g.store().ReadText(game::key::Mode), "OpenWorld");
}

// With either starting car, at the display's rate or at half of it, the player's car on autopilot
// gets round every race and across the line, and so does every opponent, their times close
// together.
TEST(RaceLevelPlay, OnAutopilotThePlayerAndEveryOpponentOfEveryRaceCrossTheLine) {
    struct Run {
        int car;
        float frame;  // s
    };
    for (const auto& row : Rows()) {
        for (const Run run : {Run{0, 1 / 60.f}, Run{1, 1 / 30.f}}) {
            SCOPED_TRACE("level " + std::to_string(row.level) + ", car " + std::to_string(run.car));
            Race r(row, run.car);
            ASSERT_NE(r.finish, nullptr);
            while (r.mode->Racing) r.g.engine->Frame(run.frame);
            std::string why;
            ASSERT_TRUE(engine::SetPlayerAutopilot(*r.g.engine, true, why)) << why;
            const double start = r.g.engine->time().time;
            std::vector<double> opponents;  // their race times, in order of arrival
            bool playerIn = false;
            int counted = 0;
            while (r.g.engine->time().time - start < 400 && (opponents.size() < row.opponents.size() || !playerIn)) {
                r.g.engine->Frame(run.frame);
                // Two cars may cross in one frame; the player's arrival is the one that shows the panel.
                const bool playerNow = !playerIn && r.finish->EndRacePanel->activeSelf();
                const int arrived = r.finish->Racerate - counted - (playerNow ? 1 : 0);
                for (int k = 0; k < arrived; ++k) opponents.push_back(r.g.engine->time().time - start);
                counted = r.finish->Racerate;
                playerIn = playerIn || playerNow;
            }
            EXPECT_TRUE(playerIn) << "the player's car crosses the line";
            ASSERT_EQ(opponents.size(), row.opponents.size()) << "every opponent crosses the line";
            EXPECT_LE(opponents.back(), opponents.front() * 1.25) << testing::PrintToString(opponents);
        }
    }
}

// Later races are faster: their opponents take the bends harder.
TEST(RaceLevelPlay, LaterLevelsAreRacedAtAHigherPace) {
    auto rows = Rows();
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GT(rows[i].pace, rows[i - 1].pace) << "level " << rows[i].level;
}

}  // namespace
