/*
 * Runs the drift and race levels that lie inside one driving scene. A start reads a level number
 * from the store, activates that level's object, spawns the chosen car at its tagged start points
 * and has the level controller set it up; a number without a level leads to the main menu instead.
 * A race also arms a countdown, which Update runs down frame by frame before it hands control to
 * the cars. The way back to free driving reads the stored numbers again to find the level to hide.
 */
#include "game/modes/racing_mode.h"

#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/car_tags.h"
#include "game/core/keys.h"
#include "game/core/number_pattern.h"
#include "game/core/progress_store.h"
#include "game/modes/car_spawn.h"
#include "game/play/game_menu.h"

namespace game {

namespace {

using ObjectRef = RacingMode::ObjectRef;

// Gives null for a negative number, for one past the end and for an entry without an object, so
// callers need a single check. The sign is tested before the cast, since -1 as a size_t would be a
// huge index.
engine::GameObject* Entry(const std::vector<ObjectRef>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

void Show(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The level object itself first, then its active descendants, depth first.
void CollectStarts(engine::GameObject& o, std::vector<engine::GameObject*>& out) {
    // The level object is tested whatever its own active state. The filter applies to children, so
    // an inactive branch hides the start points below it as well.
    if (o.CompareTag(kCarStartTag)) out.push_back(&o);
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
    const int n = Store().ReadInt(key::RacingLevel);
    engine::GameObject* level = Entry(Levels, n);
    if (!level) {
        // As for a drift level: a number this scene lacks would leave the player without a car.
        engine().log().Error("this scene has no race level " + std::to_string(n) + ": back to the menu");
        ExitToMenu();
        return;
    }
    // Update does nothing until this is set. It is set only after the level was found, so the way
    // out to the menu never starts a countdown.
    Racing = true;
    Show(racepanel, true);
    level->SetActive(true);
    SpawnAtStart(*level);
    // The copy is taken before the slider moves, so it holds the traffic setting the race began
    // with.
    Store().WriteInt(key::Trafficrace, Store().ReadInt(key::Traffic));
    if (engine::Slider* traffic = TrafficSlider()) traffic->SetValue(0);
}

// Counted per frame, not waited for, so the countdown follows the time scale; the cars go on
// the frame after the one in which it passed zero.
void RacingMode::Update() {
    if (!Racing) return;
    // Zero still counts as running. From 3 with frames of 0.5 s, the sixth call leaves 0 and the
    // seventh leaves -0.5; the eighth frame then falls through to the release.
    if (mm >= 0) {
        TimeCounter();
        return;
    }
    if (!once) return;
    // The two kinds of car are released differently: vehicle controllers get their control flag,
    // while the opponents' driver components are enabled as a whole.
    for (auto* car : engine().FindObjectsOfType<engine::VehicleController>()) car->controlEnabled = true;
    for (auto* opponent : engine().FindObjectsOfTypeAll<engine::AIRacerController>()) opponent->SetEnabled(true);
    if (StartTimeCounterShow) StartTimeCounterShow->gameObject()->SetActive(false);
    // With both flags down the release happens once, and Update returns at its first line from the
    // next frame on.
    once = false;
    Racing = false;
}

void RacingMode::TimeCounter() {
    // The value is not clamped at zero, because Update takes a negative one as the end of the
    // countdown.
    mm -= engine().time().deltaTime;
    if (StartTimeCounterShow) StartTimeCounterShow->text = NumberPattern(mm, "0");
}

// Prefers the slider set on this object and falls back to the level controller's. The result is
// null when neither is there, so callers have to check it.
engine::Slider* RacingMode::TrafficSlider() {
    if (Traffic) return Traffic.Get();
    GameMenu* controller = LevelController(engine(), gm);
    return controller ? controller->TrafficKey.Get() : nullptr;
}

void RacingMode::SpawnAtStart(engine::GameObject& level) {
    std::vector<engine::GameObject*> starts;
    CollectStarts(level, starts);
    GameMenu* controller = LevelController(engine(), gm);
    // Each start point found gets a car, so the number of active tagged objects decides how many
    // appear; with none, nothing is spawned here.
    for (engine::GameObject* at : starts) SpawnChosenCar(engine(), controller, *at);
    // The setup comes after the spawning because it picks the newest player car in the scene; run
    // earlier it would find no car or an older one.
    if (controller) controller->CarInstantiate();
}

void RacingMode::BackToOpenWorld() {
    // The stored numbers must still be the ones the level was started with. Both kinds of level
    // are switched off without asking which was running, and a number that has no level is
    // skipped.
    if (engine::GameObject* race = Entry(Levels, Store().ReadInt(key::RacingLevel))) race->SetActive(false);
    if (engine::GameObject* drift = Entry(DriftLevels, Store().ReadInt(key::DriftLevels))) drift->SetActive(false);
    Show(DriftPanel, false);
    Show(racepanel, false);
    Show(OpenWorldPanel, true);
    Show(DestroyObj, true);
    if (engine::Slider* traffic = TrafficSlider()) traffic->SetValue(static_cast<float>(Store().ReadInt(key::Traffic)));
}

void RacingMode::Restart() { LoadScene("Loading"); }

// The place is stored before the load, because Restart loads the same "Loading" scene and leaves
// the stored place as it was.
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
    s.Handler("TimeCounter", &RacingMode::TimeCounter);
    s.Handler("BackToOpenWorld", &RacingMode::BackToOpenWorld);
    s.Handler("Restart", &RacingMode::Restart);
    s.Handler("ExitToMenu", &RacingMode::ExitToMenu);
}

}  // namespace game
