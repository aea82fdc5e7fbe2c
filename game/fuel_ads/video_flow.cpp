#include "game/fuel_ads/video_flow.h"

#include "engine/ads/ad_system.h"

namespace game {

TimedSequence RewardedVideoScript::RewardedVideoFlow() {
    RequestVideo();
    SetShown(LoadingMessage(), true);
    co_await Wait(2.f);
    AskToShow();
    SetShown(LoadingMessage(), false);
}

void RewardedVideoScript::RequestVideo() {
    engine::AdSystem& ads = engine::AdSystem::Of(engine());
    engine::AdRequestCallbacks callbacks;
    callbacks.onResponse = [](const std::string&) {};
    callbacks.onRequestError = [this](const engine::AdError&) { VideoFailed(); };
    ads.RequestRewardedVideo(*this, ads.settings().zoneId, std::move(callbacks));
}

void RewardedVideoScript::AskToShow() {
    engine::AdSystem& ads = engine::AdSystem::Of(engine());
    engine::AdShowCallbacks callbacks;
    callbacks.onOpened = [](const std::string&) {};
    callbacks.onClosed = [](const std::string&) {};
    callbacks.onRewarded = [this](const std::string&) { VideoRewarded(); };
    callbacks.onError = [this](const engine::AdError&) { VideoFailed(); };
    ads.ShowAd(*this, ads.settings().zoneId, std::move(callbacks));
}

}  // namespace game
