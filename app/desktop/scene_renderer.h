#pragma once
// The forward renderer: a shadow map from the sun (soft, hard or none), the lit shapes with
// their materials and underglow lights into a half-float target, the 3D texts, see-through
// shapes last, then the screen passes.
#include <memory>
#include <string>
#include <unordered_map>

#include "app/desktop/frame_scene.h"
#include "app/desktop/effects_renderer.h"
#include "app/desktop/gpu_mesh.h"
#include "app/desktop/post_process.h"
#include "app/desktop/render_target.h"
#include "app/desktop/shader.h"
#include "app/desktop/shader_variants.h"
#include "app/desktop/texture_cache.h"
#include "app/desktop/world_text.h"

struct ImFont;

namespace desktop {

struct RenderStats {
    int shapes = 0;         // in the scene
    int drawn = 0;          // after culling against the view
    int shadowCasters = 0;  // drawn into the shadow map
    int triangles = 0;      // drawn in the lit passes
};

class SceneRenderer {
public:
    static constexpr int kShadowMapSize = 1024;

    explicit SceneRenderer(const engine::TextureCatalogue& textures) : textures_(textures) {}
    bool Init(std::string& error);
    // Draws the scene at width x height, then the finished picture into the framebuffer
    // bound on entry at the viewport (vx, vy, vw, vh).
    void Render(const FrameScene& scene, int width, int height, int vx, int vy, int vw, int vh, ImFont* font,
                GLuint fontTexture);
    const RenderStats& stats() const { return stats_; }

private:
    Mat4 ShadowMatrix(const FrameScene& scene) const;
    void ShadowPass(const FrameScene& scene);
    void DrawWorld(const FrameScene& scene, int width, int height, ImFont* font, GLuint fontTexture);
    void LitPass(const FrameScene& scene, bool transparent);
    // The lit shader for one kind of draw, its per-frame values set on first use.
    Shader* Lit(int textureMode, bool shadows, const FrameScene& scene);
    void SetFrameUniforms(Shader& lit, const FrameScene& scene);
    void DrawShape(const ShapeDraw& d, const FrameScene& scene);
    void CullBackFaces(bool on, bool mirrored = false);
    // The uploaded mesh of a draw: a primitive, or a mesh made in code, uploaded on first use.
    const GpuMesh& MeshOf(const ShapeDraw& d);
    void ForgetUnusedMeshes();

    ShaderVariants lit_;
    // Each variant of the lit shader once made: [texture mode][shadows][glows][mirrors].
    Shader* litVariants_[3][3][5][2] = {};
    bool mirrors_ = false;  // the draw being made mirrors the sky
    Shader depth_;
    std::vector<Shader*> prepared_;  // lit variants given this frame's values
    Shader* current_ = nullptr;
    Mat4 viewProj_;
    int glowSlots_ = 0;
    GpuMesh meshes_[6];
    struct Uploaded {
        std::shared_ptr<const engine::MeshGeometry> geometry;  // held so its address stays its own
        std::unique_ptr<GpuMesh> mesh;
    };
    std::unordered_map<const engine::MeshGeometry*, Uploaded> uploaded_;
    uint64_t frame_ = 0;
    TextureCache textures_;
    RenderTarget shadow_, hdr_;
    PostProcess post_;
    WorldText text_;
    EffectsRenderer effects_;
    Mat4 lightViewProj_;
    bool shadowsOn_ = false;
    bool culling_ = false, mirrored_ = false;
    std::vector<const ShapeDraw*> visible_;
    RenderStats stats_;
};

}  // namespace desktop
