#pragma once
// The built-in rewarded-video service: it plays the game's own promotional clips instead of
// fetching adverts. A request readies a clip for its zone; showing plays it for kLength
// seconds of real time. The viewer may close it once kClosableAfter seconds have passed,
// without reward; a clip that plays to its end rewards once and closes. The window draws the
// playing clip; headless, it simply runs its time.
//
// A scenario (or a test) can decide how the next request or show ends, as a viewer or a
// network would.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/rewarded_video_service.h"
#include "engine/core/math.h"

namespace engine {

// What one clip promotes: a title and a line of text over a picture, and the paint of the
// car that drives through it.
struct LocalVideo {
    std::string title;
    std::string line;
    std::string picture;
    Color paint{0.9f, 0.3f, 0.1f, 1};
};

// Reads {"videos": [{"title", "line", "picture", "paint": [r, g, b]}...]}; false with a
// message naming the file and the entry.
bool LoadLocalVideos(const std::string& path, std::vector<LocalVideo>& out, std::string& error);

enum class AdOutcome { Rewarded, Closed, Error, RequestError };
// "rewarded", "closed", "error", "request-error".
bool ParseAdOutcome(const std::string& word, AdOutcome& out);

class LocalVideoService : public RewardedVideoService {
public:
    static constexpr double kLength = 10;
    static constexpr double kClosableAfter = 5;

    struct Playing {
        std::string zoneId;
        LocalVideo video;
        double elapsed = 0;  // real seconds
        bool closeAtClosable = false;  // the scripted viewer closes it as soon as it may
        AdShowCallbacks callbacks;
    };

    void SetVideos(std::vector<LocalVideo> videos) { videos_ = std::move(videos); }
    // The next request (RequestError) or show (the others) ends that way; once.
    void SetNextOutcome(AdOutcome outcome);

    void Initialize(const std::string& applicationKey) override;
    void RequestRewardedVideo(const std::string& zoneId, AdRequestCallbacks callbacks) override;
    void ShowAd(const std::string& zoneId, AdShowCallbacks callbacks) override;
    void Advance(double realSeconds) override;

    bool initialised() const { return initialised_; }
    const Playing* playing() const { return playing_ ? &*playing_ : nullptr; }
    bool CanClose() const { return playing_ && playing_->elapsed >= kClosableAfter; }
    // The viewer's close button: ends the clip without reward once it may be closed.
    void Close();

private:
    void End(bool rewarded);

    std::vector<LocalVideo> videos_;
    size_t nextVideo_ = 0;
    bool initialised_ = false;
    std::set<std::string> ready_;  // zones with a clip requested and not yet shown
    std::optional<AdOutcome> nextRequest_, nextShow_;
    std::optional<Playing> playing_;
};

}  // namespace engine
