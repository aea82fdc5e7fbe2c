#include "game/fuel_ads/video_flow.h"

#include "engine/ads/ad_system.h"

namespace game {

namespace {

void RequestVideo(engine::Component& owner, std::function<void()> failed) {
    engine::AdSystem& ads = engine::AdSystem::Of(owner.engine());
    engine::AdRequestCallbacks callbacks;
    callbacks.onResponse = [](const std::string&) {};
    callbacks.onRequestError = [failed](const engine::AdError&) { failed(); };
    ads.RequestRewardedVideo(owner, ads.settings().zoneId, std::move(callbacks));
}

void AskToShow(engine::Component& owner, std::function<void()> rewarded, std::function<void()> failed) {
    engine::AdSystem& ads = engine::AdSystem::Of(owner.engine());
    engine::AdShowCallbacks callbacks;
    callbacks.onOpened = [](const std::string&) {};
    callbacks.onClosed = [](const std::string&) {};
    callbacks.onRewarded = [rewarded](const std::string&) { rewarded(); };
    callbacks.onError = [failed](const engine::AdError&) { failed(); };
    ads.ShowAd(owner, ads.settings().zoneId, std::move(callbacks));
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

engine::TimedSequence RewardedVideoFlow(engine::Component* owner, engine::Ref<engine::GameObject> loading,
                                        std::function<void()> rewarded, std::function<void()> failed) {
    RequestVideo(*owner, failed);
    Show(loading, true);
    co_await engine::Wait(2.f);
    AskToShow(*owner, rewarded, failed);
    Show(loading, false);
}

}  // namespace game
