// The advertising platform: the deployment settings, callbacks handed to the main loop, and
// the built-in video service's rules (reward only at the end, once; closing after 5 s).
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/ads/ad_system.h"
#include "tests/support/test_scene.h"

namespace {

using engine::AdOutcome;
using engine::AdSystem;

// Seventy lowercase letters, the shape
// TheKeyIsSeventyLowercaseLettersAndTheZoneTwentyFourHexDigits demands of an application key.
const std::string kKey(70, 'k');
const std::string kZone = "0123456789abcdef01234567";

// Each test gets its own engine, ad system and owner. The callbacks append to `heard` in the order
// they are delivered, so one comparison of the whole vector checks what came, how often and in
// which order. `engine` has to stay the first member, because `ads` and `owner` are initialised
// from it.
struct AdTest : ::testing::Test {
    engine::Engine engine;
    AdSystem& ads = AdSystem::Of(engine);
    engine::Component* owner = engine.CreateObject("owner")->AddComponent<engine::Component>();
    std::vector<std::string> heard;  // every callback, in order

    void SetUp() override {
        // The settings are filled in by hand, so no file is read here. Tests that need other
        // settings build a second engine.
        ads.UseSettings({kKey, kZone, true, ""});
        ads.local()->SetVideos({{"CITY", "a line", "loading_city"}});
        ads.Initialize(kKey);
    }
    // Only queues the request. The test has to run frames before `heard` changes, and a failure is
    // recorded with its message so that the reason can be compared too.
    void Request() {
        ads.RequestRewardedVideo(*owner, kZone,
                                 {[this](const std::string&) { heard.push_back("response"); },
                                  [this](const engine::AdError& e) { heard.push_back("request error: " + e.message); }});
    }
    void ShowAd() {
        ads.ShowAd(*owner, kZone,
                   {[this](const std::string&) { heard.push_back("opened"); },
                    [this](const std::string&) { heard.push_back("closed"); },
                    [this](const std::string&) { heard.push_back("rewarded"); },
                    [this](const engine::AdError& e) { heard.push_back("error: " + e.message); }});
    }
    void Run(float seconds) { testing_support::RunFor(engine, seconds); }
};

TEST_F(AdTest, CallbacksArriveAtTheEndOfAFrameNeverInsideTheCall) {
    Request();
    EXPECT_TRUE(heard.empty());
    // The response already exists but waits in the queue; the one frame below delivers it.
    EXPECT_EQ(ads.pending(), 1u);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(heard, std::vector<std::string>{"response"});
}

TEST_F(AdTest, AVideoPlayedToItsEndRewardsOnceThenCloses) {
    Request();
    Run(0.1f);
    ShowAd();
    // The video is still running 9.5 s after the show and is over at 10.5 s, so these two checks
    // bracket its length. Changing the length of the built-in video means changing both runs.
    Run(9.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"response", "opened"}));
    ASSERT_NE(ads.local()->playing(), nullptr);
    EXPECT_EQ(ads.local()->playing()->video.title, "CITY");
    Run(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"response", "opened", "rewarded", "closed"}));
    // Longer than a whole video, so a second reward or a late close would show up as a fifth
    // entry.
    Run(15);
    EXPECT_EQ(heard.size(), 4u) << "one video, one reward";
    ShowAd();
    Run(0.1f);
    EXPECT_EQ(heard.back(), "error: no video has been fetched for this zone") << "a fetched video plays once";
}

TEST_F(AdTest, TheViewerMayCloseOnlyAfterFiveSecondsAndGetsNothing) {
    Request();
    // No frame runs between request and show: the video counts as fetched before its response has
    // been delivered.
    ShowAd();
    Run(4.5f);
    // At 4.5 s the call has no effect and the video is still playing at 4.6 s. The next half
    // second brings it to 5.1 s, just past the limit, where the same call ends it.
    ads.local()->Close();
    Run(0.1f);
    EXPECT_NE(ads.local()->playing(), nullptr) << "too early to close";
    Run(0.5f);
    EXPECT_TRUE(ads.local()->CanClose());
    ads.local()->Close();
    // Runs past the point where the video would have ended by itself, so a reward that closing
    // failed to cancel would be heard.
    Run(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"response", "opened", "closed"}));
}

