/*
 * Measures rendered pictures stored as four bytes per pixel, row after row, and writes them out as
 * PNG files. The measuring functions share one pixel lookup that checks no bounds, so each caller
 * keeps its loops inside the picture.
 */
#include "tests/render/picture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/desktop/screenshot.h"

namespace render_test {

namespace {
// The caller must keep x and y inside the picture. In one 1280 wide, pixel (2, 1) starts at byte
// (1280 + 2) * 4 = 5128.
const uint8_t* At(const engine::TextureImage& img, int x, int y) {
    return &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
}
}  // namespace

float Luma(const engine::TextureImage& img, int x, int y) {
    const uint8_t* p = At(img, x, y);
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
}

float LumaSpread(const engine::TextureImage& img) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = 0; y < img.height; y += 2)
        for (int x = 0; x < img.width; x += 2, ++n) {
            double l = Luma(img, x, y);
            sum += l;
            sq += l * l;
        }
    double mean = sum / n;
    // Rounding can leave a flat picture's variance just below zero, where sqrt would give NaN, so
    // it is held at 0.
    return float(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

Difference Compare(const engine::TextureImage& a, const engine::TextureImage& b, int threshold,
                   const engine::Rect* area) {
    Difference d;
    double sx = 0, sy = 0;
    // Pictures of different sizes are compared only where they overlap, and the rest is not
    // counted.
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const uint8_t *p = At(a, x, y), *q = At(b, x, y);
            // The channel that moved most decides, and alpha is ignored. At threshold 12 a change
            // of 12 is passed over and 13 counts.
            int most = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
            if (most <= threshold) continue;
            ++d.count;
            sx += x;
            sy += y;
            if (Luma(b, x, y) < Luma(a, x, y)) ++d.darker;
            if (area && !area->Contains(float(x), float(y))) ++d.outside;
        }
    if (d.count) {
        d.centreX = float(sx / d.count);
        d.centreY = float(sy / d.count);
    }
    return d;
}

int CountNear(const engine::TextureImage& img, const engine::Rect& r, engine::Color c, int tolerance) {
    int n = 0;
    // Clipped to the picture, with the right and bottom edges left out: x 10.6 and width 5 cover
    // columns 10 to 14.
    int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
    int x1 = std::min(img.width, int(r.x + r.width)), y1 = std::min(img.height, int(r.y + r.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = At(img, x, y);
            if (std::abs(p[0] - int(c.r * 255)) <= tolerance && std::abs(p[1] - int(c.g * 255)) <= tolerance &&
                std::abs(p[2] - int(c.b * 255)) <= tolerance)
                ++n;
        }
    return n;
}

void Save(const engine::TextureImage& img, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(RENDER_OUTPUT_DIR, ec);
    std::string error;
    desktop::SavePng(img, std::string(RENDER_OUTPUT_DIR) + "/" + name + ".png", error);
}

}  // namespace render_test
