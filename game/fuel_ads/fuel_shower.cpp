#include "game/fuel_ads/fuel_shower.h"

#include "game/core/car_tags.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/play/game_menu.h"

namespace game {

void Fuel_Shower::Start() { StartSequence(Opening()); }

engine::VehicleController* Fuel_Shower::PlayerCar() const {
    engine::GameObject* player = engine().FindWithTag(kPlayerTag);
    return player ? player->GetComponent<engine::VehicleController>() : nullptr;
}

// Before the opening has read the car's name, the GameMenu's is the one to use.
std::string Fuel_Shower::CarKeyPrefix() const {
    if (!SS.empty()) return SS;
    auto* menu = GetComponent<GameMenu>();
    return menu ? menu->ss : std::string();
}

void Fuel_Shower::ShowGauge() {
    if (FuelShower && Car) FuelShower->width = Car->fuelTank * m;
}

TimedSequence Fuel_Shower::Opening() {
    co_await Wait(3.f);
    if (auto* menu = GetComponent<GameMenu>()) SS = menu->ss;
    Car = PlayerCar();
    if (!Car) co_return;
    // A car that no mode spawned (free driving) is named by its own object.
    if (SS.empty()) SS = CarName(Car->gameObject()->name());
    const std::string fuelKey = CarKey(SS, suffix::Fuel_Show);
    // The gauge's authored width stands for the fuel the car has now; a car that has none
    // is measured against what a refill would give it, so the scale stays finite.
    float measuredFuel = Car->fuelTank > 0 ? Car->fuelTank : Store().ReadFloat(CarKey(SS, suffix::Fuel)) + kRefill;
    if (FuelShower) m = FuelShower->width / measuredFuel;
    if (!Store().Contains(fuelKey)) Store().WriteFloat(fuelKey, Car->fuelTank);
    Car->fuelTank = Store().ReadFloat(fuelKey);
    ShowGauge();
    StartSequence(Check());
}

TimedSequence Fuel_Shower::Check() {
    for (;;) {
        if (Car) {
            ShowGauge();
            Store().WriteFloat(CarKey(SS, suffix::Fuel_Show), Car->fuelTank);
            if (Car->fuelTank == 0.f && once) {
                SetShown(panel, true);
                once = false;
            }
        }
        co_await Wait(3.f);
    }
}

void Fuel_Shower::ShowAd() { StartSequence(RewardedVideoFlow()); }

void Fuel_Shower::BuyAd() { StartSequence(RewardedVideoFlow()); }

// Money is taken only when there is a car to fill.
void Fuel_Shower::BuyCash() {
    if (Store().ReadInt(key::Money) < kCashPrice) {
        StartSequence(LowMoneyMessage());
        return;
    }
    if (!PlayerCar()) return;
    Store().WriteInt(key::Money, Store().ReadInt(key::Money) - kCashPrice);
    StartSequence(Refill());
}

// The refill replaces what is in the tank; it is not added to it. With no car in the level
// there is nothing to fill and nothing to announce.
TimedSequence Fuel_Shower::Refill() {
    engine::VehicleController* car = PlayerCar();
    if (!car) co_return;
    car->fuelTank = Store().ReadFloat(CarKey(CarKeyPrefix(), suffix::Fuel)) + kRefill;
    SetShown(SucsessFuelMassage, true);
    co_await Wait(1.f);
    SetShown(SucsessFuelMassage, false);
}

TimedSequence Fuel_Shower::ErrorMessage() {
    SetShown(ErrorMail, true);
    co_await Wait(3.f);
    SetShown(ErrorMail, false);
}

TimedSequence Fuel_Shower::LowMoneyMessage() {
    SetShown(LowMoneyMassage, true);
    co_await Wait(2.f);
    SetShown(LowMoneyMassage, false);
}

void Fuel_Shower::ShowBuyPanel(engine::GameObject* Panel) {
    if (Panel) Panel->SetActive(true);
}

void Fuel_Shower::CloseBuyPanel(engine::GameObject* Panel) {
    if (Panel) Panel->SetActive(false);
}

void Fuel_Shower::Describe(engine::Schema<Fuel_Shower>& s) {
    s.Doc("the level's fuel gauge: carried-over fuel, the empty-tank panel, video and cash refills");
    s.Field("FuelShower", &Fuel_Shower::FuelShower, "the gauge bar; its width shows the fuel");
    s.Field("LoaingMassage", &Fuel_Shower::LoaingMassage, "loading message, shown while a video is being fetched");
    s.Field("ErrorMail", &Fuel_Shower::ErrorMail, "message that no video was available");
    s.Field("LowMoneyMassage", &Fuel_Shower::LowMoneyMassage, "message that the money does not cover a refill");
    s.Field("SucsessFuelMassage", &Fuel_Shower::SucsessFuelMassage, "message that the tank was refilled");
    s.Field("panel", &Fuel_Shower::panel, "the empty-tank panel");
    s.State("b", &Fuel_Shower::b, "set from the start; nothing reads it");
    s.State("Car", &Fuel_Shower::Car, "the player car's controller, bound by the opening");
    s.State("m", &Fuel_Shower::m, "gauge width per unit of fuel");
    s.State("SS", &Fuel_Shower::SS, "the car's name, prefix of its keys");
    s.State("once", &Fuel_Shower::once, "cleared when the empty-tank panel has been shown");
    s.Handler("ShowAd", &Fuel_Shower::ShowAd);
    s.Handler("BuyAd", &Fuel_Shower::BuyAd);
    s.Handler("BuyCash", &Fuel_Shower::BuyCash);
    s.Handler("ShowBuyPanel", &Fuel_Shower::ShowBuyPanel);
    s.Handler("CloseBuyPanel", &Fuel_Shower::CloseBuyPanel);
}

}  // namespace game
