#pragma once
// GPU copies of the engine's named textures, made the first time a material names one.
#include <string>
#include <unordered_map>

#include "app/desktop/gl.h"
#include "engine/render/texture.h"

namespace desktop {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // 0 for an empty or unknown name (drawn untextured).
    GLuint Get(const std::string& name);
    // A picture made while the game runs (a map seen from above) for the canvas, kept under
    // `name` as its colours are (the canvas draws them unchanged); it does not repeat past its
    // edges.
    GLuint Get(const std::string& name, const engine::TextureImage& image);

private:
    // linear: stored decoded from sRGB, for the scene's shaders.
    static GLuint Upload(engine::TextureImage image, GLint wrap, bool linear);
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace desktop
