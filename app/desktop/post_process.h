#pragma once
// The screen passes after the 3D scene: ambient occlusion from the depth buffer at half
// size, then the final picture (occlusion, tonemapping and colour grading when on).
#include <string>

#include "app/desktop/frame_scene.h"
#include "app/desktop/render_target.h"
#include "app/desktop/shader.h"
#include "app/desktop/shader_variants.h"

namespace desktop {

class PostProcess {
public:
    PostProcess() = default;
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    bool Init(std::string& error);
    // Reads the scene's colour and depth; writes into the framebuffer bound on entry, in the
    // viewport (x, y, w, h).
    void Run(const Effects& effects, const Eye& eye, GLuint sceneColor, GLuint sceneDepth, int width, int height,
             int vx, int vy, int vw, int vh);

private:
    void Occlusion(const Eye& eye, GLuint depth, int width, int height);
    Shader occlusion_;
    ShaderVariants composite_;
    RenderTarget half_;
    GLuint emptyVao_ = 0;
};

}  // namespace desktop
