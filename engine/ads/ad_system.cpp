/*
 * Stands between scripts and the video service, so that script callbacks run on the main loop
 * whichever thread the service reports from. A request or show wraps each callback with Deferred;
 * when the service calls the wrapper, Post queues the real call together with its owner.
 * EndOfFrame advances the service, takes the queue and runs it. The queue is the state shared
 * between threads, and the mutex guards it.
 */
#include "engine/ads/ad_system.h"

namespace engine {

AdSystem::AdSystem(Engine& engine, std::unique_ptr<RewardedVideoService> service)
    : engine_(engine), service_(std::move(service)) {
    // Until UseSettings runs, requests and shows fail with this text.
    settings_.problem = "no advertising settings were given";
}

AdSystem& AdSystem::Of(Engine& engine) {
    // A system added earlier wins, so repeated calls return the same one and keep its service.
    if (auto* ads = engine.GetSystem<AdSystem>()) return *ads;
    return *engine.AddSystem(std::make_unique<AdSystem>(engine, std::make_unique<LocalVideoService>()));
}

AdSystem& AdSystem::Install(Engine& engine, const std::string& settingsFile, const std::string& videosFile) {
    AdSystem& ads = Of(engine);
    ads.UseSettings(LoadAdSettings(settingsFile));
    if (LocalVideoService* local = ads.local()) {
        std::vector<LocalVideo> videos;
        std::string error;
        // A failed load leaves the service's clips as they were, because the list is filled in a
        // local first.
        if (LoadLocalVideos(videosFile, videos, error)) local->SetVideos(std::move(videos));
        else engine.log().Error("ads: " + error);
    }
    return ads;
}

void AdSystem::UseSettings(AdSettings settings) {
    settings_ = std::move(settings);
    if (!settings_.valid) engine_.log().Error("ads: " + settings_.problem + "; no videos can be shown");
}

void AdSystem::Initialize(const std::string& applicationKey) {
    if (settings_.valid) service_->Initialize(applicationKey);
}

void AdSystem::RequestRewardedVideo(const Component& owner, const std::string& zoneId, AdRequestCallbacks callbacks) {
    Ref<Component> who(&owner);
    if (!settings_.valid) {
        // The error is queued rather than called here, so scripts get it at the end of a frame, as
        // with errors from the service.
        Post(who, [cb = std::move(callbacks.onRequestError), error = AdError{zoneId, settings_.problem}] {
            if (cb) cb(error);
        });
        return;
    }
    service_->RequestRewardedVideo(zoneId, {Deferred(who, std::move(callbacks.onResponse)),
                                            Deferred(who, std::move(callbacks.onRequestError))});
}

void AdSystem::ShowAd(const Component& owner, const std::string& zoneId, AdShowCallbacks callbacks) {
    Ref<Component> who(&owner);
    if (!settings_.valid) {
        Post(who, [cb = std::move(callbacks.onError), error = AdError{zoneId, settings_.problem}] {
            if (cb) cb(error);
        });
        return;
    }
    service_->ShowAd(zoneId, {Deferred(who, std::move(callbacks.onOpened)), Deferred(who, std::move(callbacks.onClosed)),
                              Deferred(who, std::move(callbacks.onRewarded)), Deferred(who, std::move(callbacks.onError))});
}

AdZoneCallback AdSystem::Deferred(Ref<Component> owner, AdZoneCallback callback) {
    // An empty callback stays empty, so the service's own check skips it and nothing is queued.
    if (!callback) return {};
    // The zone is copied into the queued call, since the reference may not outlive the service's
    // call.
    return [this, owner, callback](const std::string& zoneId) { Post(owner, [callback, zoneId] { callback(zoneId); }); };
}

AdErrorCallback AdSystem::Deferred(Ref<Component> owner, AdErrorCallback callback) {
    if (!callback) return {};
    return [this, owner, callback](const AdError& error) { Post(owner, [callback, error] { callback(error); }); };
}

void AdSystem::Post(Ref<Component> owner, std::function<void()> call) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({owner, std::move(call)});
}

size_t AdSystem::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void AdSystem::EndOfFrame(Engine& engine) {
    // Advancing comes before the swap, so a clip that ends in this frame has its callbacks run in
    // this frame. The mutex must be free here, because those callbacks lock it in Post.
    service_->Advance(engine.time().unscaledDeltaTime);
    std::vector<Pending> due;
    {
        // The lock covers the swap alone: a callback that makes a new request may reach Post,
        // which locks the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        due.swap(queue_);
    }
    // Callbacks posted while these run (a new request from a callback) wait for the next frame.
    for (Pending& p : due) {
        Component* owner = p.owner.Get();
        // The owner is looked up just before each call, so if one callback destroys it, its later
        // ones are dropped.
        if (owner && !owner->gameObject()->isBeingDestroyed()) p.call();
    }
}

}  // namespace engine
