#pragma once
// Textures are made in code, so nothing is downloaded or shipped as a picture. There are two
// kinds: numbered paint patterns, mostly light, that the surface colour tints and that are
// laid once over a mesh's own coordinates; and named pictures ("Asphalt", "Grass", ...) that
// carry their own colours. Materials and images name textures through an engine's
// TextureCatalogue, where the game gives the patterns their names.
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
    static constexpr int kPatternCount = 20;
    static constexpr int kSize = 128;

    // The pixels of a paint pattern; an empty image for an index out of range.
    static TextureImage Pattern(int index);
    static const std::vector<std::string>& PictureNames();
    // The pixels of a named picture; an empty image for a name it does not know.
    static TextureImage Picture(const std::string& name);
};

}  // namespace engine
