#pragma once
// GPU copies of the engine's named textures, made the first time a material names one.
#include <string>
#include <unordered_map>

#include "app/desktop/gl.h"

namespace desktop {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // 0 for an empty or unknown name (drawn untextured).
    GLuint Get(const std::string& name);

private:
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace desktop
