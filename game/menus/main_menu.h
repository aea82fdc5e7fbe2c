#pragma once
// The hub scene's script: first-run setup, the scene-start reset, the menu's panels, level
// selection behind the locks, and the settings panel's handlers.
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/core/script.h"

namespace game {

class MainMenu : public Script {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef admassage;
    ObjectRef attentionPanel;
    ObjectRef mainPanel;
    ObjectRef LevelChange;
    ObjectRef OpenWorldPanel;
    engine::Ref<engine::Toggle> ShadowKey;
    engine::Ref<engine::Slider> TrafficKey;
    engine::Ref<engine::Toggle> EffectKey;
    engine::Ref<engine::Dropdown> ResoulotionKey;
    ObjectRef driftLevelPanel;
    engine::Ref<engine::Toggle> AmbientKey;
    engine::Ref<engine::Dropdown> RenderScaleKey;
    std::vector<ObjectRef> Panels;
    std::vector<ObjectRef> driftsLocks;
    std::vector<ObjectRef> RaceLocks;
    std::vector<std::string> Cars;
    engine::Ref<engine::Dropdown> Controller_type;

    void Start() override;

    // The reset that the menu and every level scene run first thing when they start: normal
    // game speed and the stored screen size.
    static void Resolotion(engine::Engine& engine);

    void Exit();
    void ActiveObject(engine::GameObject* object);
    void DisactiveObject(engine::GameObject* object);
    void Attention(int Work);
    void Rateus(std::string WebSite);
    void Garage(std::string SceneName);
    void ChangeLevel();
    void BackChangeLevel();
    void OpenWorld(engine::GameObject* mm);
    void BackOpenWorld(engine::GameObject* mm);
    void Back();
    void OpenWorldLevel(std::string SceneName);
    void OpenDriftLevelPanel();
    void BackDriftLevels();
    void DriftModeLevel(int Levels);
    void OpenRaceLevels();
    void RaceMoseLevel(int Levels);

    void SettingsOpen(engine::GameObject* Panel);
    void SettingsClose(engine::GameObject* Panel);
    void Resoulotion(int Work);
    void Trafficint(float T);
    void JungleShadow(bool T);
    void Effect(bool T);
    void Ambient(bool t);
    void RenderScale(int Work);

    static void Describe(engine::Schema<MainMenu>& s);

private:
    void ShowLocks(const std::vector<ObjectRef>& locks, std::string_view lockKey);
    void StartLevel(int level, std::string_view lockKey, std::string_view levelKey, const char* mode);
};

}  // namespace game
