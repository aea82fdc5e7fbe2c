#pragma once
// An offscreen framebuffer with a colour texture, a depth texture, or both.
#include "app/desktop/gl.h"

namespace desktop {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)makes the textures when the size or formats change. colorFormat 0: no colour.
    // A depth texture made for shadows compares depths when sampled.
    bool Ensure(int width, int height, GLenum colorFormat, bool depth, bool depthCompare = false);
    void Bind() const;
    GLuint fbo() const { return fbo_; }
    GLuint color() const { return color_; }
    GLuint depth() const { return depth_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    GLenum colorFormat_ = 0;
    bool hasDepth_ = false, compare_ = false;
};

}  // namespace desktop
