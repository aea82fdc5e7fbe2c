/*
 * Ties each component class to the text name it goes by in the type registry. It is one flat list
 * of calls, and no call here uses the result of another. The class and its name are given
 * separately, so renaming a class in C++ leaves its registered name as it was.
 */
#include "game/register_game.h"

#include "engine/core/reflection.h"
#include "game/fuel_ads/fuel_shower.h"
#include "game/fuel_ads/rewarded_ad.h"
#include "game/core/color_picker_bridge.h"
#include "game/garage/garage.h"
#include "game/garage/garage_choice.h"
#include "game/garage/garaget.h"
#include "game/garage/showroom_camera.h"
#include "game/garage/turntable.h"
#include "game/menus/first_loading.h"
#include "game/menus/loading.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_audio.h"
#include "game/menus/scene_change.h"
#include "game/menus/start_scene_script.h"
#include "game/modes/drift_this_way.h"
#include "game/modes/end_drift.h"
#include "game/modes/end_race.h"
#include "game/modes/openworld_mode.h"
#include "game/modes/race_parts.h"
#include "game/modes/racing_mode.h"
#include "game/play/camera_move.h"
#include "game/play/car_instantiate.h"
#include "game/play/grid_slot.h"
#include "game/play/controller_set.h"
#include "game/play/game_menu.h"
#include "game/play/speedometer.h"
#include "game/scoring/drift.h"
#include "game/scoring/show_score.h"

namespace game {

// The list is kept by hand: a new script needs its include above and a line of its own here.
void RegisterGameComponents(engine::TypeRegistry& types) {
    types.Add<FirstLoading>("FirstLoading");
    types.Add<StartSceneScript>("StartSceneScript");
    types.Add<Loading>("Loading");
    types.Add<MainMenu>("MainMenu");
    // The name follows the class's own spelling, lower-case first letter included; text that
    // refers to the type has to match the string, not the style of its neighbours.
    types.Add<mainMenuAudio>("mainMenuAudio");
    types.Add<GameMenu>("GameMenu");
    types.Add<Controller_set>("Controller_set");
    types.Add<CameraMove>("CameraMove");
    types.Add<Speedometer>("Speedometer");
    types.Add<ColorPickerBridge>("ColorPickerBridge");
    types.Add<Garage>("Garage");
    types.Add<Garage_Choice>("Garage_Choice");
    types.Add<Garaget>("Garaget");
    types.Add<SceneChange>("SceneChange");
    types.Add<CarInstantiate>("CarInstantiate");
    types.Add<GridSlot>("GridSlot");
    types.Add<ShowroomCamera>("ShowroomCamera");
    types.Add<Turntable>("Turntable");
    types.Add<RacingMode>("RacingMode");
    types.Add<EndRace>("EndRace");
    types.Add<FinalRace>("FinalRace");
    types.Add<AIBrakeZone>("AIBrakeZone");
    types.Add<Brake>("Brake");
    types.Add<Racing>("Racing");
    types.Add<RaceCheckpoint>("RaceCheckpoint");
    types.Add<OpenworldMode>("OpenworldMode");
    types.Add<RewardedAd>("RewardedAd");
    types.Add<Fuel_Shower>("Fuel_Shower");
    // The base class DriftChain has no line of its own: its CloseChain is pure virtual, so no
    // object of it can be made. Its fields reach the tables of the classes that score chains
    // through DescribeChain.
    types.Add<Drift>("Drift");
    types.Add<ShowScore>("ShowScore");
    types.Add<EndDrift>("EndDrift");
    types.Add<DriftThisWay>("DriftThisWay");
    types.Add<DriftThisWayTrigger>("DriftThisWayTrigger");
}

}  // namespace game
