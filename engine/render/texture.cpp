/*
 * Paints square RGBA images in code from painters, functions that turn a point (u, v) into a
 * colour. A hash feeds tiling noise, the noise feeds a three-layer fractal, and many of the
 * built-in painters draw on these. Render samples a painter once per texel, whether it was chosen
 * by index, by name or handed in by the caller. The built-in tables are made on first use and hold
 * no random state, so they paint the same picture each time.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

// Gives a lattice point and seed a repeatable value from 0 to 1, both included. Unsigned
// arithmetic wraps by definition, so overflow is harmless here; changing a constant would alter
// the pictures built on noise.
float TextureHash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

// Blends the hashes of the four surrounding lattice points, so the result stays within 0 to 1.
// `cells` must be above zero because it is used as a modulus.
float TextureNoise(float u, float v, int cells, int seed) {
    float x = u * float(cells), y = v * float(cells);
    // floor rather than a plain cast, so negative coordinates also round down: x = -0.25 gives x0
    // = -1 and fx = 0.75.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // Wrapping the indices makes opposite edges meet. The second modulo handles negatives: with 4
    // cells, -1 becomes 3 and 4 becomes 0.
    auto at = [&](int i, int j) { return TextureHash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    // The smoothstep curve is flat at both ends, which hides the cell borders; 0.25 becomes about
    // 0.156.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// The weights add up to 1, so the sum keeps the noise's range. Whole multiples of `cells` keep it
// tiling, and separate seeds stop the layers from repeating one another.
float TextureFractal(float u, float v, int cells, int seed) {
    return 0.5f * TextureNoise(u, v, cells, seed) + 0.3f * TextureNoise(u, v, cells * 2, seed + 1) +
           0.2f * TextureNoise(u, v, cells * 4, seed + 2);
}

namespace {

using Rgb = Texel;
using Pattern = TexturePainter;
float Noise(float u, float v, int cells, int seed) { return TextureNoise(u, v, cells, seed); }
float Fractal(float u, float v, int cells, int seed) { return TextureFractal(u, v, cells, seed); }

Rgb Grey(float g) { return {g, g, g}; }
float Frac(float x) { return x - std::floor(x); }
constexpr float kPi = 3.14159265f;

// Paint patterns: white shows the surface colour, darker tones darken it, a few carry colours
// of their own. They suit a mesh whose u runs along it (0 back .. 1 front) and whose v goes
// round it from the right (0) over the top's centre line (0.5) to the left (1), so a pattern
// symmetric about v = 0.5 is the same on both sides.
const std::vector<Pattern>& PaintPatterns() {
    // An entry's position is its public index, so reordering changes what an index shows.
    // Texture::Pattern checks only against kPatternCount, so the list must hold at least that
    // many.
    static const std::vector<Pattern> patterns = {
        // 0 plain paint
        [](float, float) { return Grey(1); },
        // 1 twin racing stripes over the bonnet, roof and boot
        [](float, float v) {
            // One distance from the centre line yields both stripes, at v 0.43 to 0.475 and 0.525
            // to 0.57.
            float d = std::fabs(v - 0.5f);
            return Grey(d > 0.025f && d < 0.07f ? 0.1f : 1.f);
        },
        // 2 a dark stripe along each side
        [](float, float v) {
            // The nested distance is zero at v = 0.2 and 0.8, so each band reaches 0.03 to either
            // side of those.
            float d = std::fabs(std::fabs(v - 0.5f) - 0.3f);
            return Grey(d < 0.03f ? 0.12f : 1.f);
        },
        // 3 chequered flag
        [](float u, float v) { return Grey((int(u * 10) + int(v * 12)) % 2 ? 0.12f : 1.f); },
        // 4 carbon weave
        [](float u, float v) {
            // Neighbouring cells ramp along u or v in turn, and the sine rounds each ramp into a
            // thread of grey from 0.16 to 0.36.
            float w = (int(u * 48) + int(v * 48)) % 2 ? Frac(u * 48) : Frac(v * 48);
            return Grey(0.16f + 0.2f * std::sin(w * kPi));
        },
        // 5 flames licking back from the nose along both sides
        [](float u, float v) {
            float side = std::fabs(v - 0.5f) * 2;  // 0 on the roof line, 1 at the sills
            // The flame edge wavers between u = 0.43 and 0.67, so the division by 1 - tongue below
            // stays well away from zero.
            float tongue = 0.55f + 0.12f * std::sin(side * 28 + 3 * Noise(u, side, 4, 7));
            if (u < tongue || side < 0.2f) return Grey(1);
            float t = (u - tongue) / (1 - tongue);
            return Rgb{1, 0.35f + 0.6f * t, 0.05f + 0.3f * t * t};
        },
        // 6 camouflage
        [](float u, float v) {
            float n = Fractal(u, v, 4, 11);
            return n < 0.42f ? Rgb{0.25f, 0.3f, 0.2f} : (n < 0.55f ? Rgb{0.55f, 0.55f, 0.4f} : Grey(1));
        },
        // 7 polka dots
        [](float u, float v) {
            float du = Frac(u * 9) - 0.5f, dv = Frac(v * 10) - 0.5f;
            return Grey(du * du + dv * dv < 0.07f ? 0.25f : 1.f);
        },
        // 8 diagonal bands
        [](float u, float v) { return Grey(Frac((u + v) * 6) < 0.3f ? 0.3f : 1.f); },
        // 9 tiles
        [](float u, float v) {
            // Odd rows shift by half a tile, as in brickwork.
            float x = Frac(u * 10 + (int(v * 10) % 2) * 0.5f), y = Frac(v * 10);
            return Grey(std::min({x, 1 - x, y, 1 - y}) < 0.07f ? 0.35f : 1.f);
        },
        // 10 fade from a bright nose to a dark tail
        [](float u, float) { return Grey(0.3f + 0.7f * u); },
        // 11 pinstripes along the body
        [](float, float v) { return Grey(Frac(v * 30) < 0.1f ? 0.35f : 1.f); },
        // 12 zebra
        [](float u, float v) { return Grey(std::sin((u * 10 + std::sin(v * 4 * kPi)) * kPi) > 0 ? 1.f : 0.12f); },
        // 13 tiger
        [](float u, float v) {
            // The noise moves the stripes by up to one and a half periods, which bends them.
            float s = std::sin((u * 7 + 1.5f * Noise(u, v, 3, 5)) * 2 * kPi);
            return s > 0.55f ? Grey(0.08f) : Rgb{1, 0.7f, 0.3f};
        },
        // 14 brushed metal
        [](float u, float v) { return Grey(0.72f + 0.28f * Noise(u, v * 0.05f, 64, 3)); },
        // 15 two-tone: darker below the waist on both sides
        [](float, float v) { return Grey(std::fabs(v - 0.5f) > 0.3f ? 0.28f : 1.f); },
        // 16 race number roundels on both doors
        [](float u, float v) {
            // dv is zero at v = 0.23 and 0.77, one centre per side. The factor 1.3 narrows the
            // ring along u: it reaches 0.077 there and 0.1 along v.
            float du = (u - 0.48f) * 1.3f, dv = std::fabs(v - 0.5f) - 0.27f, r = std::sqrt(du * du + dv * dv);
            return Grey(r < 0.1f && r > 0.075f ? 0.1f : 1.f);
        },
        // 17 pearl sheen
        [](float u, float v) { return Grey(0.9f + 0.1f * std::sin((u + v) * 3 * kPi)); },
        // 18 paint splatter
        [](float u, float v) { return Fractal(u, v, 8, 23) > 0.62f ? Rgb{0.15f, 0.15f, 0.2f} : Grey(1); },
        // 19 tribal sweeps along the sides
        [](float u, float v) {
            float s = std::sin(u * 4 * kPi + std::sin(v * 2 * kPi) * 2);
            return Grey(std::fabs(s) < 0.25f ? 0.15f : 1.f);
        },
    };
    return patterns;
}

struct WorldTexture {
    const char* name;
    Pattern pattern;
};

const std::vector<WorldTexture>& WorldTextures() {
    static const std::vector<WorldTexture> textures = {
        {"Asphalt", [](float u, float v) { return Grey(0.26f + 0.12f * Fractal(u, v, 16, 31)); }},
        {"Road",
         [](float u, float v) {
             float g = 0.26f + 0.1f * Fractal(u, v, 16, 37);
             // The centre line is dashed, drawn for v from 0 to 0.25 and from 0.5 to 0.75.
             if (std::fabs(u - 0.5f) < 0.015f && Frac(v * 2) < 0.5f) return Rgb{0.9f, 0.85f, 0.5f};
             if (std::fabs(u - 0.5f) > 0.46f && std::fabs(u - 0.5f) < 0.48f) return Grey(0.9f);
             return Grey(g);
         }},
        {"Grass",
         [](float u, float v) {
             float n = Fractal(u, v, 16, 41);
             return Rgb{0.22f + 0.1f * n, 0.42f + 0.18f * n, 0.16f + 0.06f * n};
         }},
        {"Concrete", [](float u, float v) {
             // A seam lies only on the low edge of each slab, so neighbouring slabs share one line
             // instead of doubling it.
             float seam = std::min(Frac(u * 4), Frac(v * 4)) < 0.02f ? 0.8f : 1.f;
             return Grey((0.58f + 0.12f * Fractal(u, v, 8, 43)) * seam);
         }},
        {"Kerb", [](float u, float) { return Frac(u * 4) < 0.5f ? Rgb{0.8f, 0.12f, 0.1f} : Grey(0.92f); }},
        {"Checker", [](float u, float v) { return Grey((int(u * 8) + int(v * 8)) % 2 ? 0.1f : 0.95f); }},
        {"Sand", [](float u, float v) {
             float n = Fractal(u, v, 16, 47);
             return Rgb{0.72f + 0.1f * n, 0.63f + 0.1f * n, 0.45f + 0.08f * n};
         }},
        {"Water", [](float u, float v) {
             float n = Fractal(u, v, 8, 53);
             return Rgb{0.12f + 0.08f * n, 0.3f + 0.12f * n, 0.45f + 0.15f * n};
         }},
        {"Windows", [](float u, float v) {
             bool glass = Frac(u * 6) > 0.2f && Frac(v * 8) > 0.3f;
             return glass ? Rgb{0.45f, 0.55f, 0.65f} : Grey(0.8f);
         }},
    };
    return textures;
}

TextureImage Render(const Pattern& pattern) {
    TextureImage img;
    img.width = img.height = Texture::kSize;
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Sampling at texel centres keeps u and v strictly between 0 and 1, so a painter's
            // int(u * 8) stays within 0 to 7.
            Rgb c = pattern((float(x) + 0.5f) / float(img.width), (float(y) + 0.5f) / float(img.height));
            uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            // Painters may go outside 0 to 1, so the value is clamped before the cast; adding 0.5
            // rounds to nearest, so 0.5 becomes 128.
            p[0] = uint8_t(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
            p[1] = uint8_t(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
            p[2] = uint8_t(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
            p[3] = 255;
        }
    return img;
}

}  // namespace

TextureImage Texture::Paint(const TexturePainter& painter) { return Render(painter); }

TextureImage Texture::Pattern(int index) {
    // An index out of range yields a default TextureImage, with nothing painted.
    if (index < 0 || index >= kPatternCount) return {};
    return Render(PaintPatterns()[size_t(index)]);
}

const std::vector<std::string>& Texture::PictureNames() {
    // Collected from the same table that Picture searches, so a new entry there shows up in both.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& w : WorldTextures()) n.push_back(w.name);
        return n;
    }();
    return names;
}

// The match is exact, including case, and an unknown name yields a default image. Each successful
// call paints the picture afresh, so a caller needing it often should keep the result.
TextureImage Texture::Picture(const std::string& name) {
    for (auto& w : WorldTextures())
        if (name == w.name) return Render(w.pattern);
    return {};
}

}  // namespace engine
