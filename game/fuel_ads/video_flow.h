#pragma once
// The rewarded-video flow that the menu's videos and the level's fuel refills both run, as
// the base of their scripts.
#include "game/core/script.h"

namespace game {

class RewardedVideoScript : public Script {
protected:
    // 1. Ask the advertising service for a rewarded video for the zone.
    // 2. Show the loading message.
    // 3. Wait 2 s: the flow goes on whether or not the video has come.
    // 4. Ask the service to show it.
    // 5. Hide the loading message.
    // VideoRewarded runs when the video paid out; VideoFailed each time it could not be
    // fetched or shown. Both on the main loop, and not at all once this script is gone.
    TimedSequence RewardedVideoFlow();

    virtual engine::GameObject* LoadingMessage() const = 0;
    virtual void VideoRewarded() = 0;
    virtual void VideoFailed() = 0;

private:
    void RequestVideo();
    void AskToShow();
};

}  // namespace game
