/*
 * Shows one control layout out of a list, where the position in the list is the stored control
 * type, and later reveals the nitro buttons. Start restores the stored choice and mirrors it in
 * the chooser; Control hides the layouts, stores the new choice and shows it. Both end in Show,
 * which maps a number outside the list to the first layout.
 */
#include "game/play/controller_set.h"

#include "engine/vehicle/vehicle_controller.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace game {

namespace {
constexpr float kNitroCheckDelay = 1.5f;
}

void Controller_set::Start() {
    const int type = Known(Store().ReadInt(key::Controll));
    Show(type);
    if (Setter_DropDown) Setter_DropDown->SetValue(type);
    StartSequence(Nitro_Key());
}

void Controller_set::Control(int type) {
    for (auto& layout : ControllType) SetShown(layout, false);
    // The number is stored as given; Known is applied when it is read back or shown.
    Store().WriteInt(key::Controll, type);
    Show(type);
}

// A type this level has no layout for (a store from another version) is the first layout.
int Controller_set::Known(int type) const {
    return type >= 0 && type < static_cast<int>(ControllType.size()) ? type : 0;
}

void Controller_set::Show(int type) {
    // Known answers 0 for an empty list too, so without this return the index would be past the
    // end.
    if (ControllType.empty()) return;
    SetShown(ControllType[static_cast<size_t>(Known(type))], true);
}

TimedSequence Controller_set::Nitro_Key() {
    // GameMenu::CarInstantiate sets `nitroFitted` during the car's setup, so the check is put off
    // instead of being made in Start. It is made once.
    co_await Wait(kNitroCheckDelay);
    engine::VehicleController* car = engine::VehicleController::ActivePlayerCar(engine());
    if (!car || !car->nitroFitted) co_return;
    for (auto& key : Nitro_Keys) SetShown(key, true);
}

void Controller_set::Describe(engine::Schema<Controller_set>& s) {
    s.Doc("the on-screen control layouts, their chooser and the nitro buttons");
    s.Field("Nitro_Keys", &Controller_set::Nitro_Keys, "the nitro buttons, shown when the car has nitro");
    s.Field("ControllType", &Controller_set::ControllType, "the control layouts; the position is the control type");
    s.Field("Setter_DropDown", &Controller_set::Setter_DropDown, "the chooser; its entries follow ControllType");
    s.Handler("Control", &Controller_set::Control);
}

}  // namespace game
