/*
 * Starts free driving: raises the panel, spawns the chosen car at a randomly drawn point, has the
 * level controller set that car up and then starts the wait for `vehicle`. The spawn has to come
 * before the setup, because the setup looks for a player car that is already in the scene. A drift
 * chain that closes goes straight to the score board.
 */
#include "game/modes/openworld_mode.h"

#include "game/modes/car_spawn.h"
#include "game/play/game_menu.h"

namespace game {

void OpenworldMode::StartOpen() {
    if (OpenWorldPanel) OpenWorldPanel->SetActive(true);
    instantiateOpen();
    if (GameMenu* controller = LevelController(engine(), gm)) controller->CarInstantiate();
    StartSequence(WaitForVehicle(&vehicle));
}

void OpenworldMode::instantiateOpen() {
    if (PosS.empty()) {
        engine().log().Error("the open world has no spawn points: nothing spawned");
        return;
    }
    // The return above leaves at least one point, so the range is not empty; four points give the
    // bounds 0 and 4.
    const int pick = Random().Range(0, static_cast<int>(PosS.size()));
    if (const engine::GameObject* at = PosS[static_cast<size_t>(pick)].Get()) SpawnChosenCar(engine(), LevelController(engine(), gm), *at);
}

void OpenworldMode::CloseChain() {
    if (m) m->showDriftScore(ChainAmount());
}

void OpenworldMode::Describe(engine::Schema<OpenworldMode>& s) {
    s.Doc("free driving: the car at a random spawn point, drift chains paid at once");
    DescribeChain(s);
    s.Field("OpenWorldPanel", &OpenworldMode::OpenWorldPanel, "the open world's on-screen panel");
    s.Field("m", &OpenworldMode::m, "the score board that pays and shows each drift chain");
    s.Field("gm", &OpenworldMode::gm, "the level controller: car templates and the car's setup");
    s.Field("PosS", &OpenworldMode::PosS, "spawn points; the car starts at one drawn at random");
    s.Handler("StartOpen", &OpenworldMode::StartOpen);
    s.Handler("instantiateOpen", &OpenworldMode::instantiateOpen);
}

}  // namespace game
