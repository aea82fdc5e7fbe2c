/*
 * Fills the store with starting values in one batch, unless the key ChooseCar exists. Global
 * settings and the two starting cars are written first, then a loop gives each listed car the same
 * defaults, and Car_20's body colour comes last.
 */
#include "game/core/first_run.h"

#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace game {

bool InitialiseFirstRun(ProgressStore& store, int screenWidth, int screenHeight, const std::vector<std::string>& cars) {
    // Presence counts, not the value: a stored 0 also means the run is done. Past this check the
    // writes overwrite, so an existing balance would go back to 5000.
    if (store.Contains(key::ChooseCar)) return false;
    store.BeginBatch();
    store.WriteFloat(key::CarVolume, 0.5f);
    store.WriteFloat(key::MusicVolume, 0.8f);
    store.WriteInt(key::ResWidth, screenWidth);
    store.WriteInt(key::ResHeight, screenHeight);
    // Ownership does not depend on the list: a starting car missing from it is still owned, but
    // gets none of the loop's defaults.
    store.WriteInt(CarKey(car::Zerar, suffix::Owned), 1);
    store.WriteInt(CarKey(car::Car_20, suffix::Owned), 1);
    store.WriteInt(key::Money, 5000);
    store.WriteInt(key::ChooseCar, 1);
    store.WriteInt(key::Jungle, 0);
    store.WriteInt(key::DockYard, 0);
    store.WriteInt(key::CitySame, 1);
    store.WriteInt(key::DriftLevellock, 1);
    store.WriteInt(key::RaceLevellock, 1);
    store.WriteInt(key::Resolution, 0);
    store.WriteInt(key::Shadow, 1);
    store.WriteInt(key::Traffic, 3);
    store.WriteInt(key::Effect, 0);
    store.WriteInt(key::Ambient, 1);
    for (const std::string& car : cars) {
        // Equal channels make a neutral grey, 0.619 here; Car_20 ends on the darker 0.295.
        for (auto colour : {suffix::Red, suffix::Green, suffix::Blue}) store.WriteFloat(CarKey(car, colour), 0.619f);
        for (auto glass : {suffix::GlassRed, suffix::GlassGreen, suffix::GlassBlue}) store.WriteFloat(CarKey(car, glass), 0.0f);
        store.WriteFloat(CarKey(car, suffix::Nitro), 0.0f);
        // The same text as kStockWheelsTag; the two must stay equal.
        store.WriteText(CarKey(car, suffix::Wh), "Wheel1");
        store.WriteText(CarKey(car, suffix::sp), "0");
        store.WriteInt(CarKey(car, suffix::Cl), 17);
        for (auto upgrade : {suffix::Motor, suffix::Fuel, suffix::Break}) store.WriteFloat(CarKey(car, upgrade), 0.0f);
        store.WriteFloat(CarKey(car, suffix::FSus), 0.1f);
        store.WriteFloat(CarKey(car, suffix::RSus), 0.1f);
        store.WriteFloat(CarKey(car, suffix::degress), 0.0f);
        store.WriteText(CarKey(car, suffix::Pelak), "Kestraline");
        store.WriteInt(CarKey(car, suffix::Shadow), 0);
    }
    // After the loop, so that this car's own body colour wins over the common one.
    for (auto colour : {suffix::Red, suffix::Green, suffix::Blue}) store.WriteFloat(CarKey(car::Car_20, colour), 0.295f);
    store.CommitBatch();
    return true;
}

}  // namespace game
