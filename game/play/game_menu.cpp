/*
 * Drives a level from its start to its exit. Start finds the music player, then lets the stored
 * mode pick the controller that spawns the player's car. That controller calls back into
 * CarInstantiate, which finds the new car, dresses it and adds its stored upgrades, so the car is
 * bound before Start goes on to the settings and the minimap. Per-car values are read under keys
 * made of the car's name and a suffix. The pause menu's methods change the time scale, load
 * scenes, or store a setting and apply it to what the scene has for it.
 */
#include "game/play/game_menu.h"

#include <cmath>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_effects.h"
#include "engine/render/projector.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/minimap.h"
#include "game/core/car_tags.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/core/render_scale_setting.h"
#include "game/menus/main_menu.h"
#include "game/modes/openworld_mode.h"
#include "game/modes/racing_mode.h"

namespace game {

namespace {

using engine::GameObject;

constexpr float kGlassOpacity = 0.34f;
// Not zero: the level goes on at a fifth of its speed behind the pause panel.
constexpr float kPausedTimeScale = 0.2f;
constexpr float kSlowMotionTimeScale = 0.5f;

// The car's parts carrying `tag`, the car itself included, in hierarchy order. The car's own
// tree is searched rather than the scene, so opponents and props never take its setup.
void CollectTagged(GameObject& o, std::string_view tag, std::vector<GameObject*>& out) {
    // An inactive part ends the search for its whole branch, so nothing below it is collected. A
    // car under an inactive parent gives an empty list.
    if (!o.activeInHierarchy()) return;
    if (o.CompareTag(tag)) out.push_back(&o);
    for (GameObject* child : o.children()) CollectTagged(*child, tag, out);
}

std::vector<GameObject*> Tagged(GameObject& car, std::string_view tag) {
    std::vector<GameObject*> out;
    CollectTagged(car, tag, out);
    return out;
}

// Switches renderers on and never off, so a part that is not asked for stays as the template has
// it.
void ShowRenderers(GameObject& car, std::string_view tag) {
    for (GameObject* part : Tagged(car, tag))
        for (auto* r : part->GetComponents<engine::MeshRenderer>()) r->SetEnabled(true);
}

// The car the mode has just spawned: the newest player car (opponents are driven by their
// AIRacerController and never count), so a scene's other cars cannot take the setup.
engine::VehicleController* NewestPlayerCar(const engine::Engine& engine) {
    engine::VehicleController* newest = nullptr;
    for (auto* c : engine.FindObjectsOfType<engine::VehicleController>())
        if (c->isPlayerCar()) newest = c;
    return newest;
}

}  // namespace

void GameMenu::Start() {
    MainMenu::Resolotion(engine());
    // Has to be found before SetMusic runs, since that returns at once without a music player.
    AudioMusic = engine().FindObjectOfType<mainMenuAudio>();
    if (AudioMusic) AudioMusic->StartMusic();
    // The car is spawned and bound inside this call, so it has to precede the minimap step below,
    // which would otherwise find `carcontroller` empty.
    ModeSetting();
    GrafficSetting();
    SetMusic();
    if (auto* minimap = engine().FindObjectOfType<engine::Minimap>(); minimap && carcontroller)
        minimap->playerTarget = carcontroller->gameObject();
}

void GameMenu::Update() {
    const int money = Store().ReadInt(key::Money);
    // The store is read each frame, so a payment made anywhere shows up without a notification;
    // the text is rebuilt only when the amount differs from the one shown.
    if (Money && money != shownMoney_) {
        Money->text = std::to_string(money);
        shownMoney_ = money;
    }
}

void GameMenu::ModeSetting() {
    const std::string mode = Store().ReadText(key::Mode);
    auto* racing = engine().FindObjectOfType<RacingMode>();
    auto* open = engine().FindObjectOfType<OpenworldMode>();
    // The branches first switch off the controller of the other kind, then start their own. A mode
    // that matches none of the three names spawns nothing and leaves both controllers as they are.
    if (mode == "OpenWorld") {
        if (racing) racing->gameObject()->SetActive(false);
        if (open) open->StartOpen();
    }
    if (mode == "DriftMode") {
        if (open) open->gameObject()->SetActive(false);
        if (racing) racing->StartDrifting();
    }
    if (mode == "RacingMode") {
        if (open) open->gameObject()->SetActive(false);
        if (racing) racing->StartRacing();
    }
}

void GameMenu::CarInstantiate() {
    engine::VehicleController* car = NewestPlayerCar(engine());
    // Without a player car nothing is bound, and the earlier references stay as they were.
    if (!car) return;
    vehicle = car;
    carcontroller = car;
    // Must be set before DressCar and the reads below, because it is the first part of the per-car
    // keys.
    ss = CarName(car->gameObject()->name());
    DressCar(*car->gameObject());

    const ProgressStore& store = Store();
    auto read = [&](std::string_view suffix) { return store.ReadFloat(CarKey(ss, suffix)); };
    const float nitro = read(suffix::Nitro);
    // Zero counts as not fitted. Another value both enables nitro and adds to the amount the
    // template already has.
    if (nitro != 0.0f) {
        car->nitroFitted = true;
        car->nitroAmount += nitro;
    }
    // Upgrades are added to the template's own values, so the setup must run once for a given car:
    // a stored 500 on a torque of 3000 gives 3500, and a second run would make it 4000.
    car->engineTorque += read(suffix::Motor);
    car->brakeTorque += read(suffix::Break);
    car->fuelTank += read(suffix::Fuel);
    // Suspension travel is replaced, not added to, so a stored 0 really sets 0. The rear and front
    // pairs have their own keys, and a wheel that is not set is skipped.
    for (engine::WheelCollider* w : {car->RL.Get(), car->RR.Get()})
        if (w) w->suspensionDistance = read(suffix::RSus);
    for (engine::WheelCollider* w : {car->FL.Get(), car->FR.Get()})
        if (w) w->suspensionDistance = read(suffix::FSus);
    const float camber = read(suffix::degress);
    // One stored angle serves both axles.
    engine::VehicleController::SetFrontCamber(car, camber);
    engine::VehicleController::SetRearCamber(car, camber);
    // In a race the car stays without control here; RacingMode::Update grants it when the
    // countdown has run out. In the other modes it can be driven at once.
    if (store.ReadText(key::Mode) != "RacingMode") car->controlEnabled = true;
}

// The car's looks: glass, paint and texture, spoiler, underglow, plates and wheels.
void GameMenu::DressCar(GameObject& car) {
    const ProgressStore& store = Store();
    auto read = [&](std::string_view suffix) { return store.ReadFloat(CarKey(ss, suffix)); };

    // Only the first glass part found is tinted, with the stored colour and the fixed opacity.
    // Without a renderer or a material the tint is skipped.
    if (auto glass = Tagged(car, kGlassTag); !glass.empty())
        if (auto* r = glass.front()->GetComponent<engine::MeshRenderer>(); r && r->material())
            r->material()->color = {read(suffix::GlassRed), read(suffix::GlassGreen), read(suffix::GlassBlue),
                                    kGlassOpacity};

    const int texture = store.ReadInt(CarKey(ss, suffix::Cl));
    const engine::Color paint{read(suffix::Red), read(suffix::Green), read(suffix::Blue), 1};
    // Unlike the glass, all the tagged body parts are painted; one that lacks a renderer or a
    // material is passed over without ending the loop.
    for (GameObject* part : Tagged(car, kBodyTag)) {
        auto* r = part->GetComponent<engine::MeshRenderer>();
        if (!r || !r->material()) continue;
        r->material()->color = paint;
        // A texture index the list does not hold keeps the template's texture.
        if (texture >= 0 && texture < static_cast<int>(Textures.size()))
            r->material()->mainTexture = Textures[static_cast<size_t>(texture)];
    }

    const std::string spoiler = store.ReadText(CarKey(ss, suffix::sp));
    // The stored text is itself the tag of the part to show, and "0" shows nothing.
    if (spoiler != "0") ShowRenderers(car, spoiler);

    if (auto glow = Tagged(car, kShadowTag); !glow.empty())
        if (auto* projector = glow.front()->GetComponent<engine::Projector>()) {
            // A non-zero value selects entry 1, zero selects entry 0. A list too short for the
            // entry leaves the projector's material alone.
            const bool fitted = store.ReadInt(CarKey(ss, suffix::Shadow)) != 0;
            const size_t entry = fitted ? 1 : 0;
            if (entry < ShadowsMaterial.size()) {
                projector->material = ShadowsMaterial[entry];
                // The colour goes into the listed material itself, so whatever else uses that
                // material takes it too. The plain entry 0 keeps its own colour.
                if (fitted && ShadowsMaterial[entry])
                    ShadowsMaterial[entry]->color = {read(suffix::Shadow_R), read(suffix::Shadow_G),
                                                     read(suffix::Shadow_B), 1};
            }
        }

    const std::string plate = store.ReadText(CarKey(ss, suffix::Pelak));
    // The plate text goes to all the text meshes found on the car, so other lettering modelled
    // that way would be overwritten.
    for (auto* text : car.GetComponentsInChildren<engine::TextMesh>()) text->text = plate;

    // Again the stored text is the tag, here with no value set apart for showing nothing.
    ShowRenderers(car, store.ReadText(CarKey(ss, suffix::Wh)));
}

void GameMenu::GrafficSetting() {
    if (ThisIsCity && TrafficKey) TrafficKey->SetValue(static_cast<float>(Store().ReadInt(key::Traffic)));
    if (RenderScaleKey) ShowRenderScale(engine(), *RenderScaleKey);
    // The level begins with the pause menu closed, whatever state the scene gives the panel.
    SetShown(PausePanel, false);
}

void GameMenu::SetMusic() {
    if (!AudioMusic) return;
    if (CarVolume) CarVolume->SetValue(Store().ReadFloat(key::CarVolume));
    if (MusicVolume) MusicVolume->SetValue(Store().ReadFloat(key::MusicVolume));
}

void GameMenu::PauseGame() {
    SetShown(PausePanel, true);
    engine().SetTimeScale(kPausedTimeScale);
}

void GameMenu::ExitPause() {
    SetShown(PausePanel, false);
    // Pause and slow motion share the one time scale, so this returns to full speed and not to the
    // scale in force before the pause.
    engine().SetTimeScale(1);
}

// The text argument is not used. The place is stored before the load so that it is already in the
// store when "Loading" comes up.
void GameMenu::ExitMenu(std::string) {
    Store().WriteText(key::Place, "Main Menu");
    LoadScene("Loading");
}

// Loads the current scene directly, with neither the "Loading" scene nor a change to the stored
// place. Start then reads the mode from the store again.
void GameMenu::Restart() { LoadScene(engine().sceneName()); }

void GameMenu::GoToScene(std::string SceneName) {
    Store().WriteText(key::Scene, SceneName);
    LoadScene(SceneName);
}

void GameMenu::ChangeVolume(float v) {
    // Stored before the car is looked for, so the choice is kept even when no car is bound.
    Store().WriteFloat(key::CarVolume, v);
    if (engine::VehicleController* car = vehicle.Get()) {
        car->engineOffSounds = true;
        // Idle, maximum and minimum all get the same number, so one slider governs the three.
        car->idleEngineSoundVolume = v;
        car->maxEngineSoundVolume = v;
        car->minEngineSoundVolume = v;
    }
}

void GameMenu::ChangeMusicVolume(float v) {
    Store().WriteFloat(key::MusicVolume, v);
    // The player's source is changed at once; when there is none, the stored value is all that
    // changes.
    if (AudioMusic && AudioMusic->source) AudioMusic->source->volume = v;
}

void GameMenu::ChangeMusic() {
    if (AudioMusic) AudioMusic->NextMusic();
}

void GameMenu::Traffic(float t) {
    // Kept for the traffic of the open world: the level's spawner takes it from the store.
    Store().WriteInt(key::Traffic, static_cast<int>(std::trunc(t)));
}

void GameMenu::Shadow(bool on) {
    // The light is found by its object's name, so in a scene where that name differs only the
    // stored setting changes.
    if (GameObject* sun = engine().Find("Directional Light"))
        if (auto* light = sun->GetComponent<engine::Light>())
            light->shadows = on ? engine::LightShadows::Soft : engine::LightShadows::None;
    Store().WriteInt(key::Shadow, on ? 1 : 0);
    if (!on) engine().log().Write("Shadow");
}

void GameMenu::Prism(bool on) {
    // One switch writes both keys and sets both effects, so the two cannot be set apart from here.
    Store().WriteInt(key::Effect, on ? 1 : 0);
    Store().WriteInt(key::Ambient, on ? 1 : 0);
    if (auto* effects = engine().FindObjectOfType<engine::PostEffects>()) {
        effects->ambientOcclusion = on;
        effects->colorGrading = on;
    }
    if (on) engine().log().Write("Prism Is On");
}

// The choice is not stored; it lasts until something sets the time scale again.
void GameMenu::SlowMotion(bool on) { engine().SetTimeScale(on ? kSlowMotionTimeScale : 1); }

void GameMenu::RenderScale(int entry) { ChooseRenderScale(engine(), entry); }

void GameMenu::Describe(engine::Schema<GameMenu>& s) {
    s.Doc("the level's controller: level start, mode dispatch, the spawned car's setup, pause menu and settings");
    s.Field("ShadowsMaterial", &GameMenu::ShadowsMaterial, "underglow materials: 0 without underglow, 1 with it");
    s.Field("Textures", &GameMenu::Textures, "body textures, by the car's stored \"Cl\" index");
    s.Field("PausePanel", &GameMenu::PausePanel, "the pause menu");
    s.Field("TrafficKey", &GameMenu::TrafficKey, "the pause menu's traffic slider");
    s.Field("Cars", &GameMenu::Cars, "the car templates the modes spawn, in \"ChooseCar\" order");
    s.Field("Money", &GameMenu::Money, "the money display");
    s.Field("ThisIsCity", &GameMenu::ThisIsCity, "the level has city traffic");
    s.Field("CarVolume", &GameMenu::CarVolume, "the engine-volume slider");
    s.Field("MusicVolume", &GameMenu::MusicVolume, "the music-volume slider");
    s.Field("RenderScaleKey", &GameMenu::RenderScaleKey, "the render-scale list (its entries come from the game)");
    s.State("ss", &GameMenu::ss, "the CarName of the player's car");
    s.State("vehicle", &GameMenu::vehicle, "the player's car, bound by CarInstantiate");
    s.State("carcontroller", &GameMenu::carcontroller, "the same car, given to the minimap");
    s.State("AudioMusic", &GameMenu::AudioMusic, "the music player, when the game has one");
    s.Handler("ModeSetting", &GameMenu::ModeSetting);
    s.Handler("CarInstantiate", &GameMenu::CarInstantiate);
    s.Handler("GrafficSetting", &GameMenu::GrafficSetting);
    s.Handler("SetMusic", &GameMenu::SetMusic);
    s.Handler("PauseGame", &GameMenu::PauseGame);
    s.Handler("ExitPause", &GameMenu::ExitPause);
    s.Handler("ExitMenu", &GameMenu::ExitMenu);
    s.Handler("Restart", &GameMenu::Restart);
    s.Handler("GoToScene", &GameMenu::GoToScene);
    s.Handler("ChangeVolume", &GameMenu::ChangeVolume);
    s.Handler("ChangeMusicVolume", &GameMenu::ChangeMusicVolume);
    s.Handler("ChangeMusic", &GameMenu::ChangeMusic);
    s.Handler("Traffic", &GameMenu::Traffic);
    s.Handler("Shadow", &GameMenu::Shadow);
    s.Handler("Prism", &GameMenu::Prism);
    s.Handler("SlowMotion", &GameMenu::SlowMotion);
    s.Handler("RenderScale", &GameMenu::RenderScale);
}

}  // namespace game
