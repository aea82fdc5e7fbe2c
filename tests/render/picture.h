#pragma once
// Looking at pictures the way a person would: brightness, where two pictures differ, and
// saving them for a look by eye.
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace render_test {

struct Difference {
    int count = 0;                 // pixels that changed visibly
    float centreX = 0, centreY = 0;  // their centroid, pixels
    int darker = 0;                // of them, how many got darker
    int outside = 0;               // of them, how many lie outside the given area
};

float Luma(const engine::TextureImage& img, int x, int y);
// Spread of brightness over the picture; a blank picture has none.
float LumaSpread(const engine::TextureImage& img);
// Pixels whose colour moved by more than `threshold` (0 .. 255 per channel) from a to b.
Difference Compare(const engine::TextureImage& a, const engine::TextureImage& b, int threshold,
                   const engine::Rect* area = nullptr);
// Pixels inside `r` whose colour is within `tolerance` of `c`.
int CountNear(const engine::TextureImage& img, const engine::Rect& r, engine::Color c, int tolerance);
void Save(const engine::TextureImage& img, const std::string& name);

}  // namespace render_test
