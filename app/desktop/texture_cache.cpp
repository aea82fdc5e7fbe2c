/*
 * Maps names to GL textures and owns them until destruction. Both Get forms look in the same map
 * first and call Upload only on a miss, so a name keeps its first texture, even when a later call
 * brings another image. A result of 0 is remembered too, so a name without a picture is not made
 * again.
 */
#include "app/desktop/texture_cache.h"

#include <cmath>


namespace desktop {

// Deleting needs the GL context still current, so the cache must go before the window.
TextureCache::~TextureCache() {
    for (auto& [name, id] : textures_)
        if (id) glDeleteTextures(1, &id);
}

GLuint TextureCache::Get(const std::string& name) {
    if (name.empty()) return 0;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    GLuint id = Upload(catalogue_.Make(name), GL_REPEAT, true);
    textures_.emplace(name, id);
    return id;
}

GLuint TextureCache::Get(const std::string& name, const engine::TextureImage& image) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    GLuint id = Upload(image, GL_CLAMP_TO_EDGE, false);
    textures_.emplace(name, id);
    return id;
}

// Takes the image by value because it may rewrite the pixels. With `linear`, red, green and blue
// go through a 2.2 power, so 128 becomes 56, while every fourth byte, alpha, stays.
GLuint TextureCache::Upload(engine::TextureImage img, GLint wrap, bool linear) {
    if (img.empty()) return 0;
    // Kept linear on the GPU: decoding sRGB at every lookup is slow in software.
    if (linear)
        for (size_t i = 0; i < img.rgba.size(); ++i)
            if (i % 4 != 3) img.rgba[i] = uint8_t(std::lround(std::pow(img.rgba[i] / 255.0, 2.2) * 255.0));
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // Comes after the pixels, from which the smaller levels are made; the minifying filter below
    // reads those levels.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

}  // namespace desktop
