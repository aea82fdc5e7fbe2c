/*
 * Paints the game's screen pictures from formulas and registers them by name in the texture
 * catalogue. Each painter returns the colour at one point (u, v), with v growing downward, and
 * keeps no state between points. Tests run from front to back: the first shape that claims the
 * point returns, and the background comes last.
 */
#include "content/menu_pictures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace content {

namespace {

using engine::Texel;

Texel Grey(float g) { return {g, g, g}; }
float Frac(float x) { return x - std::floor(x); }
float Hash(int x, int y, int seed) { return engine::TextureHash(x, y, seed); }
float Fractal(float u, float v, int cells, int seed) { return engine::TextureFractal(u, v, cells, seed); }

struct Picture {
    const char* name;
    engine::TexturePainter painter;
};

// The splash, the loading screen's backgrounds (also the local videos' pictures) and the
// lock marker over a locked level.
const Picture kPictures[] = {
    {"splash", [](float u, float v) {
         float du = u - 0.5f, dv = v - 0.5f, r = std::sqrt(du * du + dv * dv);
         Texel base = Grey(0.16f - 0.12f * r);
         // Diagonal stripes, one wherever u + v passes a multiple of a third.
         return Frac((u + v) * 3) < 0.08f ? Texel{0.55f, 0.28f, 0.06f} : base;
     }},
    {"loading_city", [](float u, float v) {
         // The whole-number column gives all points of a building the same height. There are 14
         // across, so the 42 window columns below put three on each.
         float skyline = 0.45f + 0.3f * Hash(int(u * 14), 0, 61);
         if (v < skyline) {
             float t = std::min(v / 0.7f, 1.f);
             return Texel{0.1f + 0.85f * t, 0.08f + 0.37f * t, 0.25f - 0.05f * t};
         }
         // The Frac tests leave wall around each window, and hashing the cell lights a window as a
         // whole.
         bool window = Frac(u * 42) > 0.45f && Frac(v * 40) > 0.5f && Hash(int(u * 42), int(v * 40), 67) > 0.6f;
         return window ? Texel{0.9f, 0.75f, 0.4f} : Texel{0.06f, 0.05f, 0.1f};
     }},
    {"loading_dock", [](float u, float v) {
         if (v > 0.7f) {
             float n = Fractal(u, v, 8, 71);
             return Texel{0.1f + 0.05f * n, 0.22f + 0.1f * n, 0.32f + 0.12f * n};
         }
         for (float mast : {0.2f, 0.55f, 0.8f}) {
             bool tower = std::fabs(u - mast) < 0.012f && v > 0.25f;
             // The arm is longer on the left: for the mast at 0.55 it runs from 0.43 to 0.6.
             bool arm = v > 0.26f && v < 0.29f && u > mast - 0.12f && u < mast + 0.05f;
             if (tower || arm) return Texel{0.85f, 0.5f, 0.1f};
         }
         return Texel{0.45f + 0.3f * v, 0.55f + 0.25f * v, 0.65f + 0.2f * v};
     }},
    {"loading_night", [](float u, float v) {
         if (v > 0.6f) {
             // The road widens from nothing at the horizon to 0.48 each side at v = 1, and the
             // centre dashes widen with it.
             float half = (v - 0.6f) * 1.2f;
             if (std::fabs(u - 0.5f) < half) {
                 bool dash = std::fabs(u - 0.5f) < 0.01f + 0.02f * half && Frac(v * 12) < 0.5f;
                 return dash ? Texel{0.9f, 0.85f, 0.5f} : Grey(0.12f + 0.05f * Fractal(u, v, 16, 73));
             }
             return Texel{0.02f, 0.05f, 0.03f};
         }
         // Hashing cells of a 128 by 128 grid makes a star a small square.
         if (Hash(int(u * 128), int(v * 128), 79) > 0.985f) return Grey(0.95f);
         return Texel{0.02f, 0.03f, 0.1f + 0.15f * v};
     }},
    {"loading_garage", [](float u, float v) {
         // Tested before the wall, so the seams don't cut the stripe.
         if (std::fabs(v - 0.62f) < 0.03f) return Texel{0.9f, 0.45f, 0.08f};
         float seam = Frac(u * 6) < 0.01f ? 0.75f : 1.f;
         return Grey((0.3f + 0.1f * Fractal(u, v, 8, 83)) * seam);
     }},
    {"lock", [](float u, float v) {
         // The ring's centre lies on the body's top edge, so its upper half forms the shackle and
         // meets the body.
         float du = u - 0.5f, dv = v - 0.45f, r = std::sqrt(du * du + dv * dv);
         bool body = u > 0.32f && u < 0.68f && v > 0.45f && v < 0.78f;
         bool shackle = v < 0.45f && r > 0.11f && r < 0.16f;
         return body || shackle ? Grey(0.55f) : Grey(0.06f);
     }},
};

}  // namespace

void AddMenuPictures(engine::TextureCatalogue& textures) {
    for (const Picture& p : kPictures) textures.AddPicture(p.name, p.painter);
}

}  // namespace content
