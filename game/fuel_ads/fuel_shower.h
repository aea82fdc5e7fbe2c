#pragma once
// The level's fuel gauge and refuelling. Three seconds into a level run it takes the car's
// name from the GameMenu beside it, measures the gauge against the fuel the car has, and
// gives the car the fuel this car had left at the end of its last run. From then on it
// shows and stores the fuel every 3 s and opens the empty-tank panel once when the tank is
// dry. Refills (after a rewarded video, or for 400 money) fill the tank to the car's fuel
// upgrade plus 30.
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/fuel_ads/video_flow.h"

namespace game {

class Fuel_Shower : public RewardedVideoScript {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static constexpr float kRefill = 30;
    static constexpr int kCashPrice = 400;

    engine::Ref<engine::RectTransform> FuelShower;
    ObjectRef LoaingMassage;
    ObjectRef ErrorMail;
    ObjectRef LowMoneyMassage;
    ObjectRef SucsessFuelMassage;
    bool b = true;
    engine::Ref<engine::VehicleController> Car;
    float m = 0;
    std::string SS;
    ObjectRef panel;
    bool once = true;

    void Start() override;

    void ShowAd();
    void BuyAd();
    void BuyCash();
    void ShowBuyPanel(engine::GameObject* Panel);
    void CloseBuyPanel(engine::GameObject* Panel);

    static void Describe(engine::Schema<Fuel_Shower>& s);

private:
    TimedSequence Opening();
    TimedSequence Check();
    engine::GameObject* LoadingMessage() const override { return LoaingMassage.Get(); }
    void VideoRewarded() override { StartSequence(Refill()); }
    void VideoFailed() override { StartSequence(ErrorMessage()); }
    TimedSequence Refill();
    TimedSequence ErrorMessage();
    TimedSequence LowMoneyMessage();
    engine::VehicleController* PlayerCar() const;
    std::string CarKeyPrefix() const;
    void ShowGauge();
};

}  // namespace game
