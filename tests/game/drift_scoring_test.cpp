// Drift chains, the score board and the number patterns: what the player sees and is paid.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/core/number_pattern.h"
#include "game/core/progress_store.h"
#include "game/modes/openworld_mode.h"
#include "game/scoring/drift.h"
#include "game/scoring/show_score.h"
#include "tests/support/probe.h"
#include "tests/support/test_scene.h"

namespace {

using engine::GameObject;
using testing_support::RunFor;

// Steps of 1/8 s add up exactly, so "5 s without drifting" lands on one frame.
constexpr float kStep = 0.125f;

// The zeros before the point are a minimum width and those after it fix the decimals: 45.2 with
// "000.0" gives "045.2", while 999.96 rounds up to "1000.0" and simply grows wider. Halves go away
// from zero on both sides, so 0.25 becomes "0.3" and -0.25 becomes "-0.3". A value that rounds to
// zero loses its sign, which is why -0.04 gives "000.0".
TEST(NumberPatternTest, WritesDigitsRoundsHalvesAwayAndSignsNegatives) {
    struct Case {
        double value;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {12.3, "0.0", "12.3"},    {45.2, "000.0", "045.2"},  {-2.5, "000.0", "-002.5"}, {12.5, "000.0", "012.5"},
        {137.5, "00", "138"},     {0, "00", "00"},           {7, "00", "07"},           {244, "00", "244"},
        {0.25, "0.0", "0.3"},     {-0.25, "0.0", "-0.3"},    {-137.5, "00", "-138"},    {999.96, "000.0", "1000.0"},
        {-0.04, "000.0", "000.0"}, {3, "0", "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::NumberPattern(c.value, c.pattern), c.shown) << c.value << " " << c.pattern;
    // Without a pattern there is no padding and no fixed number of decimals.
    EXPECT_EQ(game::GeneralNumber(15), "15");
    EXPECT_EQ(game::GeneralNumber(137.5f), "137.5");
    EXPECT_EQ(game::GeneralNumber(0), "0");
}

// A car whose drifting flag the test sets, a score board with its four pop-ups, a drift
// level's chain scorer and the open world's, each with its live line.
struct ChainTest : ::testing::Test {
    engine::Engine e;
    // The comma expression runs the registration as a member initialiser. It has to stay below the
    // engine it registers with, and it is done before SetUp adds the first component.
    bool registered = (testing_support::RegisterTestComponents(e), true);
    engine::VehicleController* car = nullptr;
    game::ShowScore* board = nullptr;
    game::Drift* level = nullptr;
    game::OpenworldMode* open = nullptr;

    // The text sits on a child, so the scorers switch the whole pop-up through the parent while
    // Shown finds the number below it. It starts hidden, so a later activeSelf() proves that a
    // scorer opened it.
    GameObject* PopUp(const std::string& name, GameObject* parent) {
        GameObject* o = e.CreateObject(name, parent);
        e.CreateObject("Number", o)->AddComponent<engine::Text>();
        o->SetActive(false);
        return o;
    }
    engine::Text* Line(const std::string& name) {
        GameObject* o = e.CreateObject(name);
        o->SetActive(false);
        return o->AddComponent<engine::Text>();
    }
    // The 1000 is the baseline for every money check: a test expecting 1015 expects a payment of
    // 15. The car and the scorers are left to each test, because their timing starts with them.
    void SetUp() override {
        GameObject* boardObject = e.CreateObject("Board");
        board = boardObject->AddComponent<game::ShowScore>();
        board->ScoreDrift = PopUp("Drift", boardObject);
        board->ScoreJumping = PopUp("Jump", boardObject);
        board->ScoreCrashing = PopUp("Crash", boardObject);
        board->ScoreSideWay = PopUp("SideWay", boardObject);
        game::ProgressStore::Of(e).WriteInt("Money", 1000);
    }
    void AddCar() { car = e.CreateObject("Car")->AddComponent<engine::VehicleController>(); }
    // This scorer gets a pop-up of its own outside the board and no link to the board.
    void AddLevelScorer(int pay) {
        level = e.CreateObject("Level")->AddComponent<game::Drift>();
        level->DriftPay = pay;
        level->Drftshows = Line("LevelLine");
        level->ShowScore = PopUp("Chain", nullptr);
    }
    void AddOpenWorld(int pay) {
        open = e.CreateObject("OpenWorld")->AddComponent<game::OpenworldMode>();
        open->DriftPay = pay;
        open->Drftshows = Line("OpenLine");
        // Payments of the open world go through this board, so SetUp must have created it first.
        open->m = board;
    }
    // The flag stays as set after the call, so a plain RunFor that follows goes on in the same
    // state.
    void Drive(bool drifting, float seconds) {
        car->isDrifting = drifting;
        RunFor(e, seconds, kStep);
    }
    // Runs without drifting until the scorer has bound the car (1 s after its start).
    void Bind(game::DriftChain* scorer) {
        car->isDrifting = false;
        // The limit of 100 frames, 12.5 s at this step, keeps a scorer that never binds from
        // hanging the test.
        for (int i = 0; i < 100 && !scorer->vehicle; ++i) e.Frame(kStep);
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(scorer->vehicle);
    }
    int Money() { return game::ProgressStore::Of(e).ReadInt("Money"); }
    static std::string Shown(const engine::Ref<GameObject>& popUp) {
        return popUp->GetComponentInChildren<engine::Text>(true)->text;
    }
};

// One second of drifting at a pay of 3 shows 15, and 3 s at a pay of 1 give the same 15 in the
// grace test below: both fit seconds times pay times 5.
TEST_F(ChainTest, ADriftLevelShowsEachChainForThreeSecondsAndPaysNothing) {
    AddCar();
    AddLevelScorer(3);
    Bind(level);
    Drive(true, 1);
    EXPECT_TRUE(level->Drftshows->gameObject()->activeSelf());
    EXPECT_EQ(level->Drftshows->text, "Drifting :  1.0");
    // Five seconds are 40 steps, and the chain closes on the last of them. The pop-up's three
    // seconds therefore start here: 23 steps later it is still up, and the 24th hides it.
    Drive(false, 5);
    EXPECT_FALSE(level->test);
    EXPECT_FALSE(level->Drftshows->gameObject()->activeSelf());
    EXPECT_TRUE(level->ShowScore->activeSelf());
    EXPECT_EQ(Shown(level->ShowScore), "15");
    RunFor(e, 2.875f, kStep);
    EXPECT_TRUE(level->ShowScore->activeSelf());
    RunFor(e, kStep, kStep);
    EXPECT_FALSE(level->ShowScore->activeSelf());
    EXPECT_EQ(Money(), 1000);
}

TEST_F(ChainTest, TheOpenWorldPaysEachChainThroughTheBoard) {
    AddCar();
    AddOpenWorld(3);
    Bind(open);
    Drive(true, 1);
    Drive(false, 5);
    EXPECT_EQ(Money(), 1015);
    EXPECT_TRUE(board->ScoreDrift->activeSelf());
    EXPECT_EQ(Shown(board->ScoreDrift), "15");
    // The board keeps its pop-up for 5 s, against 3 s for the one of a drift level: 39 steps still
    // show it, the 40th does not.
    RunFor(e, 4.875f, kStep);
    EXPECT_TRUE(board->ScoreDrift->activeSelf());
    RunFor(e, kStep, kStep);
    EXPECT_FALSE(board->ScoreDrift->activeSelf());
}

TEST_F(ChainTest, APauseShorterThanTheGraceContinuesTheChainAndFiveSecondsCloseIt) {
    AddCar();
    AddOpenWorld(1);
    Bind(open);
    Drive(true, 2);
    // This is 39 of the 40 steps of grace, so one more would close the chain.
    Drive(false, 4.875f);
    EXPECT_TRUE(open->test);
    EXPECT_TRUE(open->Drftshows->gameObject()->activeSelf());
    EXPECT_EQ(open->Drftshows->text, "Drifting :  2.0") << "grace time is no drift time";
    Drive(true, 1);
    EXPECT_FLOAT_EQ(open->TimeCount, 3);
    // Drifting again has restored the full grace. If the countdown had merely been paused, its
    // last step would have closed the chain at once.
    Drive(false, 5 - kStep);
    EXPECT_EQ(Money(), 1000);
    EXPECT_TRUE(open->Drftshows->gameObject()->activeSelf());
    Drive(false, kStep);  // the countdown reaches zero on this frame
    EXPECT_FALSE(open->Drftshows->gameObject()->activeSelf());
    // The two stretches count as one chain of 2 + 1 = 3 s.
    EXPECT_EQ(Money(), 1015);
    EXPECT_EQ(open->TimeCount, 0);
}

TEST_F(ChainTest, APauseOfFourPointNineSecondsAtSixtyFramesASecondKeepsTheChain) {
    AddCar();
    AddLevelScorer(2);
    // The scorer needs its first second to bind the car; drifting in that second would be missing
    // from the 12.3 s expected below.
    RunFor(e, 1);
    car->isDrifting = true;
    RunFor(e, 12.3f);
    EXPECT_EQ(level->Drftshows->text, "Drifting :  12.3");
    car->isDrifting = false;
    // At this frame rate the steps do not add up exactly, so the checks stand 0.1 s to either side
    // of the 5 s limit.
    RunFor(e, 4.9f);
    EXPECT_TRUE(level->test);
    EXPECT_FALSE(level->ShowScore->activeSelf());
    RunFor(e, 0.2f);
    EXPECT_FALSE(level->test);
    EXPECT_TRUE(level->ShowScore->activeSelf());
}

TEST_F(ChainTest, NothingIsTimedBeforeTheCarIsBoundAndNoPayYieldsNoAmount) {
    AddCar();
    AddOpenWorld(0);
    // Seven steps end one short of the binding at 1 s, so the drifting flag is set but nobody
    // reads it yet.
    Drive(true, 0.875f);
    EXPECT_FALSE(open->vehicle);
    EXPECT_EQ(open->TimeCount, 0);
    EXPECT_FALSE(open->Drftshows->gameObject()->activeSelf());
    Drive(true, 1);
    EXPECT_TRUE(open->vehicle);
    Drive(false, 5);
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Shown(board->ScoreDrift), "00");
}

// Display and payment treat a fraction differently: 137.5 is shown as "138" and pays 137. The
// sideways row shows its score of 8 but pays 5, so that amount does not follow the score.
TEST_F(ChainTest, TheBoardShowsScoresRoundedAndPaysThemCut) {
    struct Case {
        const char* score;
        float m;
        const char* shown;
        int paid;
        const char* popUp;
    } cases[] = {
        {"showDriftScore", 137.5f, "138", 137, "Drift"},  {"showDriftScore", 0, "00", 0, "Drift"},
        {"showJumpScore", 12.9f, "13", 12, "Jump"},       {"showcrashScore", 5, "05", 5, "Crash"},
        {"showSideWayScore", 8, "08", 5, "SideWay"},
    };
    for (const Case& c : cases) {
        // The rows share one balance, so each is measured by its difference.
        const int before = Money();
        // The scores are called by handler name with a float argument, so renaming a method breaks
        // this call at run time, not at compile time.
        ASSERT_TRUE(engine::CallHandler(*board->gameObject(), c.score, engine::Arg::Float(c.m)));
        GameObject* popUp = e.FindPath(std::string("Board/") + c.popUp);
        EXPECT_TRUE(popUp->activeSelf()) << c.popUp;
        EXPECT_EQ(popUp->GetComponentInChildren<engine::Text>(true)->text, c.shown) << c.m;
        EXPECT_EQ(Money() - before, c.paid) << c.m;
    }
}

TEST_F(ChainTest, ALaterCrashKeepsItsPopUpUpWhileALaterJumpDoesNot) {
    board->showcrashScore(5);
    board->showJumpScore(10);
    RunFor(e, 2, kStep);
    board->showcrashScore(5);
    board->showJumpScore(20);
    EXPECT_EQ(Shown(board->ScoreJumping), "20");
    // It is now 5 s after the first pair of calls and 3 s after the second. The second crash's own
    // 5 s end at 7 s, which the last run reaches.
    RunFor(e, 3, kStep);
    EXPECT_FALSE(board->ScoreJumping->activeSelf()) << "the first jump's sequence hides it 5 s after the first";
    EXPECT_TRUE(board->ScoreCrashing->activeSelf()) << "the second crash replaced the first's sequence";
    RunFor(e, 2, kStep);
    EXPECT_FALSE(board->ScoreCrashing->activeSelf());
    // Each call pays, even when its pop-up replaces one still showing.
    EXPECT_EQ(Money(), 1000 + 5 + 10 + 5 + 20);
}

}  // namespace
