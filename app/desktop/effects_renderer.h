#pragma once
// Draws the driving effects gathered for a frame: skid marks as dark quads just above the
// ground, tyre smoke as soft camera-facing puffs, farthest first. Each is one draw from a
// buffer refilled every frame; both pools are capped, so the cost is too.
#include <string>
#include <vector>

#include "app/desktop/frame_scene.h"
#include "app/desktop/shader.h"

namespace desktop {

class EffectsRenderer {
public:
    EffectsRenderer() = default;
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    bool Init(std::string& error);
    // Into the bound target, after the opaque world (marks) and after see-through shapes (smoke).
    void DrawMarks(const FrameScene& scene, const Mat4& viewProj);
    void DrawSmoke(const FrameScene& scene, const Mat4& viewProj);

private:
    void Upload(GLsizei stride);
    GLuint vao_ = 0, vbo_ = 0;
    Shader marks_, smoke_;
    std::vector<float> data_;
    std::vector<std::pair<float, const PuffDraw*>> order_;
};

}  // namespace desktop
