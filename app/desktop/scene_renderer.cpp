/*
 * Turns one FrameScene into a finished picture. Render draws the sun's shadow map first, because
 * the lit shaders read both that map and lightViewProj_, then DrawWorld fills the hdr_ target and
 * post_ carries it to the framebuffer bound on entry. DrawWorld culls shapes into visible_, and
 * LitPass walks that list twice, opaque then see-through, with marks and texts in between and
 * smoke last. The members current_, prepared_, culling_ and mirrored_ remember GL state to save
 * calls, so they must be reset whenever other code may have changed it.
 */
#include "app/desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/scene_shaders.h"

namespace desktop {

using engine::Vec3;

namespace {

// Approximates the screen's curve with a plain power, so 0.5 becomes about 0.218. Alpha is left
// out, being a share and not a light level.
Vec3 Linear(engine::Color c) { return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)}; }

// The six planes of a view volume, each as (normal, offset) with the inside positive.
struct Frustum {
    // Order: left, right, bottom, top, near, far.
    float planes[6][4];
    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float sign = s ? -1.f : 1.f;
                float* p = planes[i * 2 + s];
                // A point is inside when -w <= x <= w, and likewise for y and z. Adding row i to
                // row 3 gives the lower bound as a plane, subtracting it gives the upper one.
                for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(i, c);
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                // With a normal of length one the plane's value is a distance in world units,
                // which Sees can compare with a radius.
                for (int c = 0; c < 4; ++c) p[c] /= len;
            }
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a distance of
    // -1.5 stays and -2.5 goes. A sphere just outside a corner may still pass, which costs a draw
    // but loses nothing.
    bool Sees(Vec3 centre, float radius) const {
        for (const auto& p : planes)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        return true;
    }
};

// The values choose the #if branches of kLitFragment, so their meaning must stay the same in both
// places.
std::string Defines(int textureMode, int shadows, int glows, bool mirrors) {
    return "#define TEXTURE_MODE " + std::to_string(textureMode) + "\n#define SHADOWS " + std::to_string(shadows) +
           "\n#define GLOWS " + std::to_string(glows) + "\n#define MIRRORS " + (mirrors ? "1" : "0") + "\n";
}

// The share of the sky a draw mirrors: glass, and only the glossiest opaque paint a little.
float Reflection(const ShapeDraw& d) {
    // Smoothness 0.9 gives 0.18, and 0.6 or less gives 0, which lets LitPass pick the cheaper
    // variant without mirrors. The 0.999 limit is also the one LitPass uses to tell see-through
    // from opaque.
    return d.color.a < 0.999f ? 1.f : std::max(0.f, d.smoothness - 0.6f) * 0.6f;
}

// Ground planes and slabs lying flat (roads, kerbs, markings) shade nothing but themselves,
// yet would fill the whole shadow map; they are left out of it.
bool Flat(const ShapeDraw& d) {
    if (d.mesh == engine::PrimitiveMesh::Plane) return true;
    // The second row of the model matrix gives the world height of a unit cube, turned or not. A
    // slab scaled to 10 x 0.1 x 10 has height 0.1 and counts as flat; tilted by 45 degrees it is
    // about 7 high and casts again.
    float height = std::fabs(d.model.at(1, 0)) + std::fabs(d.model.at(1, 1)) + std::fabs(d.model.at(1, 2));
    return height < 0.15f && d.radius > 2.f;
}

}  // namespace

bool SceneRenderer::Init(std::string& error) {
    // The enum's value is the index here and in MeshOf, so a new primitive needs a larger array
    // and loop.
    for (int i = 0; i < 6; ++i) meshes_[i].Upload(MeshData::Make(engine::PrimitiveMesh(i)));
    if (!shadow_.Ensure(kShadowMapSize, kShadowMapSize, 0, true, true)) {
        error = "cannot make the shadow map";
        return false;
    }
    lit_.Init(shaders::kLitVertex, shaders::kLitFragment);
    // The common variants are made now, so the first frames do not stall.
    for (int texture : {0, 2})
        if (!lit_.Get(Defines(texture, 0, 0, false), error)) return false;
    // The chain stops at the first failure, so the later steps stay unprepared when Init returns
    // false.
    return depth_.Build(shaders::kDepthVertex, shaders::kDepthFragment, error) && post_.Init(error) &&
           text_.Init(error) && effects_.Init(error);
}

