/*
 * Lets the player try parts on the car whose number is stored under carnumber. Start puts the cars
 * on stock wheels and leaves one visible; changcar moves the number and swaps cars. ShownCar reads
 * that number afresh on each call, and the previews find their objects through it. Wheel and
 * spoiler close-ups must be opened through ChangCam first, since opening records the part on show
 * in current. Previews then only switch renderers on and off, Buy moves the previewed tag into
 * current, and closing the close-up shows current again.
 */
#include "game/garage/garaget.h"

#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/car_tags.h"
#include "game/core/color_picker_bridge.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace game {

namespace {

// Depth first, the root included; shown objects only.
template <class Visit>
void Walk(engine::GameObject* root, const Visit& visit) {
    // A hidden object ends the walk for its whole branch. Null is accepted, so callers can pass
    // the result of ShownCar() without a check.
    if (!root || !root->activeInHierarchy()) return;
    visit(*root);
    for (auto* child : root->children()) Walk(child, visit);
}

void HideRenderersBelow(engine::GameObject* root) {
    if (!root) return;
    // Only the renderers go off. The objects stay active, so Walk still reaches them when
    // ShowTagged switches one back on.
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject() != root) r->SetEnabled(false);
}

// The tag of the last switched-on mesh renderer below `root`, in hierarchy order.
std::string LastShownTag(engine::GameObject* root) {
    std::string tag;
    if (!root) return tag;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>())
        if (r->enabled() && r->gameObject() != root) tag = r->gameObject()->tag();
    return tag;
}

// With firstOnly false each match lights up, as a set of wheels sharing one tag needs. With true
// the first match in depth-first order ends the search, even if it has no renderer.
void ShowTagged(engine::GameObject* car, const std::string& tag, bool firstOnly) {
    bool done = false;
    Walk(car, [&](engine::GameObject& o) {
        if (done || !o.CompareTag(tag)) return;
        if (auto* r = o.GetComponent<engine::MeshRenderer>()) r->SetEnabled(true);
        done = firstOnly;
    });
}

}  // namespace

void Garaget::Start() {
    if (!Store().Contains(key::carnumber)) Store().WriteInt(key::carnumber, 0);
    // Cars arrive with every wheel model switched off; the showroom stands them on stock wheels.
    for (auto& car : cars) ShowTagged(car.Get(), stockWheels, false);
    // Hiding has to follow the wheel pass above: Walk skips inactive objects, so a car hidden
    // first would keep its wheel models switched off.
    for (auto& car : cars) SetShown(car, false);
    int c = Store().ReadInt(key::carnumber);
    // ShownCar falls back to the first car for the same out-of-range numbers, so the car displayed
    // here is also the one the previews act on. The stored number is left as it is.
    if (c < 0 || c >= static_cast<int>(cars.size())) {
        engine().log().Error("preview garage: car number " + std::to_string(c) + " is not in the list; showing the first");
        c = 0;
    }
    ShowCar(c, true);
}

void Garaget::Update() {
    if (MonyText) MonyText->text = std::to_string(Mony);
}

void Garaget::changcar(int work) {
    const int last = static_cast<int>(cars.size()) - 1;
    // With an empty list last is -1; the inner max raises the upper bound to 0, because std::clamp
    // needs its bounds in order.
    int c = std::clamp(Store().ReadInt(key::carnumber), 0, std::max(last, 0));
    ShowCar(c, false);
    if (work != 1 && work != 2) return;
    // The new number must be stored before ShownCar() is called below, which reads it from the
    // store. At the ends nothing is written and the same car comes back: with three cars, work 1
    // at index 2 stays at 2.
    if (work == 1 && c < last) Store().WriteInt(key::carnumber, ++c);
    if (work == 2 && c > 0) Store().WriteInt(key::carnumber, --c);
    ShowCar(c, true);
    engine::GameObject* car = ShownCar();
    if (!car) return;
    const std::string owned = CarKey(CarName(car->name()), suffix::Owned);
    if (!Store().Contains(owned)) Store().WriteInt(owned, 0);
    const bool mine = Store().ReadInt(owned) == 1;
    SetShown(buycarpanel, !mine);
    SetShown(MainMenu, mine);
}

