/*
 * Publishes a light's settings to the reflection schema, each with a name and a help text; the two
 * enum fields get their words from the Choices specialisations in the header.
 */
#include "engine/render/light.h"

namespace engine {

void Light::Describe(Schema<Light>& s) {
    s.Doc("a directional or point light; directional lights may cast shadows");
    s.Field("type", &Light::type, "directional (along the object's forward axis) or point");
    s.Field("color", &Light::color, "light colour");
    s.Field("intensity", &Light::intensity, "brightness multiplier");
    s.Field("shadows", &Light::shadows, "none, hard or soft");
    s.Field("shadowStrength", &Light::shadowStrength, "how dark shadows are, 0 .. 1");
    s.Field("range", &Light::range, "reach of a point light, metres");
}

}  // namespace engine
