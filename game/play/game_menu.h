#pragma once
// The level's controller: the level start, the mode dispatch, the setup of the spawned car
// from its saved garage keys, the money display, the pause menu and the in-level settings.
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/script.h"
#include "game/menus/main_menu_audio.h"

namespace game {

class GameMenu : public Script {
public:
    // ---- scene data
    std::vector<engine::Ref<engine::Material>> ShadowsMaterial;  // underglow: 0 none, 1 fitted
    std::vector<std::string> Textures;                           // body textures by the car's "Cl"
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<engine::Slider> TrafficKey;
    std::vector<engine::Ref<engine::GameObject>> Cars;  // templates in "ChooseCar" order
    engine::Ref<engine::Text> Money;
    bool ThisIsCity = false;
    engine::Ref<engine::Slider> CarVolume;
    engine::Ref<engine::Slider> MusicVolume;
    engine::Ref<engine::Dropdown> RenderScaleKey;

    // ---- run-time state
    std::string ss;  // the CarName of the player's car
    engine::Ref<engine::VehicleController> vehicle;
    engine::Ref<engine::VehicleController> carcontroller;  // the same car, for the minimap
    engine::Ref<mainMenuAudio> AudioMusic;

    void Start() override;
    void Update() override;

    // Reads the stored mode and starts that one mode.
    void ModeSetting();
    // Binds the car the mode has just spawned and gives it its saved setup.
    void CarInstantiate();

    // Level start: the pause menu's controls take the stored settings.
    void GrafficSetting();
    void SetMusic();

    // The pause menu and the in-level settings.
    void PauseGame();
    void ExitPause();
    void ExitMenu(std::string SceneName);
    void Restart();
    void GoToScene(std::string SceneName);
    void ChangeVolume(float v);
    void ChangeMusicVolume(float v);
    void ChangeMusic();
    void Traffic(float t);
    void Shadow(bool on);
    void Prism(bool on);
    void SlowMotion(bool on);
    void RenderScale(int entry);

    static void Describe(engine::Schema<GameMenu>& s);

private:
    void DressCar(engine::GameObject& car);
    int shownMoney_ = -1;
};

}  // namespace game
