/*
 * Runs the full-screen passes that turn the scene's textures into the finished picture. Init has
 * to succeed before Run; Run then has Occlusion fill the half-size target if that effect is on,
 * and composites into the caller's framebuffer. Everything here, the destructor included, needs
 * the GL context to be current.
 */
#include "app/desktop/post_process.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/post_shaders.h"

namespace desktop {

PostProcess::~PostProcess() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool PostProcess::Init(std::string& error) {
    // Core-profile GL refuses to draw without a vertex array bound, even though the screen
    // triangle reads no attributes.
    glGenVertexArrays(1, &emptyVao_);
    composite_.Init(shaders::kScreenVertex, shaders::kCompositeFragment);
    // Two of the four combinations are requested here so that a failure in either is reported at
    // start-up. Run builds its defines with exactly the same spelling.
    for (const char* variant : {"#define OCCLUSION 0\n#define GRADING 0\n", "#define OCCLUSION 1\n#define GRADING 1\n"})
        if (!composite_.Get(variant, error)) return false;
    return occlusion_.Build(shaders::kScreenVertex, shaders::kOcclusionFragment, error);
}

void PostProcess::Occlusion(const Eye& eye, GLuint depth, int width, int height) {
    // The floor of 1 matters for a picture one pixel wide or high, which would halve to 0.
    half_.Ensure(std::max(1, width / 2), std::max(1, height / 2), GL_R8, false);
    half_.Bind();
    occlusion_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, depth);
    occlusion_.Set("uDepth", 0);
    float n = eye.nearPlane, f = eye.farPlane;
    // The same two depth terms as in Mat4::Perspective. The shader inverts them to recover eye
    // depth, so the planes must be those the scene was drawn with.
    occlusion_.Set("uProjection", (f + n) / (f - n), -2.f * f * n / (f - n));
    float tanHalf = std::tan(eye.fieldOfView * 3.14159265f / 360.f);
    occlusion_.Set("uTanHalf", tanHalf * float(width) / float(height), tanHalf);
    occlusion_.Set("uRadius", 0.8f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostProcess::Run(const Effects& effects, const Eye& eye, GLuint sceneColor, GLuint sceneDepth, int width,
                      int height, int vx, int vy, int vw, int vh) {
    // Read before Occlusion runs, since that pass binds its own framebuffer and viewport; both are
    // set again below.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    if (effects.ambientOcclusion) Occlusion(eye, sceneDepth, width, height);

    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(vx, vy, vw, vh);
    std::string defines = std::string("#define OCCLUSION ") + (effects.ambientOcclusion ? "1" : "0") +
                          "\n#define GRADING " + (effects.colorGrading ? "1" : "0") + "\n";
    std::string error;
    Shader* composite = composite_.Get(defines, error);
    if (!composite) return;
    composite->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    composite->Set("uScene", 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, effects.ambientOcclusion ? half_.color() : 0);
    composite->Set("uOcclusion", 1);
    // Without occlusion the half-size target may never have been made and its size is 0, hence the
    // guard against dividing by it.
    composite->Set("uOcclusionTexel", 1.f / float(std::max(1, half_.width())), 1.f / float(std::max(1, half_.height())));
    composite->Set("uOcclusionIntensity", std::clamp(effects.ambientOcclusionIntensity, 0.f, 1.f));
    composite->Set("uExposure", effects.exposure);
    composite->Set("uSaturation", effects.saturation);
    composite->Set("uContrast", effects.contrast);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace desktop
