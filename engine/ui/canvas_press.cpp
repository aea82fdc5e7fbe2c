/*
 * Decides what a press on the canvas reaches. CanvasItems lists the live widgets in drawing order,
 * with those of the front modal panel last. HitCanvas walks that list backwards, top-most first,
 * to the first item that contains the point and blocks, then climbs its parents for the control
 * that answers.
 */
#include "engine/ui/canvas_press.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/touch_control.h"
#include "engine/ui/button.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/padlock.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

Component* Control(GameObject& o) {
    for (auto& c : o.components()) {
        // A disabled control is passed over, so its object then blocks only through another
        // enabled control or an enabled Image.
        if (!c->enabled()) continue;
        Component* p = c.get();
        if (dynamic_cast<Button*>(p) || dynamic_cast<Toggle*>(p) || dynamic_cast<Slider*>(p) ||
            dynamic_cast<Dropdown*>(p) || dynamic_cast<InputField*>(p) || dynamic_cast<ColorPicker*>(p) ||
            dynamic_cast<TouchControl*>(p) || dynamic_cast<Padlock*>(p))
            return p;
    }
    return nullptr;
}

// Controls and pictures stop a press; a bare label or an empty frame lets it through.
bool Blocks(GameObject& o) {
    if (Control(o)) return true;
    auto* image = o.GetComponent<Image>();
    return image && image->enabled();
}

// An object counts as within itself, so the panel's own item stays with its children.
bool Within(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

std::vector<CanvasItem> CanvasItems(const Engine& engine) {
    std::vector<CanvasItem> items;
    for (const auto& owned : engine.objects()) {
        GameObject* o = owned.get();
        if (o->isTemplate() || o->isBeingDestroyed() || !o->activeInHierarchy()) continue;
        if (auto* rt = o->GetComponent<RectTransform>()) items.push_back({o, rt->CanvasRect()});
    }
    // The partition is stable, so both halves keep scene order, and HitCanvas relies on the
    // panel's items forming one run at the end.
    if (const ModalPanel* modal = ModalPanel::Top(engine))
        std::stable_partition(items.begin(), items.end(),
                              [&](const CanvasItem& item) { return !Within(item.object, modal->gameObject()); });
    return items;
}

CanvasHit HitCanvas(const Engine& engine, float x, float y) {
    std::vector<CanvasItem> items = CanvasItems(engine);
    const ModalPanel* modal = ModalPanel::Top(engine);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Beneath a shown panel, the dimmed screen takes every press and does nothing with it.
        if (modal && !Within(it->object, modal->gameObject())) return {nullptr, modal->gameObject()};
        if (!it->rect.Contains(x, y) || !Blocks(*it->object)) continue;
        // The nearest control wins, and its own rect is not tested: a picture that sticks out of
        // its Button still presses it there.
        for (GameObject* o = it->object; o; o = o->parent())
            if (Component* c = Control(*o)) return {c, o};
        return {nullptr, it->object};  // a panel: the press stops here
    }
    // With a modal, this is reached when the list holds nothing outside the panel and none of its
    // items took the press.
    return modal ? CanvasHit{nullptr, modal->gameObject()} : CanvasHit{};
}

}  // namespace engine
