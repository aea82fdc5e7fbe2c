#pragma once
// GPU copies of an engine's named textures, made the first time a material names one.
#include <string>
#include <unordered_map>

#include "app/desktop/gl.h"
#include "engine/render/texture_catalogue.h"

namespace desktop {

class TextureCache {
public:
    explicit TextureCache(const engine::TextureCatalogue& catalogue) : catalogue_(catalogue) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // 0 for an empty or unknown name (drawn untextured).
    GLuint Get(const std::string& name);
    // A picture made while the game runs (a map seen from above) for the canvas, kept under
    // `name` as its colours are (the canvas draws them unchanged); it does not repeat past its
    // edges.
    GLuint Get(const std::string& name, const engine::TextureImage& image);
    engine::TextureMapping MappingOf(const std::string& name) const { return catalogue_.MappingOf(name); }

private:
    // linear: stored decoded from sRGB, for the scene's shaders.
    static GLuint Upload(engine::TextureImage image, GLint wrap, bool linear);
    const engine::TextureCatalogue& catalogue_;
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace desktop
