#include "game/garage/garage.h"

#include "engine/render/mesh_renderer.h"
#include "game/core/car_tags.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/garage/garage_choice.h"

namespace game {

namespace {

constexpr size_t kOffGlow = 25;  // the underglow-off material follows one material per car
constexpr float kGlassAlpha = 0.34f;

void ShowRenderer(engine::GameObject& object, bool shown) {
    if (auto* r = object.GetComponent<engine::MeshRenderer>()) r->SetEnabled(shown);
}

// Every object of the hierarchy, the root included, depth first in hierarchy order.
template <class Visit>
void Walk(engine::GameObject& root, bool shownOnly, const Visit& visit) {
    if (shownOnly && !root.activeInHierarchy()) return;
    visit(root);
    for (auto* child : root.children()) Walk(*child, shownOnly, visit);
}

bool ContainsTag(engine::GameObject& car, std::string_view tag) {
    bool found = false;
    Walk(car, false, [&](engine::GameObject& o) { found = found || o.CompareTag(tag); });
    return found;
}

}  // namespace

// ---- scene start and refresh

void Garage::Start() {
    for (int price : {WheelPay, SpoilerPay, ColorPay, MotorPay, FuelPay, BreakPay, SpringPay, NitroPay, ShadowPay, PelakPay})
        if (price < 0) engine().log().Error("garage: a negative price is refused, so that buying never pays out");
    int shadowCount = 0;
    for (auto& car : Cars)
        if (car) DressCar(*car, shadowCount);
    for (auto& car : Cars) SetShown(car, false);

    int chosen = Store().ReadInt(key::ChooseCar);
    if (chosen < 0 || chosen >= static_cast<int>(Cars.size())) {
        engine().log().Error("garage: the chosen car " + std::to_string(chosen) + " is not in the showroom; showing the first");
        chosen = 0;
    }
    ShowCar(chosen);
    ShowOwnershipPanels();
}

void Garage::DressCar(engine::GameObject& car, int& shadowCount) {
    const std::string name = CarName(car.name());
    auto carKey = [&](std::string_view suffix) { return CarKey(name, suffix); };
    auto* controller = car.GetComponent<engine::VehicleController>();
    if (controller) {
        for (auto* wheel : {controller->RL.Get(), controller->RR.Get()})
            if (wheel) wheel->suspensionDistance = Store().ReadFloat(carKey(suffix::RSus));
        for (auto* wheel : {controller->FL.Get(), controller->FR.Get()})
            if (wheel) wheel->suspensionDistance = Store().ReadFloat(carKey(suffix::FSus));
        engine::VehicleController::SetFrontCamber(controller, Store().ReadFloat(carKey(suffix::degress)));
        engine::VehicleController::SetRearCamber(controller, Store().ReadFloat(carKey(suffix::degress)));
        const float nitroBought = Store().ReadFloat(carKey(suffix::Nitro));
        if (nitroBought != 0) {
            controller->nitroFitted = true;
            controller->nitroAmount += nitroBought;
        }
    }

    std::string wheels = Store().ReadText(carKey(suffix::Wh));
    if (!ContainsTag(car, wheels)) {
        engine().log().Error("garage: " + name + " has no wheels '" + wheels + "'; showing its stock wheels");
        wheels = kStockWheelsTag;
    }
    std::string spoiler = Store().ReadText(carKey(suffix::sp));
    if (spoiler != "0" && !ContainsTag(car, spoiler)) {
        engine().log().Error("garage: " + name + " has no spoiler '" + spoiler + "'; showing none");
        spoiler = "0";
    }
    int texture = Store().ReadInt(carKey(suffix::Cl));
    if (texture < 0 || texture >= static_cast<int>(tax.size())) {
        engine().log().Error("garage: " + name + " has no body texture " + std::to_string(texture) + "; showing the first");
        texture = 0;
    }
    const engine::Color paint{Store().ReadFloat(carKey(suffix::Red)), Store().ReadFloat(carKey(suffix::Green)),
                              Store().ReadFloat(carKey(suffix::Blue)), 1};
    const engine::Color tint{Store().ReadFloat(carKey(suffix::GlassRed)), Store().ReadFloat(carKey(suffix::GlassGreen)),
                             Store().ReadFloat(carKey(suffix::GlassBlue)), kGlassAlpha};

    Walk(car, true, [&](engine::GameObject& o) {
        if (o.CompareTag(wheels) || o.CompareTag(spoiler)) ShowRenderer(o, true);
        auto* renderer = o.GetComponent<engine::MeshRenderer>();
        if (o.CompareTag(kBodyTag) && renderer) {
            renderer->material()->mainTexture = Texture(texture);
            renderer->material()->color = paint;
        }
        if (o.CompareTag(kGlassTag) && renderer) renderer->material()->color = tint;
        if (o.CompareTag(kShadowTag)) {
            if (auto* projector = o.GetComponent<engine::Projector>()) {
                const size_t k = static_cast<size_t>(shadowCount);
                if (Store().ReadInt(carKey(suffix::Shadow)) != 0 && k < ShadowsMaterial.size() && ShadowsMaterial[k]) {
                    projector->material = ShadowsMaterial[k].Get();
                    projector->material->color = {Store().ReadFloat(carKey(suffix::Shadow_R)),
                                                  Store().ReadFloat(carKey(suffix::Shadow_G)),
                                                  Store().ReadFloat(carKey(suffix::Shadow_B)), 1};
                } else {
                    projector->material = OffGlow();
                }
            }
            ++shadowCount;
        }
        if (o.CompareTag(kPlateTag))
            if (auto* label = o.GetComponent<engine::TextMesh>()) label->text = Store().ReadText(carKey(suffix::Pelak));
    });
}

void Garage::Update() {
    if (CarPayTex && CarNumber < static_cast<int>(CarPays.size()))
        CarPayTex->text = std::to_string(CarPays[static_cast<size_t>(CarNumber)]);
    if (MoneyShow) MoneyShow->text = std::to_string(Store().ReadInt(key::Money));

    engine::VehicleController* car = ShownController();
    if (!car) return;
    if (Fuel) Fuel->SetValue(car->fuelTank + Store().ReadFloat(ShownKey(suffix::Fuel)));
    if (Motor) Motor->SetValue(car->engineTorque + Store().ReadFloat(ShownKey(suffix::Motor)));
    if (Break) Break->SetValue(car->brakeTorque + Store().ReadFloat(ShownKey(suffix::Break)));
    if (nitro) nitro->SetValue(Store().ReadFloat(ShownKey(suffix::Nitro)));
    SetShown(NitroNo, !car->nitroFitted);
}

// ---- browsing and buying

void Garage::NextCar() {
    Click();
    if (CarNumber + 1 <= static_cast<int>(Cars.size()) - 1) ++CarNumber;
    ShowCar(CarNumber);
    if (Store().ReadInt(ShownKey(suffix::Owned)) != 0) Store().WriteInt(key::ChooseCar, CarNumber);
    ShowOwnershipPanels();
}

void Garage::PastCar() {
    Click();
    if (CarNumber - 1 >= 0) --CarNumber;
    ShowCar(CarNumber);
    if (Store().ReadInt(ShownKey(suffix::Owned)) != 0) Store().WriteInt(key::ChooseCar, CarNumber);
    ShowOwnershipPanels();
}

void Garage::BuyCar() {
    Click();
    if (CarNumber >= static_cast<int>(CarPays.size())) {
        engine().log().Error("garage: the shown car has no price; it is not for sale");
        return;
    }
    const int price = CarPays[static_cast<size_t>(CarNumber)];
    if (!CanPay(price)) {
        Attention(0);
        return;
    }
    // One commit: the money goes only with the car.
    Store().BeginBatch();
    Pay(price);
    SetShown(BuyPanel, false);
    SetShown(UpPanel, true);
    Store().WriteInt(key::ChooseCar, CarNumber);
    Store().WriteInt(ShownKey(suffix::Owned), 1);
    Store().CommitBatch();
}

void Garage::ChangScene(std::string) {
    Store().WriteText(key::Place, "Main Menu");
    LoadScene("Loading");
}

void Garage::Help(engine::GameObject* HelpPanel) {
    if (HelpPanel) HelpPanel->SetActive(false);
}

void Garage::Attention(int mess) {
    for (auto& text : Attentiontexts) SetShown(text, false);
    SetShown(AttentionMess, true);
    StartSequence(Sattention());
    if (mess >= 0 && mess < static_cast<int>(Attentiontexts.size())) SetShown(Attentiontexts[static_cast<size_t>(mess)], true);
}

TimedSequence Garage::Sattention() {
    co_await Wait(3.f);
    SetShown(AttentionMess, false);
}

void Garage::click_Choice() {
    const engine::Input& input = engine().input();
    if (Garage_Choice* choice = Garage_Choice::P_Choice(engine(), input.worldPointerX(), input.worldPointerY()))
        engine::CallHandler(*gameObject(), choice->MethodName, engine::Arg::None());
}

// ---- shared helpers

void Garage::Click() {
    if (ClickSound) ClickSound->Play();
}

void Garage::ShowCar(int index) {
    for (auto& car : Cars) SetShown(car, false);
    CarNumber = index;
    if (index >= 0 && index < static_cast<int>(Cars.size())) SetShown(Cars[static_cast<size_t>(index)], true);
}

void Garage::ShowOwnershipPanels() {
    const bool owned = ShownCar() && Store().ReadInt(ShownKey(suffix::Owned)) != 0;
    SetShown(BuyPanel, !owned);
    SetShown(UpPanel, owned);
}

engine::GameObject* Garage::ShownCar() const {
    if (CarNumber < 0 || CarNumber >= static_cast<int>(Cars.size())) return nullptr;
    return Cars[static_cast<size_t>(CarNumber)].Get();
}

engine::VehicleController* Garage::ShownController() const {
    engine::GameObject* car = ShownCar();
    return car ? car->GetComponent<engine::VehicleController>() : nullptr;
}

std::string Garage::ShownKey(std::string_view suffix) const {
    engine::GameObject* car = ShownCar();
    return CarKey(car ? CarName(car->name()) : std::string(), suffix);
}

bool Garage::CanPay(int price) const { return price >= 0 && Store().ReadInt(key::Money) >= price; }

void Garage::Pay(int price) { Store().WriteInt(key::Money, Store().ReadInt(key::Money) - price); }

std::vector<engine::GameObject*> Garage::Tagged(std::string_view tag) const {
    std::vector<engine::GameObject*> found;
    if (engine::GameObject* car = ShownCar())
        Walk(*car, true, [&](engine::GameObject& o) {
            if (o.CompareTag(tag)) found.push_back(&o);
        });
    return found;
}

engine::GameObject* Garage::FirstTagged(std::string_view tag) const {
    auto found = Tagged(tag);
    return found.empty() ? nullptr : found.front();
}

bool Garage::HasModel(std::string_view tag) const {
    engine::GameObject* car = ShownCar();
    return car && !tag.empty() && ContainsTag(*car, tag);
}

const std::string& Garage::Texture(int index) const {
    static const std::string none;
    if (index >= 0 && index < static_cast<int>(tax.size())) return tax[static_cast<size_t>(index)];
    return tax.empty() ? none : tax.front();
}

engine::Material* Garage::OffGlow() const {
    return kOffGlow < ShadowsMaterial.size() ? ShadowsMaterial[kOffGlow].Get() : nullptr;
}

engine::Material* Garage::CarGlow() const {
    const size_t k = static_cast<size_t>(CarNumber);
    return k < ShadowsMaterial.size() && k != kOffGlow ? ShadowsMaterial[k].Get() : nullptr;
}

void Garage::Describe(engine::Schema<Garage>& s) {
    s.Doc("the garage: showroom, cosmetic panels and performance upgrades");
    s.Field("MoneyShow", &Garage::MoneyShow, "shows the player's money");
    s.Field("CarPayTex", &Garage::CarPayTex, "shows the price of the shown car");
    s.Field("tax", &Garage::tax, "body textures; a car's \"Cl\" indexes them");
    s.Field("Cars", &Garage::Cars, "the showroom's cars in the car table's order");
    s.Field("Attentiontexts", &Garage::Attentiontexts, "messages: 0 too little money, 1 at the cap, 2 no spoiler mount");
    s.Field("CarPays", &Garage::CarPays, "each car's price, in the order of Cars");
    s.Field("BuyPanel", &Garage::BuyPanel, "price and buy button, shown while the shown car is not owned");
    s.Field("UpPanel", &Garage::UpPanel, "the customisation and upgrade menu, shown while the shown car is owned");
    s.Field("changcarpanel", &Garage::changcarpanel, "the browsing controls");
    s.Field("AttentionMess", &Garage::AttentionMess, "the box that holds the messages");
    s.State("CarNumber", &Garage::CarNumber, "index into Cars of the shown car");
    s.Field("ClickSound", &Garage::ClickSound, "the button click");
    s.Field("ShadowsMaterial", &Garage::ShadowsMaterial, "underglow materials: one per car, then the off material (entry 25)");
    s.State("CurrentTax", &Garage::CurrentTax, "the previewed body texture");
    s.Field("WheelPay", &Garage::WheelPay, "price of a wheel style");
    s.Field("SpoilerPay", &Garage::SpoilerPay, "price of a spoiler");
    s.Field("ColorPay", &Garage::ColorPay, "price of a body texture");
    s.Field("Panels", &Garage::Panels, "panels hidden when the wheel panel opens");
    s.Field("WheelPanel", &Garage::WheelPanel, "the wheel panel");
    s.Field("WheelBuyButton", &Garage::WheelBuyButton, "its buy button");
    s.Field("SpoilerUpPanel", &Garage::SpoilerUpPanel, "the spoiler panel");
    s.Field("SpoilerBuyButton", &Garage::SpoilerBuyButton, "its buy button");
    s.Field("BuyColorButton", &Garage::BuyColorButton, "the paint panel's buy button");
    s.Field("BuyColorPanel", &Garage::BuyColorPanel, "the paint panel");
    s.State("Wheelbuytag", &Garage::Wheelbuytag, "the last previewed wheel style");
    s.State("SpoilerBuytag", &Garage::SpoilerBuytag, "the last previewed spoiler");
    s.Field("MotorPay", &Garage::MotorPay, "price of a motor step");
    s.Field("FuelPay", &Garage::FuelPay, "price of a fuel tank step");
    s.Field("BreakPay", &Garage::BreakPay, "price of a brake step");
    s.Field("SpringPay", &Garage::SpringPay, "price of a suspension setup");
    s.Field("NitroPay", &Garage::NitroPay, "price of a nitro step");
    s.Field("suspensionPanel", &Garage::suspensionPanel, "the suspension and camber panel");
    s.Field("BuySpringButton", &Garage::BuySpringButton, "its buy button");
    s.Field("NitroNo", &Garage::NitroNo, "shown while the shown car has no nitro");
    s.Field("NitroSure", &Garage::NitroSure, "the nitro confirmation");
    s.Field("FuelSure", &Garage::FuelSure, "the fuel tank confirmation");
    s.Field("MotorSure", &Garage::MotorSure, "the motor confirmation");
    s.Field("BreakeSure", &Garage::BreakeSure, "the brake confirmation");
    s.Field("SurePanel", &Garage::SurePanel, "the panel that holds the confirmations");
    s.Field("Fuel", &Garage::Fuel, "shows the shown car's fuel with its upgrade");
    s.Field("Motor", &Garage::Motor, "shows the shown car's engine torque with its upgrade");
    s.Field("Break", &Garage::Break, "shows the shown car's brake torque with its upgrade");
    s.Field("nitro", &Garage::nitro, "shows the shown car's bought nitro");
    s.State("Fsus", &Garage::Fsus, "previewed front suspension travel");
    s.State("Rsus", &Garage::Rsus, "previewed rear suspension travel");
    s.State("Deg", &Garage::Deg, "previewed camber, degrees");
    s.Field("ShadowPay", &Garage::ShadowPay, "price of an underglow purchase");
    s.Field("PelakPay", &Garage::PelakPay, "price of a plate text");
    s.Field("GlassPanel", &Garage::GlassPanel, "the glass tint panel");
    s.Field("ShadowPanel", &Garage::ShadowPanel, "the underglow panel");
    s.Field("BuyShadowButton", &Garage::BuyShadowButton, "its buy button");
    s.Field("PelakPanel", &Garage::PelakPanel, "the plate panel");
    s.Field("BuyPelakButton", &Garage::BuyPelakButton, "its buy button");
    s.Field("ShadowSlider", &Garage::ShadowSlider, "the underglow switch: 0 off, 1 on");
    s.Field("PelakInput", &Garage::PelakInput, "the plate's input field; its limit bounds a plate text");
    s.Handler("NextCar", &Garage::NextCar);
    s.Handler("PastCar", &Garage::PastCar);
    s.Handler("BuyCar", &Garage::BuyCar);
    s.Handler("ChangScene", &Garage::ChangScene);
    s.Handler("Help", &Garage::Help);
    s.Handler("Attention", &Garage::Attention);
    s.Handler("WheelUp", &Garage::WheelUp);
    s.Handler("ChangWheel", &Garage::ChangWheel);
    s.Handler("BuyWheel", &Garage::BuyWheel);
    s.Handler("BackWh", &Garage::BackWh);
    s.Handler("SpoilerUP", &Garage::SpoilerUP);
    s.Handler("SpoilerChange", &Garage::SpoilerChange);
    s.Handler("BuySpoiler", &Garage::BuySpoiler);
    s.Handler("BackSp", &Garage::BackSp);
    s.Handler("DeleteSpoiler", &Garage::DeleteSpoiler);
    s.Handler("ClButton", &Garage::ClButton);
    s.Handler("ChangColor", &Garage::ChangColor);
    s.Handler("BuyColor", &Garage::BuyColor);
    s.Handler("BackCl", &Garage::BackCl);
    s.Handler("click_Choice", &Garage::click_Choice);
    s.Handler("motoreSurev", &Garage::motoreSurev);
    s.Handler("FuelSureV", &Garage::FuelSureV);
    s.Handler("Breaksurev", &Garage::Breaksurev);
    s.Handler("NitroSurev", &Garage::NitroSurev);
    s.Handler("backSure", &Garage::backSure);
    s.Handler("UpMotor", &Garage::UpMotor);
    s.Handler("UpFuel", &Garage::UpFuel);
    s.Handler("UpBreak", &Garage::UpBreak);
    s.Handler("Nitro", &Garage::Nitro);
    s.Handler("SpringButton", &Garage::SpringButton);
    s.Handler("SpringFront", &Garage::SpringFront);
    s.Handler("SpringRear", &Garage::SpringRear);
    s.Handler("Degress", &Garage::Degress);
    s.Handler("BuySpring", &Garage::BuySpring);
    s.Handler("BackSpring", &Garage::BackSpring);
    s.Handler("BLGlass", &Garage::BLGlass);
    s.Handler("BackGlass", &Garage::BackGlass);
    s.Handler("Shadow_Open", &Garage::Shadow_Open);
    s.Handler("Shadow_Bool", &Garage::Shadow_Bool);
    s.Handler("Shadow_Buy", &Garage::Shadow_Buy);
    s.Handler("Shadow_Close", &Garage::Shadow_Close);
    s.Handler("Pelak_Open", &Garage::Pelak_Open);
    s.Handler("Pelak_Edit", &Garage::Pelak_Edit);
    s.Handler("Pelak_Buy", &Garage::Pelak_Buy);
    s.Handler("Pelak_Close", &Garage::Pelak_Close);
}

}  // namespace game