Mat4 SceneRenderer::ShadowMatrix(const FrameScene& scene) const {
    // The map covers a square around the ground ahead of the eye, where shadows are seen.
    const float reach = 38;
    // Forward is +Z. Dropping the height keeps the map on the ground whether the eye looks up or
    // down; its centre lies 38 * 0.55 = 20.9 units ahead.
    Vec3 ahead = scene.eye.rotation * Vec3{0, 0, 1};
    ahead.y = 0;
    Vec3 centre = scene.eye.position + ahead.Normalized() * (reach * 0.55f);
    centre.y = 0;
    // The light's view stays at the world's origin, so its texel grid is fixed to the world.
    // Placed at the eye, it would move along and the rounding below would achieve nothing.
    Mat4 view = Mat4::View({0, 0, 0}, scene.sun.rotation);
    // Whole texels only, so shadow edges hold still while the eye moves.
    Vec3 c = view.TransformPoint(centre);
    // 76 units over 1024 texels is about 0.074 units each: an x of 10 falls in texel 134 and is
    // moved to about 9.945.
    float texel = 2 * reach / float(kShadowMapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    return Mat4::Ortho(c.x - reach, c.x + reach, c.y - reach, c.y + reach, c.z - 150, c.z + 150) * view;
}

void SceneRenderer::ShadowPass(const FrameScene& scene) {
    // Kept in a member because SetFrameUniforms passes the same matrix to the lit shaders; the
    // lookup only fits the map if both agree.
    lightViewProj_ = ShadowMatrix(scene);
    Frustum box(lightViewProj_);
    shadow_.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, more on slanted faces, so that lit surfaces do
    // not shade themselves. The lit shader subtracts a further small bias.
    glPolygonOffset(1.5f, 2.f);
    depth_.Use();
    depth_.Set("uViewProj", lightViewProj_);
    for (const ShapeDraw& d : scene.shapes) {
        // Glass between 0.5 and 1 opacity casts a full shadow, since the map holds depth only.
        if (!d.castShadows || d.color.a < 0.5f || Flat(d) || !box.Sees(d.centre, d.radius) ||
            !d.InReach(scene.eye.position))
            continue;
        // A closed shape's faces turned from the sun lie behind those facing it.
        CullBackFaces(d.oneSided, d.mirrored);
        depth_.Set("uModel", d.model);
        MeshOf(d).Draw();
        ++stats_.shadowCasters;
    }
    CullBackFaces(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sets what stays the same for a whole frame. The shader must already be in use, because glUniform
// writes to the current program; Lit takes care of that order.
void SceneRenderer::SetFrameUniforms(Shader& lit, const FrameScene& scene) {
    const SunLight& sun = scene.sun;
    lit.Set("uViewProj", viewProj_);
    lit.Set("uSunDirection", sun.direction);
    lit.Set("uSunColor", Linear(sun.color) * (sun.intensity * 2.2f));
    lit.Set("uSkyAmbient", Vec3{0.30f, 0.36f, 0.46f});
    lit.Set("uGroundAmbient", Vec3{0.16f, 0.15f, 0.13f});
    lit.Set("uShadowStrength", sun.shadowStrength);
    lit.Set("uShadowTexel", 1.f / float(kShadowMapSize));
    lit.Set("uLightViewProj", lightViewProj_);
    lit.Set("uEye", scene.eye.position);
    lit.Set("uFogColor", Linear(scene.eye.background));
    // Haze is d / (1 + d) with d = density * distance squared: at 200 units d is 1, so half the
    // colour is fog.
    lit.Set("uFogDensity", 2.5e-5f);
    // Texture units, not texture names: LitPass binds the shadow map to unit 1 and DrawShape the
    // surface texture to unit 0.
    lit.Set("uTexture", 0);
    lit.Set("uShadowMap", 1);
    for (int i = 0; i < glowSlots_; ++i) {
        // Unused slots have no intensity.
        GlowDraw g = size_t(i) < scene.glows.size() ? scene.glows[size_t(i)] : GlowDraw{};
        if (size_t(i) >= scene.glows.size()) g.intensity = 0;
        std::string at = "[" + std::to_string(i) + "]";
        lit.Set(("uGlowPosition" + at).c_str(), g.position);
        lit.Set(("uGlowRight" + at).c_str(), g.right);
        lit.Set(("uGlowForward" + at).c_str(), g.forward);
        lit.Set(("uGlowColor" + at).c_str(), Linear(g.color));
        glUniform4f(lit.Location(("uGlowShape" + at).c_str()), g.halfWidth, g.halfLength, g.range, g.intensity);
    }
}

// Returns the variant already in use and filled with this frame's values, or null if it cannot be
// built. Reads mirrors_ and glowSlots_, which the caller must have set before.
Shader* SceneRenderer::Lit(int textureMode, bool shadows, const FrameScene& scene) {
    // The enum's number is used directly as the SHADOWS value. Shapes that receive no shadows take
    // mode 0 and skip the lookup.
    const int shadowMode = shadows ? int(scene.sun.shadows) : 0;
    // A reference into the table, so the assignment below fills the slot and later draws need not
    // build the define string. A failed build leaves null and is tried again at the next draw.
    Shader*& known = litVariants_[textureMode][shadowMode][glowSlots_][mirrors_ ? 1 : 0];
    if (!known) {
        std::string error;
        known = lit_.Get(Defines(textureMode, shadowMode, glowSlots_, mirrors_), error);
    }
    Shader* lit = known;
    if (!lit) return nullptr;
    if (lit != current_) {
        lit->Use();
        current_ = lit;
    }
    // Uniforms stay with their program, so once per frame and variant is enough; DrawWorld clears
    // the list for the next frame.
    if (std::find(prepared_.begin(), prepared_.end(), lit) == prepared_.end()) {
        SetFrameUniforms(*lit, scene);
        prepared_.push_back(lit);
    }
    return lit;
}

// Changes GL state only when it differs from what culling_ and mirrored_ recall. A mirrored model
// matrix reverses the winding of its triangles, so the front face flips with it. With culling off
// the winding does not matter and is left alone.
void SceneRenderer::CullBackFaces(bool on, bool mirrored) {
    if (on != culling_) {
        culling_ = on;
        if (on)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }
    // The engine's faces look toward the side from which their corners run clockwise.
    if (on && mirrored != mirrored_) {
        mirrored_ = mirrored;
        glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
}

void SceneRenderer::DrawShape(const ShapeDraw& d, const FrameScene& scene) {
    GLuint tex = textures_.Get(d.texture);
    // Matches TEXTURE_MODE: 0 without a texture, 1 for the mesh's own coordinates, 2 for world
    // coordinates.
    int mode = tex ? (textures_.MappingOf(d.texture) == engine::TextureMapping::World ? 2 : 1) : 0;
    Shader* lit = Lit(mode, shadowsOn_ && d.receiveShadows, scene);
    if (!lit) return;
    lit->Set("uModel", d.model);
    lit->SetNormalMatrix("uNormalMatrix", d.model);
    Vec3 c = Linear(d.color);
    lit->Set("uColor", engine::Color{c.x, c.y, c.z, d.color.a});
    lit->Set("uEmission", Linear(d.emission));
    lit->Set("uSmoothness", d.smoothness);
    lit->Set("uReflect", Reflection(d));
    glBindTexture(GL_TEXTURE_2D, tex);
    const GpuMesh& mesh = MeshOf(d);
    mesh.Draw();
    stats_.triangles += mesh.count() / 3;
}

const GpuMesh& SceneRenderer::MeshOf(const ShapeDraw& d) {
    if (!d.geometry) return meshes_[int(d.mesh)];
    // The lookup adds an empty entry at first sight, so a null mesh means not yet uploaded. The
    // key is the address: geometry changed in place after its upload would not be sent again.
    Uploaded& u = uploaded_[d.geometry.get()];
    if (!u.mesh) {
        const engine::MeshGeometry& g = *d.geometry;
        MeshData data;
        data.vertices.resize(g.positions.size());
        for (size_t i = 0; i < g.positions.size(); ++i) {
            Vertex& v = data.vertices[i];
            // Missing normals point up and missing colours are white, which leaves the shape's
            // colour unchanged when the shader multiplies them.
            Vec3 p = g.positions[i], n = i < g.normals.size() ? g.normals[i] : Vec3{0, 1, 0};
            Vec3 c = i < g.colors.size() ? g.colors[i] : Vec3{1, 1, 1};
            v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}, {c.x, c.y, c.z}};
            // Coordinates lie in one flat list of pairs: vertex 3 takes entries 6 and 7. A vertex
            // without a full pair keeps 0, 0.
            if (2 * i + 1 < g.uvs.size()) v.uv[0] = g.uvs[2 * i], v.uv[1] = g.uvs[2 * i + 1];
        }
        data.indices = g.indices;
        u.geometry = d.geometry;
        u.mesh = std::make_unique<GpuMesh>();
        u.mesh->Upload(data);
    }
    return *u.mesh;
}

void SceneRenderer::ForgetUnusedMeshes() {
    // A mesh that only this cache still holds belongs to a scene that has gone.
    for (auto it = uploaded_.begin(); it != uploaded_.end();)
        it = it->second.geometry.use_count() == 1 ? uploaded_.erase(it) : std::next(it);
}

void SceneRenderer::LitPass(const FrameScene& scene, bool transparent) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_.depth());
    // Unit 0 must be left active, because DrawShape binds its texture without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    std::vector<std::pair<float, const ShapeDraw*>> order;
    for (const ShapeDraw* d : visible_) {
        if ((d->color.a < 0.999f) != transparent) continue;
        float distance = (d->centre - scene.eye.position).Length();
        // Opaque: near and small first, so the depth test spares the ground most of its
        // pixels. See-through: far first, so each blends over what lies behind it.
        order.push_back({transparent ? -distance : distance + d->radius, d});
    }
    // Ascending keys serve both cases. A car at 10 with radius 1 (11) comes before ground at 5
    // with radius 50 (55); glass at 30 (-30) comes before glass at 10 (-10).
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through shapes are still tested against the opaque depth but write none, so one pane
        // cannot hide another or the smoke drawn later.
        glDepthMask(GL_FALSE);
    }
    for (auto& [key, d] : order) {
        // Glass shows its far side too, so only opaque closed shapes are culled.
        CullBackFaces(d->oneSided && !transparent, d->mirrored);
        // Most draws mirror nothing, and are spared the sky's reflection for every pixel.
        mirrors_ = Reflection(*d) > 0;
        DrawShape(*d, scene);
    }
    CullBackFaces(false);
    if (transparent) {
        // Depth writes must be on again before the next frame, since glClear obeys the mask and
        // would leave the old depth in place.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void SceneRenderer::DrawWorld(const FrameScene& scene, int width, int height, ImFont* font, GLuint fontTexture) {
    const Eye& eye = scene.eye;
    // The height must not be 0, as it divides the width.
    viewProj_ = Mat4::Perspective(eye.fieldOfView, float(width) / float(height), eye.nearPlane, eye.farPlane) *
                Mat4::View(eye.position, eye.rotation);
    Frustum view(viewProj_);
    visible_.clear();
    // Holds pointers into scene.shapes, so the list is good only while this scene lives and is
    // refilled each frame.
    for (const ShapeDraw& d : scene.shapes)
        if (view.Sees(d.centre, d.radius) && d.InReach(eye.position)) visible_.push_back(&d);
    stats_.drawn = int(visible_.size());
    size_t glows = std::min<size_t>(scene.glows.size(), 4);
    // Rounds three lights up to four slots, so fewer shader variants are needed; lights past the
    // fourth are ignored.
    glowSlots_ = glows == 0 ? 0 : (glows == 1 ? 1 : (glows == 2 ? 2 : 4));
    prepared_.clear();
    current_ = nullptr;
    LitPass(scene, false);
    effects_.DrawMarks(scene, viewProj_);
    // The effects and the text use programs of their own. Forgetting current_ makes the next Lit
    // call bind its shader again.
    current_ = nullptr;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Draws lettering slightly nearer to the eye, so that it does not flicker against the wall it
    // lies on.
    glPolygonOffset(-1.f, -2.f);
    text_.Draw(scene.texts, viewProj_, font, fontTexture);
    current_ = nullptr;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    LitPass(scene, true);
    effects_.DrawSmoke(scene, viewProj_);
    current_ = nullptr;
}

