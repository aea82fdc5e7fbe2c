/*
 * Walks a car's whole object tree and adds a disabled ColorPickerBridge to each part whose tag and
 * component fit, the kind of part deciding the bridge's projector flag and alpha.
 */
#include "content/paint_bridges.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "game/core/car_tags.h"
#include "game/core/color_picker_bridge.h"

namespace content {

namespace {

constexpr float kGlassAlpha = 0.34f;

void Fit(engine::GameObject& o) {
    const bool painted = (o.CompareTag(game::kBodyTag) || o.CompareTag(game::kGlassTag)) && o.GetComponent<engine::MeshRenderer>();
    const bool glow = o.CompareTag(game::kShadowTag) && o.GetComponent<engine::Projector>();
    // A part that has a bridge already is left as it is, so fitting a car twice adds nothing.
    if ((painted || glow) && !o.GetComponent<game::ColorPickerBridge>()) {
        auto* bridge = o.AddComponent<game::ColorPickerBridge>();
        bridge->projector = glow;
        bridge->alpha = o.CompareTag(game::kGlassTag) ? kGlassAlpha : 1;
        bridge->SetEnabled(false);
    }
    for (auto* child : o.children()) Fit(*child);
}

}  // namespace

engine::GameObject* FitPaintBridges(engine::GameObject* car) {
    if (car) Fit(*car);
    return car;
}

}  // namespace content
