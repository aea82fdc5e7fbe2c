/*
 * Settles which Material a renderer uses and publishes its settings. An assigned material wins
 * over the one on the renderer's own object.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

Material* MeshRenderer::sharedMaterial() const {
    if (Material* m = material_.Get()) return m;
    return GetComponent<Material>();
}

Material* MeshRenderer::material() {
    Material* shared = sharedMaterial();
    // A material already on this object is returned as it is, so repeated calls add no further
    // copies.
    if (shared && shared->gameObject() == gameObject()) return shared;
    // The new component starts from the shared look, or from Material's defaults when there is
    // none.
    Material* own = shared ? gameObject()->AddComponent<Material>(*shared) : gameObject()->AddComponent<Material>();
    material_ = own;
    return own;
}

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
    s.Doc("draws a primitive shape (box, cylinder, sphere, plane, wheel, wedge) with a material");
    s.Field("mesh", &MeshRenderer::mesh, "which shape");
    s.Field("size", &MeshRenderer::size, "extent in metres before the object's scale");
    s.Field("material", &MeshRenderer::material_, "a Material elsewhere; empty: the Material on this object");
    s.Field("castShadows", &MeshRenderer::castShadows, "false: casts no shadow");
    s.Field("receiveShadows", &MeshRenderer::receiveShadows, "false: shadows do not fall on it");
}

}  // namespace engine
