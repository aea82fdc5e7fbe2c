#pragma once
// Textures are made in code, so nothing is downloaded or shipped as a picture. A material
// names one by text; the front-end asks for the pixels once and keeps them. Body textures
// ("Body0" .. "Body19") are mostly light patterns that the body colour tints; the world
// textures ("Asphalt", "Grass", ...) carry their own colours.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TextureImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
    bool empty() const { return rgba.empty(); }
};

class Texture {
public:
    static constexpr int kBodyTextureCount = 20;
    static constexpr int kSize = 128;

    static std::string BodyTextureName(int index);
    static const std::vector<std::string>& Names();  // every texture that Make knows
    static bool Exists(const std::string& name);
    // The pixels of a named texture; an empty image for a name it does not know.
    static TextureImage Make(const std::string& name);
};

}  // namespace engine
