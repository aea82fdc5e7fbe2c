#include "game/modes/racing_mode.h"

#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/modes/car_spawn.h"
#include "game/play/game_menu.h"

namespace game {

namespace {

using ObjectRef = RacingMode::ObjectRef;

engine::GameObject* Entry(const std::vector<ObjectRef>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

void Show(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The level object itself first, then its active descendants, depth first.
void CollectStarts(engine::GameObject& o, std::vector<engine::GameObject*>& out) {
    if (o.CompareTag("CarInstantiate")) out.push_back(&o);
    for (engine::GameObject* child : o.children())
        if (child->activeSelf()) CollectStarts(*child, out);
}

}  // namespace

void RacingMode::StartDrifting() {
    if (engine::GameObject* offers = engine().Find("LevelTriggers")) offers->SetActive(false);
    Show(DriftPanel, true);
    const int n = Store().ReadInt(key::DriftLevels);
    engine::GameObject* level = Entry(DriftLevels, n);
    if (!level) {
        // A number that no level of this scene has would leave the player without a car.
        engine().log().Error("this scene has no drift level " + std::to_string(n) + ": back to the menu");
        ExitToMenu();
        return;
    }
    level->SetActive(true);
    SpawnAtStart(*level);
}

void RacingMode::StartRacing() {
    if (engine::GameObject* offers = engine().Find("LevelTriggers")) offers->SetActive(false);
    Show(racepanel, true);
    if (engine::GameObject* level = Entry(Levels, Store().ReadInt(key::RacingLevel))) {
        level->SetActive(true);
        SpawnAtStart(*level);
    }
}

void RacingMode::SpawnAtStart(engine::GameObject& level) {
    std::vector<engine::GameObject*> starts;
    CollectStarts(level, starts);
    GameMenu* controller = LevelController(engine(), gm);
    for (engine::GameObject* at : starts) SpawnChosenCar(engine(), controller, *at);
    if (controller) controller->CarInstantiate();
}

void RacingMode::BackToOpenWorld() {
    if (engine::GameObject* race = Entry(Levels, Store().ReadInt(key::RacingLevel))) race->SetActive(false);
    if (engine::GameObject* drift = Entry(DriftLevels, Store().ReadInt(key::DriftLevels))) drift->SetActive(false);
    Show(DriftPanel, false);
    Show(racepanel, false);
    Show(OpenWorldPanel, true);
    Show(DestroyObj, true);
    if (Traffic) Traffic->SetValue(static_cast<float>(Store().ReadInt(key::Traffic)));
}

void RacingMode::Restart() { LoadScene("Loading"); }

void RacingMode::ExitToMenu() {
    Store().WriteText(key::Place, "Main Menu");
    LoadScene("Loading");
}

void RacingMode::Describe(engine::Schema<RacingMode>& s) {
    s.Doc("the level mode controller: drift levels and race levels");
    s.Field("gm", &RacingMode::gm, "the level controller: car templates and the car's setup");
    s.Field("DestroyObj", &RacingMode::DestroyObj, "shown when the player goes back to free driving");
    s.Field("OpenWorldPanel", &RacingMode::OpenWorldPanel, "the open world's on-screen panel");
    s.Field("Levels", &RacingMode::Levels, "the race level objects, by level number");
    s.Field("DriftLevels", &RacingMode::DriftLevels, "the drift level objects, by level number");
    s.Field("racepanel", &RacingMode::racepanel, "the race panel");
    s.Field("DriftPanel", &RacingMode::DriftPanel, "the drift level's on-screen panel");
    s.Field("StartTimeCounterShow", &RacingMode::StartTimeCounterShow, "the race countdown");
    s.State("mm", &RacingMode::mm, "race countdown left, s");
    s.State("once", &RacingMode::once, "the race start is still to be released");
    s.State("Racing", &RacingMode::Racing, "a race countdown is running");
    s.Field("Traffic", &RacingMode::Traffic, "the traffic slider of the in-level settings");
    s.Handler("StartDrifting", &RacingMode::StartDrifting);
    s.Handler("StartRacing", &RacingMode::StartRacing);
    s.Handler("BackToOpenWorld", &RacingMode::BackToOpenWorld);
    s.Handler("Restart", &RacingMode::Restart);
    s.Handler("ExitToMenu", &RacingMode::ExitToMenu);
}

}  // namespace game
