#pragma once
// The rewarded-video advertising service as the game uses it: initialise with the
// application key, request a video for a zone, show it. This is the seam where an ad
// network's software goes: a class that implements these three calls and reports through
// these callbacks. A service may call back from any thread and at any time after a call
// returns; AdSystem hands every callback to the main loop.
#include <functional>
#include <string>

namespace engine {

struct AdError {
    std::string zoneId;
    std::string message;
};

using AdZoneCallback = std::function<void(const std::string& zoneId)>;
using AdErrorCallback = std::function<void(const AdError& error)>;

struct AdRequestCallbacks {
    AdZoneCallback onResponse;        // a video for the zone is ready to show
    AdErrorCallback onRequestError;   // none could be fetched
};

struct AdShowCallbacks {
    AdZoneCallback onOpened;
    AdZoneCallback onClosed;
    AdZoneCallback onRewarded;  // only when the viewer earned it, at most once per shown video
    AdErrorCallback onError;    // the video could not be shown
};

class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;
    virtual void Initialize(const std::string& applicationKey) = 0;
    virtual void RequestRewardedVideo(const std::string& zoneId, AdRequestCallbacks callbacks) = 0;
    virtual void ShowAd(const std::string& zoneId, AdShowCallbacks callbacks) = 0;
    // Called on the main loop once a frame with the real time that passed.
    virtual void Advance(double /*realSeconds*/) {}
};

}  // namespace engine
