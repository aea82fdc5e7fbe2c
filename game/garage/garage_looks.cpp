// The garage's cosmetic panels: wheels, spoilers, body paint, glass tint, underglow and plate.
// Each previews on the shown car at once and puts the saved look back when it closes.
#include "engine/render/mesh_renderer.h"
#include "game/core/car_tags.h"
#include "game/core/color_picker_bridge.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/garage/garage.h"

namespace game {

namespace {

constexpr float kGlassAlpha = 0.34f;

void ShowRenderer(engine::GameObject* object, bool shown) {
    if (!object) return;
    if (auto* r = object->GetComponent<engine::MeshRenderer>()) r->SetEnabled(shown);
}

void HideRenderersBelow(engine::GameObject* root) {
    if (!root) return;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject() != root) r->SetEnabled(false);
}

// Opens the bridge on the colour its part already has, so the picker starts there.
void OpenBridge(engine::GameObject* part) {
    auto* bridge = part ? part->GetComponent<ColorPickerBridge>() : nullptr;
    if (!bridge) return;
    if (!bridge->target()) {
        auto* renderer = part->GetComponent<engine::MeshRenderer>();
        if (renderer && !bridge->projector) bridge->SetTarget(renderer->material());
    }
    if (engine::Material* m = bridge->target()) bridge->Preset({m->color.r, m->color.g, m->color.b, 1});
    bridge->SetEnabled(true);
}

void CloseBridge(engine::GameObject* part) {
    if (auto* bridge = part ? part->GetComponent<ColorPickerBridge>() : nullptr) bridge->SetEnabled(false);
}

}  // namespace

// ---- wheels

void Garage::WheelUp() {
    SetShown(changcarpanel, false);
    Click();
    for (auto& panel : Panels) SetShown(panel, false);
    SetShown(WheelPanel, true);
    SetShown(UpPanel, false);
}

void Garage::ChangWheel(std::string Wheeltag) {
    Click();
    HideRenderersBelow(FirstTagged(kWheelModelsTag));
    for (auto* model : Tagged(Wheeltag)) ShowRenderer(model, true);
    SetShown(WheelBuyButton, Wheeltag != Store().ReadText(ShownKey(suffix::Wh)));
    Wheelbuytag = Wheeltag;
}

void Garage::BuyWheel() {
    Click();
    // A style this car does not carry would take the money for nothing.
    if (!HasModel(Wheelbuytag)) {
        SetShown(WheelBuyButton, false);
        return;
    }
    if (CanPay(WheelPay)) {
        Store().BeginBatch();
        Pay(WheelPay);
        Store().WriteText(ShownKey(suffix::Wh), Wheelbuytag);
        Store().CommitBatch();
    } else {
        Attention(0);
    }
    SetShown(WheelBuyButton, false);
}

void Garage::BackWh() {
    SetShown(changcarpanel, true);
    Click();
    HideRenderersBelow(FirstTagged(kWheelModelsTag));
    for (auto* model : Tagged(Store().ReadText(ShownKey(suffix::Wh)))) ShowRenderer(model, true);
    SetShown(WheelPanel, false);
    SetShown(UpPanel, true);
}

// ---- spoilers

void Garage::SpoilerUP() {
    Click();
    if (!FirstTagged(kSpoilerMountTag)) {
        Attention(2);
        return;
    }
    SetShown(changcarpanel, false);
    SetShown(UpPanel, false);
    SetShown(SpoilerUpPanel, true);
}

void Garage::DeleteSpoiler() {
    Click();
    for (int i = 1; i <= 13; ++i)
        for (auto* model : Tagged(SpoilerTag(i))) ShowRenderer(model, false);
}

void Garage::SpoilerChange(std::string Spoilertag) {
    Click();
    SetShown(SpoilerBuyButton, true);
    DeleteSpoiler();
    if (Spoilertag != "0")
        for (auto* model : Tagged(Spoilertag)) ShowRenderer(model, true);
    SpoilerBuytag = Spoilertag;
}

