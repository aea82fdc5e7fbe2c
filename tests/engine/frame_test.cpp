// The frame's order, lookups, copies, removal and handles.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/probe.h"
#include "tests/support/test_scene.h"

using engine::Engine;
using engine::GameObject;
using testing_support::Journal;
using testing_support::Probe;

namespace {

// Journal() is reached through a free function and keeps its entries from one test to the next,
// while gtest builds a new fixture, and so a new engine, for each test. That is why SetUp empties
// the journal but has nothing to reset in the engine.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        testing_support::RegisterTestComponents(engine);
    }
    // Setting the label after AddComponent returns is early enough, because Start waits for a
    // later Frame. The journal entries then begin with this label, as in "a.Start".
    Probe* AddProbe(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        auto* p = o->AddComponent<Probe>();
        p->label = name;
        return p;
    }
    Engine engine;
};

// A sequence that records when it resumes relative to Update and LateUpdate.
class Sequencer : public engine::Component {
public:
    void Start() override { StartSequence(Run()); }
    engine::TimedSequence Run() {
        Journal().push_back("seq.begin");
        // Even a wait of zero seconds gives up the current frame: the code after it runs in the
        // next one.
        co_await engine::Wait(0.f);
        Journal().push_back("seq.resumed");
    }
};

TEST_F(FrameTest, StartsRunInSceneOrderThenUpdatesSequencesAndLateUpdates) {
    AddProbe("a");
    AddProbe("b");
    engine.CreateObject("s")->AddComponent<Sequencer>();
    engine.Frame(1 / 60.f);
    engine.Frame(1 / 60.f);
    // The first seven entries belong to the first frame and the last five to the second. The
    // sequence begins inside Start, ahead of any Update, but resumes after the Updates and before
    // the LateUpdates.
    std::vector<std::string> expected = {
        "a.Start", "b.Start", "seq.begin", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
        "a.Update", "b.Update", "seq.resumed", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(FrameTest, InactiveObjectsNeitherStartNorUpdateUntilActivated) {
    Probe* parent = AddProbe("parent");
    Probe* child = AddProbe("child", parent->gameObject());
    parent->gameObject()->SetActive(false);
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(Journal().empty());
    // The child's own switch was never touched; it is inactive only through its parent.
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    parent->gameObject()->SetActive(true);
    engine.Frame(1 / 60.f);
    // The first entry also shows that the parent starts before its child.
    EXPECT_EQ(Journal().front(), "parent.Start");
    EXPECT_TRUE(child->started());
}

TEST_F(FrameTest, LookupsSeeActiveObjectsInSceneOrder) {
    Probe* first = AddProbe("car");
    Probe* second = AddProbe("car");
    first->gameObject()->SetTag("Player");
    second->gameObject()->SetTag("Player");
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), first);
    EXPECT_EQ(engine.FindWithTag("Player"), first->gameObject());
    first->gameObject()->SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), second);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Player").size(), 1u);
    // Both objects share the name "car", so Find has to pass over the inactive first one to reach
    // the second.
    EXPECT_EQ(engine.Find("car"), second->gameObject());
    // A path finds inactive objects too, as scenarios and scene files need.
    EXPECT_EQ(engine.FindPath("car"), first->gameObject());
}

TEST_F(FrameTest, InstantiateCopiesTheHierarchyAndRepointsInnerReferences) {
    Probe* root = AddProbe("Zerar");
    Probe* wheel = AddProbe("Wheel", root->gameObject());
    Probe* outside = AddProbe("Outside");
    // One reference points inside the copied hierarchy and the next one out of it; the copy has to
    // treat them differently.
    root->target = wheel->gameObject();
    wheel->target = outside->gameObject();
    GameObject* copy = engine.Instantiate(*root->gameObject(), {1, 2, 3}, {});
    EXPECT_EQ(copy->name(), "Zerar(Clone)");
    ASSERT_EQ(copy->children().size(), 1u);
    EXPECT_EQ(copy->children()[0]->name(), "Wheel");
    // The inner reference now leads to the copied wheel, while the outer one below still leads to
    // the original object.
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), copy->children()[0]);
    EXPECT_EQ(copy->children()[0]->GetComponent<Probe>()->target.Get(), outside->gameObject());
    EXPECT_EQ(copy->position(), (engine::Vec3{1, 2, 3}));
}

