#pragma once
// The garage: a showroom of every car dressed in its saved setup, browsing, buying and
// choosing cars, the cosmetic panels (wheels, spoilers, paint, glass tint, underglow, plate)
// with preview and revert, and the performance upgrades with the suspension-and-camber setup.
// Nothing is cached: each handler reads what it needs from the store and writes at once.
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/projector.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/script.h"

namespace game {

class Garage : public Script {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // ---- showroom
    engine::Ref<engine::Text> MoneyShow;
    engine::Ref<engine::Text> CarPayTex;
    std::vector<std::string> tax;  // body textures, indexed by a car's "Cl"
    std::vector<ObjectRef> Cars;
    std::vector<ObjectRef> Attentiontexts;
    std::vector<int> CarPays;
    ObjectRef BuyPanel;
    ObjectRef UpPanel;
    ObjectRef changcarpanel;
    ObjectRef AttentionMess;
    int CarNumber = 0;
    engine::Ref<engine::AudioSource> ClickSound;
    std::vector<engine::Ref<engine::Material>> ShadowsMaterial;  // one per car, then the off material

    // ---- wheels, spoilers, paint
    int CurrentTax = 0;
    int WheelPay = 0, SpoilerPay = 0, ColorPay = 0;
    std::vector<ObjectRef> Panels;
    ObjectRef WheelPanel;
    ObjectRef WheelBuyButton;
    ObjectRef SpoilerUpPanel;
    ObjectRef SpoilerBuyButton;
    ObjectRef BuyColorButton;
    ObjectRef BuyColorPanel;
    std::string Wheelbuytag;
    std::string SpoilerBuytag;

    // ---- performance
    int MotorPay = 0, FuelPay = 0, BreakPay = 0, SpringPay = 0, NitroPay = 0;
    ObjectRef suspensionPanel;
    ObjectRef BuySpringButton;
    ObjectRef NitroNo;
    ObjectRef NitroSure, FuelSure, MotorSure, BreakeSure;
    ObjectRef SurePanel;
    engine::Ref<engine::Slider> Fuel, Motor, Break, nitro;
    float Fsus = 0, Rsus = 0, Deg = 0;

    // ---- glass, underglow, plate
    int ShadowPay = 0, PelakPay = 0;
    ObjectRef GlassPanel;
    ObjectRef ShadowPanel;
    ObjectRef BuyShadowButton;
    ObjectRef PelakPanel;
    ObjectRef BuyPelakButton;
    engine::Ref<engine::Slider> ShadowSlider;
    engine::Ref<engine::InputField> PelakInput;  // its limit bounds the plate text
    engine::Ref<engine::Projector> Shadowb;
    std::vector<engine::Ref<engine::TextMesh>> Pelak;

    void Start() override;
    void Update() override;

    // showroom
    void NextCar();
    void PastCar();
    void BuyCar();
    void ChangScene(std::string SceneName);
    void Help(engine::GameObject* HelpPanel);
    void Attention(int mess);

    // wheels, spoilers, paint
    void WheelUp();
    void ChangWheel(std::string Wheeltag);
    void BuyWheel();
    void BackWh();
    void SpoilerUP();
    void SpoilerChange(std::string Spoilertag);
    void BuySpoiler();
    void BackSp();
    void DeleteSpoiler();
    void ClButton();
    void ChangColor(int color);
    void BuyColor();
    void BackCl();
    void click_Choice();

    // performance
    void motoreSurev();
    void FuelSureV();
    void Breaksurev();
    void NitroSurev();
    void backSure();
    void UpMotor();
    void UpFuel();
    void UpBreak();
    void Nitro();
    void SpringButton();
    void SpringFront(float Sp);
    void SpringRear(float Sp);
    void Degress(float deg);
    void BuySpring();
    void BackSpring();

    // glass, underglow, plate
    void BLGlass();
    void BackGlass();
    void Shadow_Open();
    void Shadow_Bool(float Shadow);
    void Shadow_Buy();
    void Shadow_Close();
    void Pelak_Open();
    void Pelak_Edit(std::string Input);
    void Pelak_Buy();
    void Pelak_Close();

    static void Describe(engine::Schema<Garage>& s);

private:
    struct Upgrade;
    TimedSequence Sattention();
    void Click();
    void ShowCar(int index);
    void ShowOwnershipPanels();
    void DressCar(engine::GameObject& car, int& shadowCount);
    void StepUpgrade(const Upgrade& upgrade);
    void OpenSure(const ObjectRef& panel);
    void SetSuspension(float front, float rear);
    void SetCamber(float degrees);

    engine::GameObject* ShownCar() const;
    engine::VehicleController* ShownController() const;
    std::string ShownKey(std::string_view suffix) const;
    // Whether the player has `price` and the price is sound; refusals say why.
    bool CanPay(int price) const;
    void Pay(int price);
    // Shown objects of the shown car with this tag, in hierarchy order.
    std::vector<engine::GameObject*> Tagged(std::string_view tag) const;
    engine::GameObject* FirstTagged(std::string_view tag) const;
    bool HasModel(std::string_view tag) const;
    const std::string& Texture(int index) const;
    engine::Material* OffGlow() const;
    engine::Material* CarGlow() const;
};

}  // namespace game
