// The level controller: the spawned car's setup from its saved keys, and the pause menu's
// and in-level settings' effects on the game.
#include "game/play/game_menu.h"

#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_effects.h"
#include "engine/render/projector.h"
#include "engine/render/text_mesh.h"
#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using game::CarKey;
using testing_support::Game;

// A small level written as scene text, on which the tests run the controller. Tests refer to its
// lists by position: index 0 is Zerar, 1 is Car_20 and 2 is Car_2, the textures run from Body0 to
// Body17, and glow material 0 is the dark one and 1 the lit one. The light, the effects and the
// pause panel are there for the settings to act on, and the Racer stands in the scene as a car the
// player must not be given.
const char* kLevel = R"({"objects": [
  {"name": "GameMenu", "components": [{"type": "GameMenu",
     "Cars": [{"prefab": "Zerar"}, {"prefab": "Car_20"}, {"prefab": "Car_2"}],
     "Textures": ["Body0", "Body1", "Body2", "Body3", "Body4", "Body5", "Body6", "Body7", "Body8", "Body9",
                  "Body10", "Body11", "Body12", "Body13", "Body14", "Body15", "Body16", "Body17"],
     "ShadowsMaterial": ["GameMenu/NoGlow", "GameMenu/Glow"],
     "PausePanel": "Canvas/Pause", "Money": "Canvas/Money"}],
   "children": [{"name": "NoGlow", "components": [{"type": "Material", "color": [0, 0, 0, 1]}]},
                {"name": "Glow", "components": [{"type": "Material"}]}]},
  {"name": "Canvas", "children": [
     {"name": "Money", "components": [{"type": "Text"}]},
     {"name": "Pause"}]},
  {"name": "Directional Light", "components": [{"type": "Light"}]},
  {"name": "Effects", "components": [{"type": "PostEffects"}]},
  {"name": "Racer", "prefab": "Car_4 Racer"}
]})";

// Builds the level in a fixed order: first-run keys, then the mode, then the scene, then one
// frame, and only then the lookup of the controller. Tests that need other saved values write them
// after this and before Spawn, because a car is set up from its keys at that moment.
struct Level : ::testing::Test {
    Game g;
    game::GameMenu* menu = nullptr;
    void SetUp() override {
        game::InitialiseFirstRun(g.store(), 1920, 1080, {"Zerar", "Car_20", "Car_2", "Car_4"});
        g.store().WriteText(game::key::Mode, "DriftMode");
        testing_support::BuildSceneFromText(*g.engine, kLevel);
        g.engine->Frame(1 / 60.f);
        menu = g.engine->FindObjectOfType<game::GameMenu>();
        ASSERT_NE(menu, nullptr);
    }
    // What a mode does: spawn the chosen car, then have it set up in the same frame.
    GameObject* Spawn(int index) {
        // The argument is a position in the Cars list of the scene text and is not range-checked.
        // CarInstantiate receives no car, so it has to find the new one in the scene by itself.
        GameObject* car = g.engine->Instantiate(*menu->Cars[size_t(index)].Get(), {0, 1, 0}, {});
        menu->CarInstantiate();
        return car;
    }
    // Walks the tree depth first, with the object itself before its children. The result is empty
    // when nothing carries the tag, so a loop over it then checks nothing, while callers that take
    // element 0 rely on at least one match.
    static std::vector<GameObject*> Parts(GameObject& o, const std::string& tag) {
        std::vector<GameObject*> out;
        if (o.CompareTag(tag)) out.push_back(&o);
        for (GameObject* c : o.children())
            for (GameObject* p : Parts(*c, tag)) out.push_back(p);
        return out;
    }
    // Looks at the renderer's own switch and not at whether the object is active. The part must
    // have a MeshRenderer, since the pointer is used without a check.
    static bool Shown(GameObject& part) { return part.GetComponent<engine::MeshRenderer>()->enabled(); }
};