void Garage::BuySpoiler() {
    Click();
    // Nothing previewed yet, or a spoiler this car cannot carry: nothing to sell.
    if (SpoilerBuytag.empty() || !FirstTagged(kSpoilerMountTag) || (SpoilerBuytag != "0" && !HasModel(SpoilerBuytag))) return;
    if (!CanPay(SpoilerPay)) {
        Attention(0);
        return;
    }
    Store().BeginBatch();
    Pay(SpoilerPay);
    Store().WriteText(ShownKey(suffix::sp), SpoilerBuytag);
    Store().CommitBatch();
    SetShown(SpoilerBuyButton, false);
}

void Garage::BackSp() {
    SetShown(changcarpanel, true);
    Click();
    DeleteSpoiler();
    SetShown(SpoilerUpPanel, false);
    SetShown(UpPanel, true);
    const std::string saved = Store().ReadText(ShownKey(suffix::sp));
    if (saved != "0")
        for (auto* model : Tagged(saved)) ShowRenderer(model, true);
}

// ---- body paint

void Garage::ClButton() {
    SetShown(changcarpanel, false);
    for (auto* body : Tagged("Body"))
        if (body->GetComponent<engine::MeshRenderer>()) OpenBridge(body);
    SetShown(UpPanel, false);
    SetShown(BuyColorPanel, true);
    Click();
}

void Garage::ChangColor(int color) {
    Click();
    if (color < 0 || color >= static_cast<int>(tax.size())) return;
    for (auto* body : Tagged("Body"))
        if (auto* renderer = body->GetComponent<engine::MeshRenderer>()) renderer->material()->mainTexture = Texture(color);
    CurrentTax = color;
    SetShown(BuyColorButton, true);
    SetShown(changcarpanel, false);
}

void Garage::BuyColor() {
    Click();
    if (!CanPay(ColorPay)) {
        Attention(0);
        return;
    }
    Store().BeginBatch();
    Pay(ColorPay);
    Store().WriteInt(ShownKey(suffix::Cl), CurrentTax);
    Store().CommitBatch();
    SetShown(BuyColorButton, false);
}

void Garage::BackCl() {
    Click();
    SetShown(changcarpanel, true);
    const std::string& saved = Texture(Store().ReadInt(ShownKey(suffix::Cl)));
    Store().BeginBatch();
    for (auto* body : Tagged("Body")) {
        auto* renderer = body->GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        engine::Material* m = renderer->material();
        m->mainTexture = saved;
        CloseBridge(body);
        Store().WriteFloat(ShownKey(suffix::Red), m->color.r);
        Store().WriteFloat(ShownKey(suffix::Green), m->color.g);
        Store().WriteFloat(ShownKey(suffix::Blue), m->color.b);
    }
    Store().CommitBatch();
    SetShown(BuyColorPanel, false);
    SetShown(UpPanel, true);
}

// ---- glass tint

void Garage::BLGlass() {
    SetShown(changcarpanel, false);
    Click();
    SetShown(GlassPanel, true);
    SetShown(UpPanel, false);
    OpenBridge(FirstTagged(kGlassTag));
}

void Garage::BackGlass() {
    SetShown(changcarpanel, true);
    Click();
    SetShown(GlassPanel, false);
    SetShown(UpPanel, true);
    engine::GameObject* glass = FirstTagged(kGlassTag);
    auto* renderer = glass ? glass->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    CloseBridge(glass);
    const engine::Color tint = renderer->material()->color;
    Store().BeginBatch();
    Store().WriteFloat(ShownKey(suffix::GlassRed), tint.r);
    Store().WriteFloat(ShownKey(suffix::GlassGreen), tint.g);
    Store().WriteFloat(ShownKey(suffix::GlassBlue), tint.b);
    Store().CommitBatch();
    renderer->material()->color.a = kGlassAlpha;
}

// ---- underglow