TEST_F(AdTest, ScriptedOutcomesEndTheNextRequestOrShowOnce) {
    // An outcome to force and everything that must be heard for one request followed by one show.
    // A failed request leaves nothing to play, so its show fails as well and two errors are
    // expected.
    struct Case {
        AdOutcome outcome;
        std::vector<std::string> heard;
    } cases[] = {
        {AdOutcome::Rewarded, {"response", "opened", "rewarded", "closed"}},
        {AdOutcome::Closed, {"response", "opened", "closed"}},
        {AdOutcome::Error, {"response", "error: the video could not be played"}},
        {AdOutcome::RequestError,
         {"request error: no video is available right now", "error: no video has been fetched for this zone"}},
    };
    // The cases share one fixture, so `heard` is cleared each time and the 11 s run lets the
    // default-length video finish before the next case starts.
    for (auto& c : cases) {
        heard.clear();
        ads.local()->SetNextOutcome(c.outcome);
        Request();
        Run(2);
        ShowAd();
        Run(11);
        EXPECT_EQ(heard, c.heard) << int(c.outcome);
    }
    // No outcome is set this time. The last scripted one was a request error, so a normal run here
    // proves that it was used up.
    heard.clear();
    Request();
    ShowAd();
    Run(11);
    EXPECT_EQ(heard, (std::vector<std::string>{"response", "opened", "rewarded", "closed"})) << "back to the default";
}

TEST_F(AdTest, CallbacksOfARemovedOwnerAreDropped) {
    Request();
    // The response is still queued when its owner goes. It has to be dropped rather than called,
    // and also taken off the queue, or `pending` would stay at 1.
    engine.Destroy(owner->gameObject());
    engine.Frame(1 / 60.f);
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ads.pending(), 0u);
}

TEST_F(AdTest, WithoutValidSettingsEveryRequestAndShowFailsWithTheReason) {
    engine::Engine other;
    AdSystem& bare = AdSystem::Of(other);
    // Loading a file that does not exist still returns settings, and these carry the reason. That
    // reason has to reach the callbacks below.
    bare.UseSettings(engine::LoadAdSettings("/nonexistent/ads.json"));
    bare.Initialize("");
    auto* who = other.CreateObject("o")->AddComponent<engine::Component>();
    std::vector<std::string> errors;
    // The success callbacks are left empty because only the error ones are expected to run.
    bare.RequestRewardedVideo(*who, "", {{}, [&](const engine::AdError& e) { errors.push_back(e.message); }});
    bare.ShowAd(*who, "", {{}, {}, {}, [&](const engine::AdError& e) { errors.push_back(e.message); }});
    other.Frame(1 / 60.f);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no advertising settings file"), std::string::npos) << errors[0];
    int logged = 0;
    // Each matching line adds 1. Two calls failed above, but the log may mention it only once.
    for (auto& line : other.log().lines()) logged += line.find("ads:") != std::string::npos;
    EXPECT_EQ(logged, 1) << "reported once";
}

TEST_F(AdTest, TheServiceRefusesRequestsBeforeAValidInitialisation) {
    engine::Engine other;
    AdSystem& fresh = AdSystem::Of(other);
    fresh.UseSettings({kKey, kZone, true, ""});
    fresh.local()->SetVideos({{"CITY", "a line", "loading_city"}});
    // The right length but in capitals. The settings themselves are valid, so the refusal must
    // come from the key handed to Initialize.
    fresh.Initialize(std::string(70, 'K'));
    auto* who = other.CreateObject("o")->AddComponent<engine::Component>();
    std::string error;
    fresh.RequestRewardedVideo(*who, kZone, {{}, [&](const engine::AdError& e) { error = e.zoneId + ": " + e.message; }});
    other.Frame(1 / 60.f);
    EXPECT_EQ(error, kZone + ": the advertising service has not been initialised with a valid application key");
}

// A network's software that answers from a thread of its own.
class ThreadedService : public engine::RewardedVideoService {
public:
    void Initialize(const std::string&) override {}
    void RequestRewardedVideo(const std::string& zoneId, engine::AdRequestCallbacks callbacks) override {
        // Joining at once means the callback has already run on the other thread when this call
        // returns. The test therefore needs no waiting and gives the same result each time.
        std::thread([zoneId, callbacks] { callbacks.onResponse(zoneId); }).join();
    }
    void ShowAd(const std::string& zoneId, engine::AdShowCallbacks callbacks) override {
        std::thread([zoneId, callbacks] {
            callbacks.onOpened(zoneId);
            callbacks.onRewarded(zoneId);
            callbacks.onClosed(zoneId);
        }).join();
    }
};

