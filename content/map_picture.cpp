/*
 * Paints a map into a square RGBA image from back to front: ground, flat areas, buildings, roads,
 * then routes and spawn points if asked. Later shapes cover earlier ones, so the order of the
 * loops in DrawMapPicture decides what stays visible. Canvas turns map metres into pixels and
 * sends its shapes through Put, which clips and blends. It holds a reference to the image, which
 * must be sized before the Canvas is made.
 */
#include "content/map_picture.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Vec3;

namespace {

struct Rgb {
    float r, g, b;
};

class Canvas {
public:
    Canvas(engine::TextureImage& image, float size) : img_(image), size_(size) {
        scale_ = static_cast<float>(image.width) / size;
    }
    float X(float x) const { return (x / size_ + 0.5f) * static_cast<float>(img_.width); }
    // Rows grow downward while z grows upward, hence the subtraction: z = size / 2 lands on row 0.
    float Y(float z) const { return (0.5f - z / size_) * static_cast<float>(img_.height); }

    void Put(int x, int y, Rgb c, float alpha = 1) {
        if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return;
        uint8_t* p = &img_.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img_.width) + static_cast<size_t>(x)) * 4];
        const float v[3] = {c.r * 255.f, c.g * 255.f, c.b * 255.f};
        for (int k = 0; k < 3; ++k) {
            float old = static_cast<float>(p[k]);
            // Clamping first and adding 0.5 afterwards rounds to nearest without passing 255: an
            // old value of 255 and a new one of 51 at alpha 0.5 give 153.
            p[k] = static_cast<uint8_t>(std::clamp(old + (v[k] - old) * alpha, 0.f, 255.f) + 0.5f);
        }
        p[3] = 255;
    }
    void Fill(Rgb c) {
        for (int y = 0; y < img_.height; ++y)
            for (int x = 0; x < img_.width; ++x) Put(x, y, c);
    }
    void Rect(const MapRect& r, Rgb c, float grow = 0) {
        int x0 = static_cast<int>(std::floor(X(r.x0) - grow)), x1 = static_cast<int>(std::ceil(X(r.x1) + grow));
        // The flip makes z1 the top row. grow is in pixels, not metres.
        int y0 = static_cast<int>(std::floor(Y(r.z1) - grow)), y1 = static_cast<int>(std::ceil(Y(r.z0) + grow));
        for (int y = std::max(0, y0); y < std::min(img_.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(img_.width, x1); ++x) Put(x, y, c);
    }
    // A thick line of `width` metres (at least `minPixels` wide), edges softened.
    void Line(Vec3 a, Vec3 b, float width, Rgb c, float minPixels = 1) {
        float ax = X(a.x), ay = Y(a.z), bx = X(b.x), by = Y(b.z);
        // At 0.5 pixels per metre a width of 8 gives 4 pixels, so half is 2.
        float half = std::max(width * scale_, minPixels) / 2;
        int x0 = static_cast<int>(std::floor(std::min(ax, bx) - half - 1)), x1 = static_cast<int>(std::ceil(std::max(ax, bx) + half + 1));
        int y0 = static_cast<int>(std::floor(std::min(ay, by) - half - 1)), y1 = static_cast<int>(std::ceil(std::max(ay, by) + half + 1));
        float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        for (int y = std::max(0, y0); y <= std::min(img_.height - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(img_.width - 1, x1); ++x) {
                float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Finds the point of the segment nearest to the pixel's centre. Clamping t rounds
                // the ends, and a line of no length takes t = 0, which is how Dot gets its disc.
                float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.f, 1.f) : 0.f;
                float ex = px - (ax + dx * t), ey = py - (ay + dy * t);
                float d = std::sqrt(ex * ex + ey * ey);
                // The edge fades over one pixel: with half at 2, a distance of 1.5 gives 1, 2
                // gives 0.5 and 2.5 gives 0.
                float cover = std::clamp(half + 0.5f - d, 0.f, 1.f);
                if (cover > 0) Put(x, y, c, cover);
            }
    }
    void Dot(Vec3 p, float radius, Rgb c) { Line(p, p, 0, c, radius * 2); }

private:
    engine::TextureImage& img_;
    float size_, scale_ = 1;
};

Rgb Of(engine::Color c, float shade = 1) { return {c.r * shade, c.g * shade, c.b * shade}; }

}  // namespace

engine::TextureImage DrawMapPicture(const BuiltMap& map, int pixels, bool routes) {
    engine::TextureImage image;
    pixels = std::clamp(pixels, 16, 4096);
    image.width = image.height = pixels;
    image.rgba.assign(static_cast<size_t>(pixels) * static_cast<size_t>(pixels) * 4, 255);
    Canvas canvas(image, map.size);
    // The ground's own textures are darker than white: their tone, roughly.
    canvas.Fill(Of(map.groundColour, 0.55f));
    for (const MapRect& r : map.paved) canvas.Rect(r, {0.62f, 0.62f, 0.6f});
    for (const MapRect& w : map.water) canvas.Rect(w, {0.18f, 0.36f, 0.58f});
    for (const MapRect& p : map.parks) canvas.Rect(p, {0.3f, 0.5f, 0.25f});
    for (const BuiltBuilding& b : map.buildings) {
        // Taller buildings are darker: 0.75 at height 0, 0.5 at 40, and 0.3 from 72 up.
        float shade = std::clamp(0.75f - b.height / 160.f, 0.3f, 0.75f);
        // A darker copy half a pixel larger goes underneath and shows as an outline.
        canvas.Rect(b.footprint, {shade * 0.55f, shade * 0.55f, shade * 0.6f}, 0.5f);
        canvas.Rect(b.footprint, {shade, shade * 0.97f, shade * 0.92f});
    }
    // The pale edges of all roads go down before any dark surface. In a single pass, one road's
    // edge would be drawn across another at a junction.
    for (const BuiltLine& road : map.roads) {
        // A loop has one more span, from the last point back to the first: four points make 4
        // spans in a loop and 3 in an open road.
        const size_t n = road.points.size(), spans = road.loop ? n : n - 1;
        for (size_t i = 0; i < spans; ++i)
            canvas.Line(road.points[i], road.points[(i + 1) % n], road.width + 3, {0.85f, 0.84f, 0.8f}, 2);
    }
    for (const BuiltLine& road : map.roads) {
        const size_t n = road.points.size(), spans = road.loop ? n : n - 1;
        for (size_t i = 0; i < spans; ++i)
            canvas.Line(road.points[i], road.points[(i + 1) % n], road.width, {0.2f, 0.2f, 0.23f}, 1.5f);
    }
    if (routes) {
        for (const BuiltLine& route : map.routes) {
            // rfind limited to position 0 is a test for how the name starts.
            Rgb colour = route.name.rfind("Race", 0) == 0 ? Rgb{0.2f, 0.8f, 1.f} : Rgb{1.f, 0.6f, 0.1f};
            const size_t n = route.points.size(), spans = route.loop ? n : n - 1;
            for (size_t i = 0; i < spans; ++i)
                canvas.Line(route.points[i], route.points[(i + 1) % n], 0, colour, 2.f);
        }
        for (const BuiltAnchor& a : map.anchors)
            if (a.name.rfind("Spawn", 0) == 0) canvas.Dot(a.position, 4, {1, 1, 1});
    }
    return image;
}

}  // namespace content
