#include "game/fuel_ads/rewarded_ad.h"

#include "engine/ads/ad_system.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/menus/main_menu.h"

namespace game {

void RewardedAd::Start() {
    engine::AdSystem& ads = engine::AdSystem::Of(engine());
    ads.Initialize(ads.settings().applicationKey);
}

void RewardedAd::Open(std::string scene) {
    work = std::move(scene);
    SetShown(ADmassage, true);
}

void RewardedAd::Close() { SetShown(ADmassage, false); }

void RewardedAd::ShowAd() {
    SetShown(ADmassage, false);
    StartSequence(RewardedVideoFlow());
}

void RewardedAd::Reward_Show() {
    work = "Reward";
    ShowAd();
}

// Acts on `work` as it is when the reward arrives.
void RewardedAd::RewardStep() {
    if (work == "Reward") {
        StartSequence(MoneyReward());
        return;
    }
    if (auto* menu = engine().FindObjectOfType<MainMenu>()) menu->OpenWorldLevel(work);
}

TimedSequence RewardedAd::MoneyReward() {
    SetShown(SucsessMassage, true);
    Store().WriteInt(key::Money, Store().ReadInt(key::Money) + ScoreReward);
    co_await Wait(2.f);
    SetShown(SucsessMassage, false);
}

void RewardedAd::ShowError() {
    SetShown(ErrorMail, true);
    StartSequence(ErrorMessage());
}

TimedSequence RewardedAd::ErrorMessage() {
    co_await Wait(3.f);
    SetShown(ErrorMail, false);
}

void RewardedAd::Describe(engine::Schema<RewardedAd>& s) {
    s.Doc("the main menu's rewarded videos: money for a video, and open-world maps behind a video");
    s.State("work", &RewardedAd::work, "what the pending video is for: a map's scene name, or \"Reward\"");
    s.Field("ScoreReward", &RewardedAd::ScoreReward, "money paid for one rewarded video");
    s.Field("ErrorMail", &RewardedAd::ErrorMail, "message that no video was available");
    s.Field("ADmassage", &RewardedAd::ADmassage, "the prompt that offers a video before an open-world map opens");
    s.Field("SucsessMassage", &RewardedAd::SucsessMassage, "message that the money was paid");
    s.Field("LoaingMassage", &RewardedAd::LoaingMassage, "loading message, shown while a video is being fetched");
    s.Handler("Open", &RewardedAd::Open);
    s.Handler("Close", &RewardedAd::Close);
    s.Handler("ShowAd", &RewardedAd::ShowAd);
    s.Handler("Reward_Show", &RewardedAd::Reward_Show);
}

}  // namespace game
