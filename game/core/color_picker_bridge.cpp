/*
 * Each update moves colour two ways: a changed preset goes out to the picker widget, then the
 * widget's red, green and blue are copied to the target material with this component's alpha. Bind
 * runs ahead of both and takes effect once, whether Preset or Update comes first. With no widget
 * the update stops and a changed preset stays pending.
 */
#include "game/core/color_picker_bridge.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"

namespace game {

// The first run takes the target and counts the scene's preset as pushed already.
void ColorPickerBridge::Bind() {
    if (bound_) return;
    if (!target_) target_ = OwnMaterial();
    pushed_ = preset;
    bound_ = true;
}

void ColorPickerBridge::Preset(engine::Color colour) {
    // Binding first records the old preset as pushed; bound afterwards, the new colour would count
    // as pushed and never reach the widget.
    Bind();
    preset = colour;
}

void ColorPickerBridge::Update() {
    Bind();
    engine::ColorPicker* widget = Picker();
    if (!widget) return;
    // Compared with the last pushed colour, not the widget's, so the player's own choice is not
    // overwritten each frame.
    if (!(preset == pushed_)) {
        widget->SetColor(preset);
        pushed_ = preset;
    }
    if (engine::Material* m = target_.Get()) m->color = {widget->color.r, widget->color.g, widget->color.b, alpha};
}

engine::Material* ColorPickerBridge::OwnMaterial() const {
    if (projector) {
        auto* p = GetComponent<engine::Projector>();
        return p ? p->material.Get() : nullptr;
    }
    auto* renderer = GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->material() : nullptr;
}

engine::ColorPicker* ColorPickerBridge::Picker() const {
    if (picker) return picker.Get();
    for (auto* p : engine().FindObjectsOfType<engine::ColorPicker>())
        if (p->isActiveAndEnabled()) return p;
    return nullptr;
}

void ColorPickerBridge::Describe(engine::Schema<ColorPickerBridge>& s) {
    s.Doc("paints a material with a colour picker's colour while switched on");
    s.Field("picker", &ColorPickerBridge::picker, "the colour picker read; none: the first one shown");
    s.Field("projector", &ColorPickerBridge::projector, "paint the projector's material instead of the renderer's");
    s.Field("preset", &ColorPickerBridge::preset, "a colour put on the picker whenever it changes");
    s.Field("alpha", &ColorPickerBridge::alpha, "the opacity written with the picker's colour");
}

}  // namespace game
