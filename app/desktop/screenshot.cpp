#include "app/desktop/screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/desktop/gl.h"

namespace desktop {

engine::TextureImage ReadFramebuffer(unsigned fbo, int width, int height) {
    engine::TextureImage img;
    img.width = width;
    img.height = height;
    img.rgba.resize(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL's rows run from the bottom.
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(img.rgba.begin() + long(size_t(y) * row), img.rgba.begin() + long(size_t(y + 1) * row),
                         img.rgba.begin() + long(size_t(height - 1 - y) * row));
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool SavePng(const engine::TextureImage& image, const std::string& file, std::string& error) {
    std::filesystem::path path(file);
    if (path.extension() != ".png") {
        error = "a screenshot is saved as a .png file, not '" + file + "'";
        return false;
    }
    std::filesystem::path partial = path;
    partial += ".partial";
    if (!stbi_write_png(partial.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write " + partial.string();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        error = "cannot save " + file;
        return false;
    }
    return true;
}

}  // namespace desktop
