/*
 * Owns a framebuffer with its textures and remakes them when a different size or format is asked
 * for. Ensure comes before Bind and before the textures are used; since a remake can change the GL
 * names, fetch color() and depth() again after each Ensure. All of it, destruction included, needs
 * the GL context to be current.
 */
#include "app/desktop/render_target.h"

namespace desktop {

void RenderTarget::Release() {
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteTextures(1, &depth_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    // Zeroed names make a second Release harmless and tell Ensure that nothing exists yet.
    fbo_ = color_ = depth_ = 0;
}

bool RenderTarget::Ensure(int width, int height, GLenum colorFormat, bool depth, bool depthCompare) {
    // A match returns without touching the framebuffer binding, whereas a remake ends with
    // framebuffer 0 bound. Callers therefore have to bind what they want to draw into after either
    // outcome.
    if (fbo_ && width == width_ && height == height_ && colorFormat == colorFormat_ && depth == hasDepth_ &&
        depthCompare == compare_)
        return true;
    Release();
    width_ = width;
    height_ = height;
    colorFormat_ = colorFormat;
    hasDepth_ = depth;
    compare_ = depthCompare;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (colorFormat) {
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        // A colour format not listed here falls through to GL_RGBA with GL_UNSIGNED_BYTE. No
        // pixels are uploaded, so the contents are undefined until something is drawn or cleared.
        bool floats = colorFormat == GL_RGBA16F || colorFormat == GL_R16F || colorFormat == GL_R11F_G11F_B10F;
        GLenum type = floats ? GL_FLOAT : GL_UNSIGNED_BYTE;
        GLenum layout = colorFormat == GL_R8 || colorFormat == GL_R16F ? GL_RED
                                                                        : (colorFormat == GL_R11F_G11F_B10F ? GL_RGB : GL_RGBA);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(colorFormat), width, height, 0, layout, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    } else {
        // With no colour attachment, the draw and read buffers must be off or GL 3.3 may report
        // the framebuffer as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (depth) {
        glGenTextures(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        // When comparing, linear filtering blends the pass or fail results of neighbouring texels,
        // which softens shadow edges. Plain depth reads use the nearest texel so that depths on
        // two sides of an edge aren't averaged.
        GLint filter = depthCompare ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        // Lookups outside the texture read the farthest depth, so with GL_LEQUAL any reference up
        // to 1 passes there and counts as lit.
        const float white[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
        if (depthCompare) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

}  // namespace desktop
