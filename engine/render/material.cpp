/*
 * Keeps a surface's colours under string property names and publishes its editable fields.
 * SetColor and GetColor must single out the same two names, or a colour written through one would
 * not come back from the other.
 */
#include "engine/render/material.h"

namespace engine {

void Material::SetColor(const std::string& property, Color c) {
    if (property == "_Color")
        color = c;
    else if (property == "_EmissionColor")
        emission = c;
    else
        extra_[property] = c;
}

Color Material::GetColor(const std::string& property) const {
    if (property == "_Color") return color;
    if (property == "_EmissionColor") return emission;
    auto it = extra_.find(property);
    // A name never set reads as transparent black, and asking for it adds no entry to the map.
    return it == extra_.end() ? Color{0, 0, 0, 0} : it->second;
}

void Material::Describe(Schema<Material>& s) {
    s.Doc("a surface look shared by the renderers and projectors that name it");
    s.Field("color", &Material::color, "main colour \"_Color\"; alpha is the opacity");
    s.Field("mainTexture", &Material::mainTexture, "texture name, as the engine's texture catalogue knows it; empty for none");
    s.Field("smoothness", &Material::smoothness, "0 matte .. 1 glossy");
    s.Field("emission", &Material::emission, "light the surface gives off by itself");
}

}  // namespace engine