TEST_F(FrameTest, RemovalIsDeferredAndEmptiesHandles) {
    Probe* p = AddProbe("doomed");
    AddProbe("child", p->gameObject());
    engine::Ref<GameObject> handle = p->gameObject();
    engine.Frame(1 / 60.f);
    engine.Destroy(p->gameObject());
    EXPECT_TRUE(handle);  // still there until the end of the frame
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine.FindPath("doomed"), nullptr);
    // The child was never destroyed by name; its OnDestroy shows that it goes with its parent.
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "child.OnDestroy"), Journal().end());
}

TEST_F(FrameTest, DelayedRemovalCountsScaledGameTime) {
    Probe* p = AddProbe("later");
    engine::Ref<GameObject> handle = p->gameObject();
    engine.SetTimeScale(0.5f);
    // At half speed one second of game time takes two real ones: after 1.9 s only 0.95 s have
    // counted, after 2.1 s it is 1.05.
    engine.Destroy(p->gameObject(), 1.f);
    testing_support::RunFor(engine, 1.9f);
    EXPECT_TRUE(handle);
    testing_support::RunFor(engine, 0.2f);
    EXPECT_FALSE(handle);
}

// A scene source with two tiny scenes, for the load rules.
class TwoScenes : public engine::SceneSource {
public:
    bool Has(const std::string& name) const override { return name == "One" || name == "Menu"; }
    bool Build(Engine& e, const std::string& name, std::string&) override {
        // The root's name carries the scene's name, so a test can tell by path which scene is
        // present.
        e.CreateObject(name + "Root")->AddComponent<Probe>()->label = name;
        return true;
    }
};

TEST_F(FrameTest, SceneLoadsKeepPersistentObjectsAndFallBackForUnknownNames) {
    engine.AddSceneSource(std::make_unique<TwoScenes>());
    engine.SetFallbackScene("Menu");
    engine.LoadSceneNow("One");
    // The object is created after "One" was loaded and would go with it but for DontDestroyOnLoad.
    // Comparing the pointer later shows that the same object survived, not a new one of that name.
    GameObject* keeper = engine.CreateObject("Music");
    engine.DontDestroyOnLoad(keeper);
    engine.LoadScene("Nowhere");
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.sceneName(), "Menu");
    EXPECT_EQ(engine.FindPath("OneRoot"), nullptr);
    EXPECT_EQ(engine.FindPath("Music"), keeper);
    EXPECT_TRUE(engine.log().Contains(
        "error: cannot load scene 'Nowhere': no scene of that name exists; going to 'Menu'"));
}

TEST_F(FrameTest, TimeScaleScalesDeltaTimeButNotRealTime) {
    engine.SetTimeScale(0.2f);
    testing_support::RunFor(engine, 1.f);
    EXPECT_NEAR(engine.time().time, 0.2, 1e-4);
    EXPECT_NEAR(engine.time().unscaledTime, 1.0, 1e-4);
}

TEST_F(FrameTest, RandomDrawsRepeatForASeedAndStayInRange) {
    // Two generators with one seed must be drawn in step, one call each per round, for their
    // values to match.
    engine::Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 5);
        EXPECT_EQ(x, b.Range(0, 5));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 5);
    }
    EXPECT_EQ(a.Range(3, 3), 3);  // an empty range gives its start
}

TEST(Platform, OnlyWebAddressesAreOpened) {
    Engine engine;
    std::vector<std::string> opened;
    // The opener is replaced by a recorder, so nothing is really opened, and the final count of
    // two shows that no refused address got as far as the opener.
    engine.urlOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // The entries fail in different ways: another scheme, nothing after the scheme, a space where
    // the host should begin, a line break further on, or a character ahead of the scheme.
    for (std::string bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http:// x.com",
                            "https://a.com/\n--flag", "-https://a.com", "ftp://a.com"})
        EXPECT_FALSE(engine.OpenURL(bad)) << bad;
    EXPECT_TRUE(engine.OpenURL("https://example.com/rate?id=1"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(engine.OpenURL("HTTP://example.com"));
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