void Garage::Shadow_Open() {
    SetShown(changcarpanel, false);
    Click();
    SetShown(ShadowPanel, true);
    SetShown(UpPanel, false);
    engine::GameObject* car = ShownCar();
    Shadowb = car ? car->GetComponentInChildren<engine::Projector>() : nullptr;
    if (ShadowSlider) ShadowSlider->SetValue(Store().ReadInt(ShownKey(suffix::Shadow)) != 0 ? 1.f : 0.f);
}

void Garage::Shadow_Bool(float Shadow) {
    SetShown(BuyShadowButton, true);
    if (!Shadowb) return;
    engine::GameObject* glow = Shadowb->gameObject();
    if (Shadow == 0) {
        Shadowb->material = OffGlow();
        CloseBridge(glow);
        return;
    }
    Shadowb->material = CarGlow();
    if (auto* bridge = glow->GetComponent<ColorPickerBridge>()) {
        engine::GameObject* shown = FirstTagged(kShadowTag);
        auto* projector = shown ? shown->GetComponent<engine::Projector>() : nullptr;
        bridge->SetTarget(projector ? projector->material.Get() : nullptr);
        OpenBridge(glow);
    }
}

void Garage::Shadow_Buy() {
    if (!CanPay(ShadowPay)) {
        Attention(0);
        SetShown(BuyShadowButton, false);
        return;
    }
    if (!Shadowb) return;
    Store().BeginBatch();
    engine::Material* shown = Shadowb->material.Get();
    if (shown == nullptr || shown == OffGlow()) {
        Store().WriteInt(ShownKey(suffix::Shadow), 0);
    } else {
        Store().WriteInt(ShownKey(suffix::Shadow), 1);
        Store().WriteFloat(ShownKey(suffix::Shadow_R), shown->color.r);
        Store().WriteFloat(ShownKey(suffix::Shadow_G), shown->color.g);
        Store().WriteFloat(ShownKey(suffix::Shadow_B), shown->color.b);
    }
    Pay(ShadowPay);
    Store().CommitBatch();
}

void Garage::Shadow_Close() {
    if (Shadowb) {
        CloseBridge(Shadowb->gameObject());
        engine::Material* glow = CarGlow();
        if (Store().ReadInt(ShownKey(suffix::Shadow)) != 0 && glow) {
            Shadowb->material = glow;
            glow->color = {Store().ReadFloat(ShownKey(suffix::Shadow_R)), Store().ReadFloat(ShownKey(suffix::Shadow_G)),
                           Store().ReadFloat(ShownKey(suffix::Shadow_B)), 1};
        } else {
            Shadowb->material = OffGlow();
        }
    }
    SetShown(ShadowPanel, false);
    SetShown(changcarpanel, true);
    SetShown(UpPanel, true);
}

// ---- licence plate

void Garage::Pelak_Open() {
    SetShown(changcarpanel, false);
    Click();
    SetShown(UpPanel, false);
    SetShown(PelakPanel, true);
    Pelak.clear();
    if (engine::GameObject* car = ShownCar())
        for (auto* label : car->GetComponentsInChildren<engine::TextMesh>()) Pelak.emplace_back(label);
}

void Garage::Pelak_Edit(std::string Input) {
    // The field's limit holds for any text, also one set from code.
    if (PelakInput) Input = PelakInput->Fit(std::move(Input));
    for (auto& label : Pelak)
        if (label) label->text = Input;
    SetShown(BuyPelakButton, true);
}

void Garage::Pelak_Buy() {
    if (!CanPay(PelakPay)) return;
    if (Pelak.empty() || !Pelak.front()) return;
    Store().BeginBatch();
    Pay(PelakPay);
    Store().WriteText(ShownKey(suffix::Pelak), Pelak.front()->text);
    Store().CommitBatch();
    SetShown(BuyPelakButton, false);
}

void Garage::Pelak_Close() {
    SetShown(changcarpanel, true);
    Click();
    SetShown(UpPanel, true);
    SetShown(PelakPanel, false);
    const std::string saved = Store().ReadText(ShownKey(suffix::Pelak));
    for (auto& label : Pelak)
        if (label) label->text = saved;
}

}  // namespace game