TEST(AdSystemSeam, ANetworkCallingBackFromItsOwnThreadIsHeardOnTheMainLoop) {
    engine::Engine engine;
    AdSystem& ads = *engine.AddSystem(std::make_unique<AdSystem>(engine, std::make_unique<ThreadedService>()));
    ads.UseSettings({kKey, kZone, true, ""});
    auto* owner = engine.CreateObject("o")->AddComponent<engine::Component>();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> heard;
    // Makes a callback that checks its thread and records its name. `what` is captured by value
    // because the parameter is gone once `note` returns; the other captures are locals that
    // outlive the frame below.
    auto note = [&](const char* what) {
        return [&, what](const std::string&) {
            EXPECT_EQ(std::this_thread::get_id(), main) << what;
            heard.push_back(what);
        };
    };
    ads.RequestRewardedVideo(*owner, kZone, {note("response"), {}});
    // The callbacks are listed as opened, closed, rewarded, error, while the service calls
    // rewarded before closed. The expected vector follows the order of the calls.
    ads.ShowAd(*owner, kZone, {note("opened"), note("closed"), note("rewarded"), {}});
    EXPECT_TRUE(heard.empty());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(heard, (std::vector<std::string>{"response", "opened", "rewarded", "closed"}));
}

TEST(AdSettingsTest, TheKeyIsSeventyLowercaseLettersAndTheZoneTwentyFourHexDigits) {
    testing_support::TempDir dir;
    // Kept without braces so that one case can close the object properly and another can leave it
    // open as broken JSON.
    const std::string good = "\"applicationKey\": \"" + kKey + "\", \"zoneId\": \"" + kZone + "\"";
    // A settings text, whether it is accepted, and a fragment the reported problem must contain.
    // The bad keys are one letter short, or 70 long with a capital at the end; the bad zones use
    // capitals, contain a `g`, or are absent.
    struct Case {
        std::string text;
        bool valid;
        const char* problem;
    } cases[] = {
        {"{" + good + "}", true, ""},
        {"{\"applicationKey\": \"" + std::string(69, 'k') + "\", \"zoneId\": \"" + kZone + "\"}", false, "70 lowercase"},
        {"{\"applicationKey\": \"" + std::string(69, 'k') + "K\", \"zoneId\": \"" + kZone + "\"}", false, "70 lowercase"},
        {"{\"applicationKey\": \"" + kKey + "\", \"zoneId\": \"0123456789ABCDEF01234567\"}", false, "hexadecimal"},
        {"{\"applicationKey\": \"" + kKey + "\", \"zoneId\": \"0123456789abcdeg01234567\"}", false, "hexadecimal"},
        {"{\"applicationKey\": \"" + kKey + "\"}", false, "hexadecimal"},
        {"{" + good, false, "line"},
        {"[]", false, "must be an object"},
    };
    for (auto& c : cases) {
        std::string path = dir.File("ads.json");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before it is loaded. Each case overwrites the previous one.
        std::ofstream(path) << c.text;
        engine::AdSettings s = engine::LoadAdSettings(path);
        EXPECT_EQ(s.valid, c.valid) << c.text;
        EXPECT_NE(s.problem.find(c.problem), std::string::npos) << s.problem;
        if (c.valid) {
            EXPECT_EQ(s.zoneId, kZone);
        }
    }
}

TEST(AdSettingsTest, TheShippedSettingsAndClipsAreSound) {
    EXPECT_TRUE(engine::LoadAdSettings(std::string(DRIFT_ASSETS_DIR) + "/ads/settings.json").valid);
    std::vector<engine::LocalVideo> videos;
    std::string error;
    EXPECT_TRUE(engine::LoadLocalVideos(std::string(DRIFT_ASSETS_DIR) + "/ads/local_videos.json", videos, error)) << error;
    // Loading alone would also succeed with a single clip, so the number is checked separately.
    EXPECT_GE(videos.size(), 2u);
}

}  // namespace