// No car key is written here, so whatever the first run stored must leave the car with its
// template's figures and the stock looks.
TEST_F(Level, AFirstRunCarLooksAndDrivesAsItsTemplate) {
    GameObject* car = Spawn(1);
    auto* vc = car->GetComponent<engine::VehicleController>();
    EXPECT_EQ(menu->ss, "Car_20");
    EXPECT_EQ(menu->vehicle.Get(), vc);
    EXPECT_EQ(menu->carcontroller.Get(), vc);
    for (GameObject* body : Parts(*car, "Body")) {
        auto* m = body->GetComponent<engine::MeshRenderer>()->material();
        EXPECT_EQ(m->color, (engine::Color{0.295f, 0.295f, 0.295f, 1}));
        EXPECT_EQ(m->mainTexture, "Body17");
    }
    EXPECT_EQ(Parts(*car, "Glass")[0]->GetComponent<engine::MeshRenderer>()->material()->color,
              (engine::Color{0, 0, 0, 0.34f}));
    // Of the five wheel styles only the first may be visible. The comparison with style == 1
    // checks both directions at once, so a second visible style fails just as a missing first one
    // does.
    for (int style = 1; style <= 5; ++style)
        for (GameObject* w : Parts(*car, "Wheel" + std::to_string(style))) EXPECT_EQ(Shown(*w), style == 1);
    for (int s = 1; s <= 13; ++s)
        for (GameObject* w : Parts(*car, "Spoiler" + std::to_string(s))) EXPECT_FALSE(Shown(*w));
    // Pointers are compared, so the projector has to use the very material from the list, not an
    // equal copy.
    EXPECT_EQ(Parts(*car, "Shadow")[0]->GetComponent<engine::Projector>()->material.Get(),
              menu->ShadowsMaterial[0].Get());
    for (auto* plate : car->GetComponentsInChildren<engine::TextMesh>()) EXPECT_EQ(plate->text, "Kestraline");
    EXPECT_FLOAT_EQ(vc->engineTorque, 320);
    EXPECT_FLOAT_EQ(vc->brakeTorque, 1400);
    EXPECT_FLOAT_EQ(vc->fuelTank, 40);
    EXPECT_FALSE(vc->nitroFitted);
    EXPECT_FLOAT_EQ(vc->FL->suspensionDistance, 0.1f);
    EXPECT_TRUE(vc->controlEnabled) << "a drift level's car can be driven at once";
}

// Numbers and looks follow different rules. Zerar's torque of 340 is 300 plus the saved 40, the
// brakes' 1500 is 1400 plus 100, and the tank's 45 is 40 plus 5. Suspension, camber, wheels,
// spoiler, glow and plate text take the saved value as it is.
TEST_F(Level, SavedUpgradesAddToTheTemplateAndLooksReplaceIt) {
    const std::string z = "Zerar";
    auto& s = g.store();
    s.WriteFloat(CarKey(z, "Motor"), 40);
    s.WriteFloat(CarKey(z, "Break"), 100);
    s.WriteFloat(CarKey(z, "Fuel"), 5);
    s.WriteFloat(CarKey(z, "Nitro"), 30);
    s.WriteFloat(CarKey(z, "FSus"), 0.2f);
    s.WriteFloat(CarKey(z, "RSus"), 0.15f);
    s.WriteFloat(CarKey(z, "degress"), -3);
    s.WriteText(CarKey(z, "sp"), "Spoiler4");
    s.WriteText(CarKey(z, "Wh"), "Wheel3");
    s.WriteInt(CarKey(z, "Shadow"), 1);
    s.WriteFloat(CarKey(z, "Shadow_R"), 0.2f);
    // The list has 18 textures, so the last usable index is 17 and 99 must be ignored rather than
    // used to read past the end.
    s.WriteInt(CarKey(z, "Cl"), 99);
    s.WriteText(CarKey(z, "Pelak"), "DRIFT 7");
    GameObject* car = Spawn(0);
    auto* vc = car->GetComponent<engine::VehicleController>();
    EXPECT_FLOAT_EQ(vc->engineTorque, 340);
    EXPECT_FLOAT_EQ(vc->brakeTorque, 1500);
    EXPECT_FLOAT_EQ(vc->fuelTank, 45);
    EXPECT_TRUE(vc->nitroFitted);
    EXPECT_FLOAT_EQ(vc->nitroAmount, 30);
    EXPECT_FLOAT_EQ(vc->FR->suspensionDistance, 0.2f);
    EXPECT_FLOAT_EQ(vc->RL->suspensionDistance, 0.15f);
    for (auto* w : vc->wheels()) EXPECT_FLOAT_EQ(w->camber, -3);
    for (GameObject* p : Parts(*car, "Spoiler4")) EXPECT_TRUE(Shown(*p));
    for (GameObject* p : Parts(*car, "Wheel3")) EXPECT_TRUE(Shown(*p));
    for (GameObject* p : Parts(*car, "Wheel1")) EXPECT_FALSE(Shown(*p));
    auto* glow = Parts(*car, "Shadow")[0]->GetComponent<engine::Projector>();
    EXPECT_EQ(glow->material.Get(), menu->ShadowsMaterial[1].Get());
    // Only the red share was written above, so green and blue stay at zero and alpha is full.
    EXPECT_EQ(glow->color(), (engine::Color{0.2f, 0, 0, 1}));
    for (GameObject* body : Parts(*car, "Body"))
        EXPECT_EQ(body->GetComponent<engine::MeshRenderer>()->material()->mainTexture, "")
            << "a texture index past the list keeps the template's";
    for (auto* plate : car->GetComponentsInChildren<engine::TextMesh>()) EXPECT_EQ(plate->text, "DRIFT 7");
}

