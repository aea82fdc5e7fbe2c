#pragma once
// The engine's advertising platform: one rewarded-video service, the deployment's settings,
// and the hand-over of every callback to the main loop. Callbacks wait in a queue (filled
// from any thread) and run at the end of a frame, before removals and scene loads, so a
// callback may load a scene. A callback whose owner component is gone by then is dropped.
//
// Without valid settings every request and show fails with an error that says why; the
// problem is written to the log once, when the settings are read.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ads/ad_settings.h"
#include "engine/ads/local_video_service.h"
#include "engine/ads/rewarded_video_service.h"
#include "engine/core/engine.h"

namespace engine {

class AdSystem : public EngineSystem {
public:
    AdSystem(Engine& engine, std::unique_ptr<RewardedVideoService> service);

    // The engine's ad system; an engine set up without one (a test's) gets the built-in
    // service with no settings.
    static AdSystem& Of(Engine& engine);
    // Reads the deployment's settings into the engine's ad system: the one added before
    // (a network's service), else the built-in one, which also gets its clips.
    static AdSystem& Install(Engine& engine, const std::string& settingsFile, const std::string& videosFile);

    void UseSettings(AdSettings settings);
    const AdSettings& settings() const { return settings_; }
    RewardedVideoService& service() { return *service_; }
    // The built-in service, when that is the one in use.
    LocalVideoService* local() { return dynamic_cast<LocalVideoService*>(service_.get()); }

    // ---- what scripts call; `owner` is the component the callbacks belong to
    void Initialize(const std::string& applicationKey);
    void RequestRewardedVideo(const Component& owner, const std::string& zoneId, AdRequestCallbacks callbacks);
    void ShowAd(const Component& owner, const std::string& zoneId, AdShowCallbacks callbacks);

    void EndOfFrame(Engine& engine) override;
    // Callbacks waiting for the main loop.
    size_t pending() const;

private:
    struct Pending {
        Ref<Component> owner;
        std::function<void()> call;
    };
    AdZoneCallback Deferred(Ref<Component> owner, AdZoneCallback callback);
    AdErrorCallback Deferred(Ref<Component> owner, AdErrorCallback callback);
    void Post(Ref<Component> owner, std::function<void()> call);

    Engine& engine_;
    std::unique_ptr<RewardedVideoService> service_;
    AdSettings settings_;
    mutable std::mutex mutex_;
    std::vector<Pending> queue_;
};

}  // namespace engine
