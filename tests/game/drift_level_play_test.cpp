// Every drift level of the game, driven on autopilot round its map route from its start to its
// end volume: in time, every marker passed, paid what the screen's lines add up to, and the
// next level opened.
#include <gtest/gtest.h>

#include <cmath>

#include "content/drift_levels.h"
#include "engine/ui/minimap.h"
#include "engine/ui/text.h"
#include "engine/vehicle/autopilot.h"
#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "game/modes/drift_this_way.h"
#include "game/modes/end_drift.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::Game;

std::string Level(const std::string& scene) {
    return R"({"objects": [
  {"name": "Map", "prefab": ")" + scene + R"( Map"},
  {"name": "Level Controller", "components": [{"type": "GameMenu",
     "Cars": [{"prefab": "Zerar"}, {"prefab": "Car_20"}]}]},
  {"name": "Modes", "prefab": ")" + scene + R"( Drift Modes"}
]})";
}

// The object whose icon the minimap shows, when it shows exactly one.
engine::GameObject* OnTheMinimap(engine::Engine& e) {
    std::vector<engine::Ref<engine::MinimapIcon>> icons;
    for (engine::MinimapIcon* icon : e.FindObjectsOfTypeAll<engine::MinimapIcon>()) icons.emplace_back(icon);
    auto shown = engine::MinimapIcon::Shown(icons);
    return shown.size() == 1 ? shown[0]->gameObject() : nullptr;
}

// The number after a line's label: "Time045.2" gives 45.2.
float Figure(const std::string& line, const std::string& label) {
    EXPECT_EQ(line.rfind(label, 0), 0u) << line;
    return std::stof(line.substr(label.size()));
}

TEST(DriftLevelPlay, EveryLevelIsFinishedOnAutopilotInTimeAndPaysWhatTheScreenShows) {
    Game setUp;  // points the tables at the game's assets
    std::vector<content::DriftLevelRow> rows;
    std::string error;
    ASSERT_TRUE(content::ReadDriftLevelTable(setUp.engine->assets(), rows, error)) << error;
    ASSERT_EQ(rows.size(), 8u);
    for (const auto& row : rows) {
        Game g;
        game::InitialiseFirstRun(g.store(), 1920, 1080, {"Zerar", "Car_20"});
        g.store().WriteText(game::key::Mode, "DriftMode");
        g.store().WriteInt(game::key::DriftLevels, row.level);
        const int money = g.store().ReadInt(game::key::Money);
        const int lock = g.store().ReadInt(game::key::DriftLevellock);
        testing_support::BuildSceneFromText(*g.engine, Level(row.scene));
        g.engine->Frame(1 / 60.f);
        std::string why;
        ASSERT_TRUE(engine::SetPlayerAutopilot(*g.engine, true, why)) << why;

        auto* end = g.engine->FindObjectOfType<game::EndDrift>();
        auto* trail = g.engine->FindObjectOfType<game::DriftThisWay>();
        ASSERT_NE(end, nullptr);
        ASSERT_GE(trail->thisWays.size(), 8u);
        std::string clock, drifted;
        // The minimap shows the next marker, and the end once the last marker is passed.
        int markerSeen = -1;
        for (int frame = 0; frame < 60 * static_cast<int>(row.time + 5) && !end->finished; ++frame) {
            clock = end->TimeShow->text;
            drifted = end->DriftShow->text;
            if (markerSeen != trail->x || trail->End) {
                markerSeen = trail->x;
                EXPECT_EQ(OnTheMinimap(*g.engine),
                          trail->End ? end->gameObject() : trail->thisWays[size_t(trail->x)].Get())
                    << "level " << row.level << " marker " << trail->x << (trail->End ? " passed" : "");
            }
            g.engine->Frame(1 / 60.f);
        }
        ASSERT_TRUE(end->finished) << "level " << row.level << " not finished; " << clock << " marker " << trail->x;
        EXPECT_TRUE(trail->End) << "level " << row.level << ": every marker passed; at " << trail->x;
        EXPECT_GT(end->TimeForLevel, 0) << "level " << row.level;
        const int pay = 5 * static_cast<int>(end->DriftCounter) + 2 * static_cast<int>(end->TimeForLevel);
        EXPECT_EQ(end->GivedScore->text, std::to_string(pay));
        EXPECT_EQ(g.store().ReadInt(game::key::Money), money + pay);
        // The lines the player saw on the arrival frame are the figures paid, to their tenth.
        EXPECT_EQ(end->TimeShow->text, clock);
        EXPECT_NEAR(Figure(clock, "Time"), end->TimeForLevel, 0.051);
        EXPECT_NEAR(Figure(drifted, "Drifting : "), end->DriftCounter, 0.051);
        EXPECT_EQ(g.store().ReadInt(game::key::DriftLevellock), std::max(lock, row.level + 1));
    }
}

}  // namespace