// A saved amount of zero means no upgrade, not an empty tank: this template comes with 50 units,
// and they must survive the set-up.
TEST_F(Level, NitroZeroKeepsTheTemplatesNitro) {
    auto* vc = Spawn(2)->GetComponent<engine::VehicleController>();
    EXPECT_TRUE(vc->nitroFitted);
    EXPECT_FLOAT_EQ(vc->nitroAmount, 50);
    EXPECT_EQ(menu->ss, "Car_2");
}

TEST_F(Level, ARaceCarWaitsForTheCountdown) {
    // The mode changes after the level's first frame but before the spawn. A controller that
    // remembered the mode from its start would still see DriftMode and hand over the controls at
    // once.
    g.store().WriteText(game::key::Mode, "RacingMode");
    EXPECT_FALSE(Spawn(1)->GetComponent<engine::VehicleController>()->controlEnabled);
}

TEST_F(Level, TheSpawnedCarIsBoundEvenAfterOpponentsAndOtherCars) {
    GameObject* older = Spawn(0);
    // The name still begins with that of a listed car, which must not be enough to win over the
    // car spawned later.
    older->SetName("Zerar(Clone)(Clone)");
    GameObject* car = Spawn(1);
    // The clone of the racer is now the newest car in the scene, and the set-up runs a second
    // time. Binding simply the first car found or the last one created would pick the wrong one.
    g.engine->Instantiate(*g.engine->Find("Racer"), {5, 1, 0}, {});
    menu->CarInstantiate();
    EXPECT_EQ(menu->vehicle->gameObject(), car);
    EXPECT_EQ(menu->ss, "Car_20");
    // In DriftMode the set-up turns control on, so a racer bound by mistake would show true here.
    EXPECT_NE(g.engine->Find("Racer")->GetComponent<engine::VehicleController>()->controlEnabled, true);
}