// The cases form pairs: 1 opens and 2 closes the wheel close-up, 3 opens and 4 closes the spoiler
// one. Other numbers do nothing.
void Garaget::ChangCam(int work) {
    switch (work) {
        case 1:
            current = LastShownTag(WheelParent());
            SetShown(MainMenu, false);
            SetShown(WheelOption, true);
            SetCloseUp("Wheel", true);
            break;
        case 2: {
            currentw = LastShownTag(WheelParent());
            // Hide first, then show. If the style was not changed, currentw and current are the
            // same tag, and the reverse order would leave the car without wheels.
            Walk(ShownCar(), [&](engine::GameObject& o) {
                if (!o.CompareTag(currentw)) return;
                if (auto* r = o.GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
            });
            ShowTagged(ShownCar(), current, false);
            SetShown(MainMenu, true);
            SetShown(WheelOption, false);
            SetCloseUp("Wheel", false);
            break;
        }
        case 3:
            current = LastShownTag(Part(spoilersName));
            SetCloseUp("Spoiler", true);
            SetShown(SpoilerOPtion, true);
            SetShown(MainMenu, false);
            break;
        case 4:
            HideRenderersBelow(Part(spoilersName));
            ShowTagged(ShownCar(), current, true);
            SetCloseUp("Spoiler", false);
            SetShown(SpoilerOPtion, false);
            SetShown(MainMenu, true);
            break;
        default: break;
    }
}

void Garaget::ChangeWheel(std::string Wheelnames) {
    // The price is set by the preview itself, so Buy charges for whatever was previewed last.
    buy = 500;
    HideRenderersBelow(Part(wheelModelsName));
    ShowTagged(ShownCar(), Wheelnames, false);
    Wheelbuy = Wheelnames;
}

void Garaget::ChangeSpolier(std::string Spoilernames) {
    buy = 500;
    HideRenderersBelow(Part(spoilersName));
    ShowTagged(ShownCar(), Spoilernames, true);
    Wheelbuy = Spoilernames;
}

void Garaget::ChangTextrue(int color) {
    buy = 200;
    SetShown(TextrueOption, true);
    SetShown(MainMenu, false);
    engine::GameObject* body = Part(bodyName);
    auto* renderer = body ? body->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer && color >= 0 && color < static_cast<int>(Body.size()))
        renderer->material()->mainTexture = Body[static_cast<size_t>(color)];
}

void Garaget::ChangColor(int) {
    buy = 100;
    SetShown(ColorOption, true);
    SetShown(MainMenu, false);
    PaintBody(true);
}

void Garaget::CloseOption(engine::GameObject* option) {
    if (option) option->SetActive(false);
    PaintBody(false);
    SetShown(MainMenu, true);
}

// The colour menu's picker paints the shown car's body while it is open.
void Garaget::PaintBody(bool on) {
    Walk(ShownCar(), [&](engine::GameObject& o) {
        auto* bridge = o.CompareTag(kBodyTag) ? o.GetComponent<ColorPickerBridge>() : nullptr;
        if (!bridge) return;
        // The picker is given the body's present colour before it is enabled, so it starts from
        // that colour. Closing skips this step.
        if (on)
            if (auto* r = o.GetComponent<engine::MeshRenderer>()) bridge->Preset(r->material()->color);
        bridge->SetEnabled(on);
    });
}

void Garaget::Buy() {
    if (Mony <= buy) {
        engine().log().Write("you dont have enough mony");
        return;
    }
    Mony -= buy;
    // ChangCam shows current when a close-up closes, so taking over the previewed tag here is what
    // makes a bought wheel style or spoiler stay on.
    current = Wheelbuy;
}

