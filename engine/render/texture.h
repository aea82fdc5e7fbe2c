#pragma once
// Textures are made in code, so nothing is downloaded or shipped as a picture. There are two
// kinds: numbered paint patterns, mostly light, that the surface colour tints and that are
// laid once over a mesh's own coordinates; and named pictures ("Asphalt", "Grass", ...) that
// carry their own colours. Materials and images name textures through an engine's
// TextureCatalogue, where the game gives the patterns their names.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A colour being painted into a texture, 0 to 1 a channel.
struct Texel {
    float r, g, b;
};
// Paints a texture: the colour at u, v (each 0 .. 1; v from the top).
using TexturePainter = std::function<Texel(float u, float v)>;

// For painters: a hash of a grid cell (0 .. 1), and smooth value noise and its three-octave
// sum, both tiling every `cells` cells so a texture repeats without seams.
float TextureHash(int x, int y, int seed);
float TextureNoise(float u, float v, int cells, int seed);
float TextureFractal(float u, float v, int cells, int seed);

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
    // A kSize x kSize picture from a painter.
    static TextureImage Paint(const TexturePainter& painter);
};

}  // namespace engine