TEST_F(Level, PauseSlowsTheGameAndResumeRestoresFullSpeed) {
    GameObject* pause = g.engine->FindPath("Canvas/Pause");
    EXPECT_FALSE(pause->activeSelf()) << "the level starts unpaused";
    // The steps run on one menu and build on each other, so their order matters. Leaving the pause
    // after slow motion goes to 1 and not back to 0.5, and switching slow motion off during a
    // pause also sets 1 while the panel stays up. The actions are lambdas without captures, which
    // is what lets them be stored as plain function pointers.
    struct Step {
        void (*act)(game::GameMenu&);
        float scale;
        bool paused;
    } steps[] = {
        {[](game::GameMenu& m) { m.PauseGame(); }, 0.2f, true},
        {[](game::GameMenu& m) { m.ExitPause(); }, 1, false},
        {[](game::GameMenu& m) { m.SlowMotion(true); }, 0.5f, false},
        {[](game::GameMenu& m) { m.PauseGame(); }, 0.2f, true},
        {[](game::GameMenu& m) { m.ExitPause(); }, 1, false},
        {[](game::GameMenu& m) { m.PauseGame(); }, 0.2f, true},
        {[](game::GameMenu& m) { m.SlowMotion(false); }, 1, true},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.act(*menu);
        EXPECT_FLOAT_EQ(g.engine->timeScale(), s.scale) << "step " << i;
        EXPECT_EQ(pause->activeSelf(), s.paused) << "step " << i;
        ++i;
    }
}

TEST_F(Level, SettingsActOnTheSceneAndAreKept) {
    menu->Shadow(false);
    EXPECT_EQ(g.engine->Find("Directional Light")->GetComponent<engine::Light>()->shadows, engine::LightShadows::None);
    EXPECT_EQ(g.store().ReadInt("Shadow"), 0);
    EXPECT_TRUE(g.engine->log().Contains("Shadow"));
    menu->Shadow(true);
    EXPECT_EQ(g.engine->Find("Directional Light")->GetComponent<engine::Light>()->shadows, engine::LightShadows::Soft);

    auto* fx = g.engine->FindObjectOfType<engine::PostEffects>();
    // One switch drives two effects and two stored keys, so both pairs are checked together.
    menu->Prism(false);
    EXPECT_FALSE(fx->ambientOcclusion);
    EXPECT_FALSE(fx->colorGrading);
    EXPECT_EQ(g.store().ReadInt("Effect"), 0);
    EXPECT_EQ(g.store().ReadInt("Ambient"), 0);
    menu->Prism(true);
    EXPECT_TRUE(fx->ambientOcclusion && fx->colorGrading);
    EXPECT_TRUE(g.engine->log().Contains("Prism Is On"));

    // The fraction is cut off, not rounded: 2.7 is stored as 2.
    menu->Traffic(2.7f);
    EXPECT_EQ(g.store().ReadInt("Traffic"), 2);

    // The argument is not the percentage itself. A 3 is stored as 70, and the engine receives 70 /
    // 100 = 0.7.
    menu->RenderScale(3);
    EXPECT_EQ(g.store().ReadInt("RenderScale"), 70);
    EXPECT_FLOAT_EQ(g.engine->renderScale(), 0.7f);

    // The volume acts on the bound car, so one has to be spawned first. The same value goes to
    // both the idle and the maximum engine volume.
    auto* vc = Spawn(1)->GetComponent<engine::VehicleController>();
    menu->ChangeVolume(0.3f);
    EXPECT_FLOAT_EQ(g.store().ReadFloat("CarVolume"), 0.3f);
    EXPECT_TRUE(vc->engineOffSounds);
    EXPECT_FLOAT_EQ(vc->idleEngineSoundVolume, 0.3f);
    EXPECT_FLOAT_EQ(vc->maxEngineSoundVolume, 0.3f);
    menu->ChangeMusicVolume(0.6f);
    EXPECT_FLOAT_EQ(g.store().ReadFloat("MusicVolume"), 0.6f) << "kept even without a music player";
    // There is no music player in this scene, so the call only has to return without failing.
    menu->ChangeMusic();
}

TEST_F(Level, TheMoneyDisplayFollowsTheStore) {
    g.engine->Frame(1 / 60.f);
    EXPECT_EQ(g.engine->FindPath("Canvas/Money")->GetComponent<engine::Text>()->text, "5000");
    // The controller is told nothing about this write. The text has to come from reading the store
    // again during the next frame, and it shows the digits without separators.
    g.store().WriteInt("Money", 123456);
    g.engine->Frame(1 / 60.f);
    EXPECT_EQ(g.engine->FindPath("Canvas/Money")->GetComponent<engine::Text>()->text, "123456");
}

}  // namespace