void SceneRenderer::Render(const FrameScene& scene, int width, int height, int vx, int vy, int vw, int vh,
                           ImFont* font, GLuint fontTexture) {
    stats_ = {};
    stats_.shapes = int(scene.shapes.size());
    if (++frame_ % 120 == 0) ForgetUnusedMeshes();
    // Without a camera (menus) there is no world to draw: the canvas lies on black.
    if (!scene.eye.fromScene) {
        glViewport(vx, vy, vw, vh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // Remembered now, because the shadow and hdr_ targets are bound in between and the final pass
    // must return here.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glDisable(GL_CULL_FACE);
    // The remembered state has to match the GL calls around it, or CullBackFaces would skip a
    // change that is needed.
    culling_ = mirrored_ = false;
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // A scissor box left by earlier drawing would also clip the clears below.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    shadowsOn_ = scene.sun.shadows != engine::LightShadows::None;
    if (shadowsOn_) ShadowPass(scene);

    hdr_.Ensure(width, height, GL_R11F_G11F_B10F, true);
    hdr_.Bind();
    // The same colour as uFogColor, so distant shapes fade into the background without an edge.
    Vec3 sky = Linear(scene.eye.background);
    glClearColor(sky.x, sky.y, sky.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawWorld(scene, width, height, font, fontTexture);
    // Back to GL's default winding for whatever draws next.
    glFrontFace(GL_CCW);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    post_.Run(scene.effects, scene.eye, hdr_.color(), hdr_.depth(), width, height, vx, vy, vw, vh);
}

}  // namespace desktop
