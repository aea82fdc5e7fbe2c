#pragma once
// Lets a colour picker paint a material live: while switched on, the material of this
// object's mesh renderer (or of its projector) takes the picker's colour every frame, with a
// fixed opacity. Switched off, the material keeps the last colour written. The garage's paint,
// glass and underglow panels switch bridges on and off.
#include "engine/render/material.h"
#include "engine/ui/color_picker.h"
#include "game/core/script.h"

namespace game {

class ColorPickerBridge : public Script {
public:
    engine::Ref<engine::ColorPicker> picker;  // none: the first shown colour picker of the scene
    bool projector = false;                    // paint the projector's material, not the renderer's
    engine::Color preset{1, 1, 1, 1};          // pushed onto the picker whenever it changes
    float alpha = 1;

    void Update() override;

    // The material being painted; replaceable (the underglow swaps materials).
    engine::Material* target() const { return target_.Get(); }
    void SetTarget(engine::Material* material) { target_ = material; }
    // Puts `colour` on the picker at the next update, so the panel opens on the colour the
    // part already has.
    void Preset(engine::Color colour);

    static void Describe(engine::Schema<ColorPickerBridge>& s);

private:
    void Bind();
    engine::Material* OwnMaterial() const;
    engine::ColorPicker* Picker() const;

    engine::Ref<engine::Material> target_;
    engine::Color pushed_{1, 1, 1, 1};
    bool bound_ = false;
};

}  // namespace game
