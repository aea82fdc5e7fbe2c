/*
 * Runs the hub scene: on start it prepares a store that has no chosen car, resets speed and screen
 * size, and from then on acts when a control calls a handler. Panel handlers switch objects on and
 * off, while settings handlers such as Effect write to the progress store, from which SettingsOpen
 * later fills the controls. Each route to another scene stores its destination under Place and
 * then loads the loading screen, which reads it. Drift and race levels share StartLevel, which
 * checks the lock before it writes anything.
 */
#include "game/menus/main_menu.h"

#include <cmath>
#include <limits>

#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/core/render_scale_setting.h"

namespace game {

namespace {

// The level-number-to-scene rule of drift and race levels.
const char* SceneOfLevel(int level) { return level > 5 ? "DockYard" : "City Same"; }

}  // namespace

void MainMenu::Start() {
    // A store without ChooseCar counts as a first run. Setup has to come first because the two
    // steps after it read the store.
    if (!Store().Contains(key::ChooseCar))
        InitialiseFirstRun(Store(), engine().screen().width, engine().screen().height, Cars);
    Resolotion(engine());
    if (Controller_type) Controller_type->SetValue(Store().ReadInt(key::Controll));
}

// Static and handed the engine, so a level scene without a MainMenu object can call it. A stored
// entry other than 0 or 1 ends in the default size.
void MainMenu::Resolotion(engine::Engine& engine) {
    // The time scale is set on the engine, so a slowed or stopped clock from an earlier scene
    // could otherwise carry over.
    engine.SetTimeScale(1);
    ProgressStore& store = ProgressStore::Of(engine);
    switch (store.ReadInt(key::Resolution)) {
        case 0:
            // A scene started before the menu ever ran (from the command line) has no stored size.
            if (store.Contains(key::ResWidth))
                engine.SetResolution(store.ReadInt(key::ResWidth), store.ReadInt(key::ResHeight), true);
            break;
        case 1: engine.SetResolution(1270, 720, true); break;
        default: engine.SetResolution(1000, 600, true); break;
    }
}

void MainMenu::Exit() { engine().Quit(); }

void MainMenu::ActiveObject(engine::GameObject* object) {
    if (object) object->SetActive(true);
}

void MainMenu::DisactiveObject(engine::GameObject* object) {
    if (object) object->SetActive(false);
}

// 0 shows the panel and 1 hides it; other values change nothing.
void MainMenu::Attention(int Work) {
    if (Work == 0) SetShown(attentionPanel, true);
    else if (Work == 1) SetShown(attentionPanel, false);
}

void MainMenu::Rateus(std::string WebSite) { engine().OpenURL(WebSite); }

// Place must be written before the load, since the loading screen goes where it points. Mode stays
// as it was, unlike in OpenWorldLevel.
void MainMenu::Garage(std::string SceneName) {
    Store().WriteText(key::Place, SceneName);
    LoadScene("Loading");
}

void MainMenu::ChangeLevel() { SetShown(LevelChange, true); }

void MainMenu::BackChangeLevel() { SetShown(LevelChange, false); }

void MainMenu::OpenWorld(engine::GameObject* mm) { ActiveObject(mm); }

void MainMenu::BackOpenWorld(engine::GameObject* mm) { DisactiveObject(mm); }

// Closes just what the Panels list holds, so a new panel must be added there to be closed with the
// rest.
void MainMenu::Back() {
    for (auto& panel : Panels) SetShown(panel, false);
}

void MainMenu::OpenWorldLevel(std::string SceneName) {
    Store().WriteText(key::Mode, "OpenWorld");
    Store().WriteText(key::Place, SceneName);
    LoadScene("Loading");
}

// Markers past the lock value are shown; none is ever hidden again while the menu lasts.
void MainMenu::ShowLocks(const std::vector<ObjectRef>& locks, std::string_view lockKey) {
    int lock = Store().ReadInt(lockKey);
    // The index doubles as the level number: with a lock of 3 and six markers, markers 4 and 5 are
    // shown. The cast keeps the comparison signed; as size_t, a negative lock would become a huge
    // number and show no marker.
    for (size_t j = 0; j < locks.size(); ++j)
        if (static_cast<long>(j) > lock) SetShown(locks[j], true);
}

void MainMenu::OpenDriftLevelPanel() {
    SetShown(driftLevelPanel, true);
    ShowLocks(driftsLocks, key::DriftLevellock);
}

// Shows LevelChange explicitly, although OpenDriftLevelPanel does not hide it, so it is up
// whatever closed it in between.
void MainMenu::BackDriftLevels() {
    SetShown(driftLevelPanel, false);
    SetShown(LevelChange, true);
}

// Only brings the lock markers up to date; unlike the drift list, no panel is opened here.
void MainMenu::OpenRaceLevels() { ShowLocks(RaceLocks, key::RaceLevellock); }

// A locked level is refused silently: nothing written, nothing loaded.
void MainMenu::StartLevel(int level, std::string_view lockKey, std::string_view levelKey, const char* mode) {
    // The lock value is the highest level that may start: with 3 stored, level 3 starts and level
    // 4 is refused.
    if (Store().ReadInt(lockKey) < level) return;
    Store().WriteInt(levelKey, level);
    Store().WriteText(key::Mode, mode);
    // The level is read back from the store, so it has to be written first. Level 5 still gives
    // City Same, level 6 gives DockYard.
    Store().WriteText(key::Place, SceneOfLevel(Store().ReadInt(levelKey)));
    LoadScene("Loading");
}

// Drift and race levels pass their own lock and level keys, so progress in one does not open
// levels in the other.
void MainMenu::DriftModeLevel(int Levels) { StartLevel(Levels, key::DriftLevellock, key::DriftLevels, "DriftMode"); }

void MainMenu::RaceMoseLevel(int Levels) { StartLevel(Levels, key::RaceLevellock, key::RacingLevel, "RacingMode"); }

// Copies the stored settings into the controls at each opening and skips a control that is not
// assigned. Shadow and Effect show as on only for 1, Ambient for any value but 0.
void MainMenu::SettingsOpen(engine::GameObject* Panel) {
    ActiveObject(Panel);
    if (TrafficKey) TrafficKey->SetValue(static_cast<float>(Store().ReadInt(key::Traffic)));
    if (EffectKey) EffectKey->SetIsOn(Store().ReadInt(key::Effect) == 1);
    if (ShadowKey) ShadowKey->SetIsOn(Store().ReadInt(key::Shadow) == 1);
    int entry = Store().ReadInt(key::Resolution);
    // The list has a meaning for entries 0 to 2 only; with another stored value its selection is
    // left alone.
    if (ResoulotionKey && entry >= 0 && entry <= 2) ResoulotionKey->SetValue(entry);
    if (AmbientKey) AmbientKey->SetIsOn(Store().ReadInt(key::Ambient) != 0);
    if (RenderScaleKey) ShowRenderScale(engine(), *RenderScaleKey);
}

void MainMenu::SettingsClose(engine::GameObject* Panel) { DisactiveObject(Panel); }

void MainMenu::Resoulotion(int Work) {
    static constexpr int kSizes[3][2] = {{1920, 1080}, {1280, 720}, {800, 600}};
    // Checked before the write, so that no bad index reaches the store or the size table.
    if (Work < 0 || Work > 2) return;
    Store().WriteInt(key::Resolution, Work);
    engine().SetResolution(kSizes[Work][0], kSizes[Work][1], true);
}

// The comparison is negated so that NaN is ignored too: it compares false with everything, and
// casting it to int would be undefined. 3.9 is stored as 3, -3.9 as -3.
void MainMenu::Trafficint(float T) {
    // Cut toward zero; a value no int can hold is out of any slider's range and ignored.
    if (!(std::fabs(T) < static_cast<float>(std::numeric_limits<int>::max()))) return;
    Store().WriteInt(key::Traffic, static_cast<int>(std::trunc(T)));
}

void MainMenu::JungleShadow(bool T) { Store().WriteInt(key::Shadow, T ? 1 : 0); }

// Ambient follows Effect: switching effects overwrites the stored ambient choice. Ambient can then
// be changed alone, so the later of the two calls decides its value.
void MainMenu::Effect(bool T) {
    Store().WriteInt(key::Effect, T ? 1 : 0);
    Store().WriteInt(key::Ambient, T ? 1 : 0);
}

void MainMenu::Ambient(bool t) { Store().WriteInt(key::Ambient, t ? 1 : 0); }

void MainMenu::RenderScale(int Work) { ChooseRenderScale(engine(), Work); }

void MainMenu::Describe(engine::Schema<MainMenu>& s) {
    s.Doc("the main menu: first-run setup, the scene-start reset, panels, level selection, settings");
    s.Field("admassage", &MainMenu::admassage, "menu panel (the video-offer message)");
    s.Field("attentionPanel", &MainMenu::attentionPanel, "the attention panel that Attention shows and hides");
    s.Field("mainPanel", &MainMenu::mainPanel, "the main panel");
    s.Field("LevelChange", &MainMenu::LevelChange, "the level-change panel that opens the level lists");
    s.Field("OpenWorldPanel", &MainMenu::OpenWorldPanel, "the open-world map list");
    s.Field("ShadowKey", &MainMenu::ShadowKey, "the shadow toggle of the settings panel");
    s.Field("TrafficKey", &MainMenu::TrafficKey, "the traffic slider of the settings panel");
    s.Field("EffectKey", &MainMenu::EffectKey, "the effects toggle of the settings panel");
    s.Field("ResoulotionKey", &MainMenu::ResoulotionKey, "the resolution list of the settings panel");
    s.Field("driftLevelPanel", &MainMenu::driftLevelPanel, "the drift level list");
    s.Field("AmbientKey", &MainMenu::AmbientKey, "the ambient toggle of the settings panel");
    s.Field("RenderScaleKey", &MainMenu::RenderScaleKey, "the render-scale list of the settings panel (its entries come from the game)");
    s.Field("Panels", &MainMenu::Panels, "every panel that Back closes");
    s.Field("driftsLocks", &MainMenu::driftsLocks, "lock marker j covers the entry of drift level j");
    s.Field("RaceLocks", &MainMenu::RaceLocks, "lock marker j covers the entry of race level j");
    s.Field("Cars", &MainMenu::Cars, "car names that the first run writes per-car values for");
    s.Field("Controller_type", &MainMenu::Controller_type, "the list that shows the stored control type");
    // The private StartLevel is not offered as a handler; controls reach it through DriftModeLevel
    // and RaceMoseLevel, which supply matching keys.
    s.Handler("Exit", &MainMenu::Exit);
    s.Handler("ActiveObject", &MainMenu::ActiveObject);
    s.Handler("DisactiveObject", &MainMenu::DisactiveObject);
    s.Handler("Attention", &MainMenu::Attention);
    s.Handler("Rateus", &MainMenu::Rateus);
    s.Handler("Garage", &MainMenu::Garage);
    s.Handler("ChangeLevel", &MainMenu::ChangeLevel);
    s.Handler("BackChangeLevel", &MainMenu::BackChangeLevel);
    s.Handler("OpenWorld", &MainMenu::OpenWorld);
    s.Handler("BackOpenWorld", &MainMenu::BackOpenWorld);
    s.Handler("Back", &MainMenu::Back);
    s.Handler("OpenWorldLevel", &MainMenu::OpenWorldLevel);
    s.Handler("OpenDriftLevelPanel", &MainMenu::OpenDriftLevelPanel);
    s.Handler("BackDriftLevels", &MainMenu::BackDriftLevels);
    s.Handler("DriftModeLevel", &MainMenu::DriftModeLevel);
    s.Handler("OpenRaceLevels", &MainMenu::OpenRaceLevels);
    s.Handler("RaceMoseLevel", &MainMenu::RaceMoseLevel);
    s.Handler("SettingsOpen", &MainMenu::SettingsOpen);
    s.Handler("SettingsClose", &MainMenu::SettingsClose);
    s.Handler("Resoulotion", &MainMenu::Resoulotion);
    s.Handler("Trafficint", &MainMenu::Trafficint);
    s.Handler("JungleShadow", &MainMenu::JungleShadow);
    s.Handler("Effect", &MainMenu::Effect);
    s.Handler("Ambient", &MainMenu::Ambient);
    s.Handler("RenderScale", &MainMenu::RenderScale);
}

}  // namespace game
