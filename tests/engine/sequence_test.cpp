// Timed sequences: waits in scaled game time, child sequences, stopping, and their end with the
// owner or the scene.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/test_scene.h"

namespace {

using engine::TimedSequence;
using engine::Wait;

// The sequences of this component record how far they got in marks and text, which the tests read
// afterwards. Begin and BeginNested return the handle needed to stop a sequence early.
class Stepper : public engine::Component {
public:
    std::vector<double> marks;  // game time of every step
    std::string text;           // a destructible local in the frame must survive waits

    // Three steps half a second apart leave marks near 0.5, 1.0 and 1.5 in game time.
    engine::SequenceHandle Begin() { return StartSequence(Steps(3, 0.5f)); }
    // The parameters are taken by value because the coroutine frame keeps its own copies; a
    // reference could dangle once the caller has returned and the sequence is still waiting.
    TimedSequence Steps(int count, float gap) {
        std::string local = "step";
        for (int i = 0; i < count; ++i) {
            co_await Wait(gap);
            marks.push_back(engine().time().time);
            text += local;
        }
    }
    TimedSequence Outer() {
        co_await Steps(2, 1.f);
        // No game time is negative, so -1 shows exactly where the parent resumed: after the
        // child's marks at 1 and 2 and before its own at 3.
        marks.push_back(-1);
        co_await Wait(1.f);
        marks.push_back(engine().time().time);
    }
    engine::SequenceHandle BeginNested() { return StartSequence(Outer()); }
};

struct SequenceTest : ::testing::Test {
    engine::Engine engine;
    // Members are initialised in declaration order, so engine must stay declared above this line,
    // which already uses it. The pointer does not own the component.
    Stepper* stepper = engine.CreateObject("s")->AddComponent<Stepper>();
};

TEST_F(SequenceTest, WaitsCountScaledGameTime) {
    for (float scale : {1.f, 0.5f, 0.2f}) {
        // Each scale gets an engine of its own so that game time starts from zero; the fixture's
        // engine is not used here.
        engine::Engine e;
        auto* s = e.CreateObject("s")->AddComponent<Stepper>();
        e.SetTimeScale(scale);
        s->Begin();
        // At scale 0.5 the third step is due after 1.5 / 0.5 = 3 seconds of running. 2.95 seconds
        // give 1.475 of game time and two marks; the further 0.1 gives 1.525 and the third.
        testing_support::RunFor(e, 1.5f / scale - 0.05f);
        EXPECT_EQ(s->marks.size(), 2u) << "scale " << scale;
        testing_support::RunFor(e, 0.1f);
        ASSERT_EQ(s->marks.size(), 3u) << "scale " << scale;
        EXPECT_NEAR(s->marks[2], 1.5, 1.0 / 60);
        EXPECT_EQ(s->text, "stepstepstep");
    }
}

TEST_F(SequenceTest, ChildSequencesRunToTheirEndBeforeTheParentGoesOn) {
    stepper->BeginNested();
    testing_support::RunFor(engine, 3.1f);
    ASSERT_EQ(stepper->marks.size(), 4u);
    EXPECT_NEAR(stepper->marks[0], 1.0, 0.02);
    EXPECT_NEAR(stepper->marks[1], 2.0, 0.02);
    EXPECT_EQ(stepper->marks[2], -1);
    EXPECT_NEAR(stepper->marks[3], 3.0, 0.02);
}

TEST_F(SequenceTest, StoppedByHandleOrByTheOwnersRemoval) {
    engine::SequenceHandle h = stepper->Begin();
    // The first step at 0.5 has passed and the second at 1.0 has not, so exactly one mark may
    // remain after the stop.
    testing_support::RunFor(engine, 0.6f);
    engine.sequences().Stop(h);
    testing_support::RunFor(engine, 2.f);
    EXPECT_EQ(stepper->marks.size(), 1u);

    stepper->BeginNested();
    testing_support::RunFor(engine, 1.2f);  // inside the child sequence
    // The parent is waiting on its child here, so both have to end with the object. The stepper
    // pointer must not be used from this line on.
    engine.Destroy(stepper->gameObject());
    testing_support::RunFor(engine, 0.1f);
    EXPECT_EQ(engine.sequences().RunningCount(), 0u);
    testing_support::RunFor(engine, 3.f);  // nothing resumes into the removed component
}

class SceneA : public engine::SceneSource {
public:
    // Every name is accepted, so this one source builds both "A" and "B".
    bool Has(const std::string&) const override { return true; }
    bool Build(engine::Engine& e, const std::string&, std::string&) override {
        e.CreateObject("s")->AddComponent<Stepper>()->Begin();
        return true;
    }
};

TEST_F(SequenceTest, SceneLoadsEndTheScenesSequences) {
    engine.AddSceneSource(std::make_unique<SceneA>());
    engine.LoadSceneNow("A");
    EXPECT_EQ(engine.sequences().RunningCount(), 1u);
    engine.LoadSceneNow("B");
    // Had A's sequence outlived the load, the count would be 2.
    EXPECT_EQ(engine.sequences().RunningCount(), 1u);  // only B's own
    // Two seconds are more than the 1.5 that B's three steps take, so its sequence ends by itself.
    testing_support::RunFor(engine, 2.f);
    EXPECT_EQ(engine.sequences().RunningCount(), 0u);
}

}  // namespace
