/*
 * Takes a projector's light colour from its material and publishes its settings. The colour is
 * read on each call, so a change to the material shows at the next one.
 */
#include "engine/render/projector.h"

namespace engine {

Color Projector::color() const {
    Material* m = material.Get();
    // Opaque black spares callers a null check.
    return m ? m->color : Color{0, 0, 0, 1};
}

void Projector::Describe(Schema<Projector>& s) {
    s.Doc("projects a coloured light onto the ground below (underglow)");
    s.Field("material", &Projector::material, "a Material whose colour is the light's");
    s.Field("width", &Projector::width, "patch width, metres");
    s.Field("length", &Projector::length, "patch length, metres");
    s.Field("intensity", &Projector::intensity, "brightness multiplier");
    s.Field("range", &Projector::range, "how far below the projector the ground still lights up, metres");
}

}  // namespace engine
