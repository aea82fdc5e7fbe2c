#pragma once
// The rewarded-video flow that the menu's videos and the level's fuel refills both run.
#include <functional>

#include "engine/core/component.h"
#include "engine/seq/timed_sequence.h"

namespace game {

// 1. Ask the advertising service for a rewarded video for the zone.
// 2. Show the loading message.
// 3. Wait 2 s: the flow goes on whether or not the video has come.
// 4. Ask the service to show it.
// 5. Hide the loading message.
// `rewarded` runs when the video paid out; `failed` each time it could not be fetched or
// shown. Both run on the main loop, and not at all once `owner` is gone.
engine::TimedSequence RewardedVideoFlow(engine::Component* owner, engine::Ref<engine::GameObject> loading,
                                        std::function<void()> rewarded, std::function<void()> failed);

}  // namespace game
