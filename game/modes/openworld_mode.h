#pragma once
// Free driving in a driving scene: the car at a random spawn point, drift chains paid at once
// through the score board.
#include "game/scoring/drift_chain.h"
#include "game/scoring/show_score.h"

namespace game {

class GameMenu;

class OpenworldMode : public DriftChain {
public:
    engine::Ref<engine::GameObject> OpenWorldPanel;
    engine::Ref<ShowScore> m;  // the score board that pays each chain
    engine::Ref<GameMenu> gm;
    std::vector<engine::Ref<engine::GameObject>> PosS;  // spawn points

    void StartOpen();
    void instantiateOpen();

    static void Describe(engine::Schema<OpenworldMode>& s);

protected:
    void CloseChain() override;
};

}  // namespace game