void Garaget::ShowCar(int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(cars.size())) SetShown(cars[static_cast<size_t>(index)], shown);
}

// Null only if the list is empty or the chosen entry is; a number outside the list gives the first
// entry.
engine::GameObject* Garaget::ShownCar() const {
    const int c = Store().ReadInt(key::carnumber);
    if (c < 0 || c >= static_cast<int>(cars.size())) return cars.empty() ? nullptr : cars.front().Get();
    return cars[static_cast<size_t>(c)].Get();
}

engine::GameObject* Garaget::Part(const std::string& name) const {
    engine::GameObject* found = nullptr;
    // Walk cannot be stopped early, so the check on found keeps the first match when several
    // objects share the name. Inactive objects are not visited, and no match gives null.
    Walk(ShownCar(), [&](engine::GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

engine::GameObject* Garaget::WheelParent() const { return mm ? mm.Get() : Part(wheelModelsName); }

void Garaget::SetCloseUp(const char* parameter, bool on) {
    // Looked up by name on each call; without the camera or its Animator the menus still work,
    // just with no close-up.
    engine::GameObject* camera = engine().Find(cameraName);
    if (auto* animator = camera ? camera->GetComponent<engine::Animator>() : nullptr) animator->SetBool(parameter, on);
}

void Garaget::Describe(engine::Schema<Garaget>& s) {
    s.Doc("the preview garage: cars, parts and close-ups against a money counter that is never saved");
    s.Field("mm", &Garaget::mm, "the parent of the wheel models; none: the shown car's own");
    s.State("current", &Garaget::current, "the part shown when a close-up closes");
    s.State("currentw", &Garaget::currentw, "the wheel style shown when the wheel close-up closed");
    s.State("Wheelbuy", &Garaget::Wheelbuy, "the last previewed wheel style or spoiler");
    s.Field("WheelOption", &Garaget::WheelOption, "the wheel menu");
    s.Field("MainMenu", &Garaget::MainMenu, "the main button bar");
    s.Field("SpoilerOPtion", &Garaget::SpoilerOPtion, "the spoiler menu");
    s.Field("TextrueOption", &Garaget::TextrueOption, "the texture menu");
    s.Field("ColorOption", &Garaget::ColorOption, "the colour menu");
    s.Field("buycarpanel", &Garaget::buycarpanel, "shown for a car not owned");
    s.Field("cars", &Garaget::cars, "the cars in order; \"carnumber\" indexes them");
    s.Field("Mony", &Garaget::Mony, "the money counter it starts with; never saved");
    s.State("buy", &Garaget::buy, "price of the part last previewed");
    s.Field("Body", &Garaget::Body, "body textures");
    s.Field("MonyText", &Garaget::MonyText, "shows the money counter");
    s.Field("cameraName", &Garaget::cameraName, "the object whose Animator has the close-ups \"Wheel\" and \"Spoiler\"");
    s.Field("spoilersName", &Garaget::spoilersName, "below the shown car, the parent of the spoiler models");
    s.Field("wheelModelsName", &Garaget::wheelModelsName, "below the shown car, the parent of the wheel models");
    s.Field("bodyName", &Garaget::bodyName, "below the shown car, the body");
    s.Field("stockWheels", &Garaget::stockWheels, "the wheel style every car shows when the scene starts");
    s.Handler("changcar", &Garaget::changcar);
    s.Handler("ChangCam", &Garaget::ChangCam);
    s.Handler("ChangeWheel", &Garaget::ChangeWheel);
    s.Handler("ChangeSpolier", &Garaget::ChangeSpolier);
    s.Handler("ChangTextrue", &Garaget::ChangTextrue);
    s.Handler("ChangColor", &Garaget::ChangColor);
    s.Handler("Buy", &Garaget::Buy);
    s.Handler("CloseOption", &Garaget::CloseOption);
}

}  // namespace game
