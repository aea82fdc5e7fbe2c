#pragma once
// The main menu's rewarded videos: a video that pays ScoreReward money, and open-world maps
// that open when a video has played to its end. It initialises the advertising service
// when the menu starts, which also serves the levels' fuel refills.
#include "game/fuel_ads/video_flow.h"

namespace game {

class RewardedAd : public RewardedVideoScript {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::string work;  // what the pending video is for: a map's scene name, or "Reward"
    int ScoreReward = 0;
    ObjectRef ErrorMail;
    ObjectRef ADmassage;
    ObjectRef SucsessMassage;
    ObjectRef LoaingMassage;

    void Start() override;

    void Open(std::string scene);
    void Close();
    void ShowAd();
    void Reward_Show();

    static void Describe(engine::Schema<RewardedAd>& s);

private:
    engine::GameObject* LoadingMessage() const override { return LoaingMassage.Get(); }
    void VideoRewarded() override { RewardStep(); }
    void VideoFailed() override { ShowError(); }
    TimedSequence MoneyReward();
    TimedSequence ErrorMessage();
    void RewardStep();
    void ShowError();
};

}  // namespace game
