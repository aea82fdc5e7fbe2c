#pragma once
// The loading screen every ordinary scene change passes through: shows a tip and a background,
// then loads the scene that "Place" names.
#include "engine/ui/image.h"
#include "game/core/script.h"

namespace game {

class Loading : public Script {
public:
    std::vector<engine::Ref<engine::GameObject>> help;  // tip objects, inactive in the scene
    std::vector<std::string> BackGrounds;              // background pictures
    engine::Ref<engine::Image> Background;             // where the background is shown

    void Start() override;
    TimedSequence GoToScene();
    static void Describe(engine::Schema<Loading>& s);
};

}  // namespace game
