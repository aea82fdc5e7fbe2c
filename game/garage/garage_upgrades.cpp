// The garage's performance upgrades: motor, fuel tank, brake and nitro steps bought through a
// confirmation, and the suspension-and-camber setup previewed live on the shown car.
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/garage/garage.h"

namespace game {

// One purchasable step. The price is a pointer to a Garage member, not a copied number, so
// StepUpgrade reads whatever that member holds at the moment of purchase.
struct Garage::Upgrade {
    std::string_view suffix;
    float step;
    float cap;
    int Garage::*price;
    bool fitsNitro;
};

namespace {
constexpr float kStep = 20, kCap = 60, kNitroStep = 50, kNitroCap = 200;
}  // namespace

void Garage::OpenSure(const ObjectRef& panel) {
    Click();
    // Closes the confirmation that was open before, so that only one of the four is up. It hides
    // SurePanel too, which is why both panels are shown after this call.
    backSure();
    SetShown(SurePanel, true);
    SetShown(panel, true);
}

void Garage::motoreSurev() { OpenSure(MotorSure); }
void Garage::FuelSureV() { OpenSure(FuelSure); }
void Garage::Breaksurev() { OpenSure(BreakeSure); }
void Garage::NitroSurev() { OpenSure(NitroSure); }

void Garage::backSure() {
    Click();
    for (auto* panel : {&FuelSure, &BreakeSure, &MotorSure, &NitroSure, &SurePanel}) SetShown(*panel, false);
}

void Garage::UpMotor() { StepUpgrade({suffix::Motor, kStep, kCap, &Garage::MotorPay, false}); }
void Garage::UpFuel() { StepUpgrade({suffix::Fuel, kStep, kCap, &Garage::FuelPay, false}); }
void Garage::UpBreak() { StepUpgrade({suffix::Break, kStep, kCap, &Garage::BreakPay, false}); }
void Garage::Nitro() { StepUpgrade({suffix::Nitro, kNitroStep, kNitroCap, &Garage::NitroPay, true}); }

// The common path of the four purchases. Money is checked before the cap, and the confirmation
// closes whichever way it ends.
void Garage::StepUpgrade(const Upgrade& upgrade) {
    Click();
    const int price = this->*upgrade.price;
    const std::string amountKey = ShownKey(upgrade.suffix);
    if (!CanPay(price)) {
        Attention(0);
    } else if (Store().ReadFloat(amountKey) + upgrade.step <= upgrade.cap) {
        if (upgrade.fitsNitro)
            if (auto* car = ShownController()) car->nitroFitted = true;
        // The payment and the new amount belong to one batch. With a step of 20 and a cap of 60, a
        // stored 40 becomes 60; at 60 the sum would be 80, so this branch is not reached and
        // nothing is charged.
        Store().BeginBatch();
        Pay(price);
        Store().WriteFloat(amountKey, Store().ReadFloat(amountKey) + upgrade.step);
        Store().CommitBatch();
    } else {
        Attention(1);
    }
    backSure();
}

// ---- suspension and camber

void Garage::SpringButton() {
    SetShown(changcarpanel, false);
    // Deg, Rsus and Fsus start from the shown car's saved setup because BuySpring writes all
    // three. A player who moves only the front then buys the new front with the old rear and
    // camber.
    Deg = Store().ReadFloat(ShownKey(suffix::degress));
    SetShown(UpPanel, false);
    SetShown(suspensionPanel, true);
    Click();
    Rsus = Store().ReadFloat(ShownKey(suffix::RSus));
    Fsus = Store().ReadFloat(ShownKey(suffix::FSus));
}

// Previews on the front pair and keeps the value in Fsus; the store is not touched until
// BuySpring.
void Garage::SpringFront(float Sp) {
    Click();
    SetShown(BuySpringButton, true);
    if (auto* car = ShownController())
        for (auto* wheel : {car->FR.Get(), car->FL.Get()})
            if (wheel) wheel->suspensionDistance = Sp;
    Fsus = Sp;
}

void Garage::SpringRear(float Sp) {
    Click();
    SetShown(BuySpringButton, true);
    if (auto* car = ShownController())
        for (auto* wheel : {car->RR.Get(), car->RL.Get()})
            if (wheel) wheel->suspensionDistance = Sp;
    Rsus = Sp;
}

void Garage::Degress(float deg) {
    SetShown(BuySpringButton, true);
    Click();
    SetCamber(deg);
    Deg = deg;
}

void Garage::BuySpring() {
    Click();
    if (!CanPay(SpringPay)) {
        Attention(1);
        return;
    }
    // A single SpringPay covers front, rear and camber, however many of them were changed.
    Store().BeginBatch();
    Store().WriteFloat(ShownKey(suffix::FSus), Fsus);
    Store().WriteFloat(ShownKey(suffix::RSus), Rsus);
    Store().WriteFloat(ShownKey(suffix::degress), Deg);
    SetShown(BuySpringButton, false);
    Pay(SpringPay);
    Store().CommitBatch();
}

void Garage::BackSpring() {
    SetShown(changcarpanel, true);
    Click();
    SetShown(UpPanel, true);
    SetShown(suspensionPanel, false);
    // Puts the saved setup back on the car, which undoes a preview that was not bought. After
    // BuySpring the store already holds the previewed values, so the same two calls keep them.
    SetSuspension(Store().ReadFloat(ShownKey(suffix::FSus)), Store().ReadFloat(ShownKey(suffix::RSus)));
    SetCamber(Store().ReadFloat(ShownKey(suffix::degress)));
}

void Garage::SetSuspension(float front, float rear) {
    auto* car = ShownController();
    if (!car) return;
    for (auto* wheel : {car->FR.Get(), car->FL.Get()})
        if (wheel) wheel->suspensionDistance = front;
    for (auto* wheel : {car->RR.Get(), car->RL.Get()})
        if (wheel) wheel->suspensionDistance = rear;
}

// The camber setters act on the car the vehicle registry holds as the active player car,
// which is the car shown last.
void Garage::SetCamber(float degrees) {
    auto* car = engine::VehicleController::ActivePlayerCar(engine());
    engine::VehicleController::SetFrontCamber(car, degrees);
    engine::VehicleController::SetRearCamber(car, degrees);
}

}  // namespace game
