/*
 * Builds triangles for skid marks and smoke on the CPU and draws them blended over the scene. Both
 * draws fill data_ with six floats per vertex, a position and three values for the shader, and
 * share one vertex array and buffer, so each uploads and draws before the other may refill them.
 * Init must succeed first, and a GL context must be current throughout, destruction included.
 */
#include "app/desktop/effects_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/scene_shaders.h"

namespace desktop {

using engine::Vec3;

EffectsRenderer::~EffectsRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EffectsRenderer::Init(std::string& error) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return marks_.Build(shaders::kMarkVertex, shaders::kMarkFragment, error) &&
           smoke_.Build(shaders::kSmokeVertex, shaders::kSmokeFragment, error);
}

void EffectsRenderer::Upload(GLsizei) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
}

namespace {
void Put(std::vector<float>& out, Vec3 p, float a, float b, float c) { out.insert(out.end(), {p.x, p.y, p.z, a, b, c}); }
}  // namespace

void EffectsRenderer::DrawMarks(const FrameScene& scene, const Mat4& viewProj) {
    if (scene.marks.empty()) return;
    data_.clear();
    for (const MarkDraw& m : scene.marks) {
        float len = (m.corners[3] - m.corners[0]).Length();
        const int tri[6] = {0, 1, 2, 0, 2, 3};
        // The second value is the distance along the mark, measured on edge 0-3: for a mark 0.5
        // long, corners 0 and 1 get 0, corners 2 and 3 get 0.5.
        for (int i : tri) Put(data_, m.corners[i], m.strength, i >= 2 ? len : 0.f, 0);
    }
    Upload(6);
    marks_.Use();
    marks_.Set("uViewProj", viewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Marks are tested against depth but do not write it, and the offset pulls them towards the
    // eye so they do not flicker against the ground they lie on. The state is put back afterwards,
    // as later draws and depth clears depend on it.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.f, -4.f);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(data_.size() / 6));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void EffectsRenderer::DrawSmoke(const FrameScene& scene, const Mat4& viewProj) {
    if (scene.puffs.empty()) return;
    const Vec3 eye = scene.eye.position;
    const Vec3 right = scene.eye.rotation * Vec3{1, 0, 0}, up = scene.eye.rotation * Vec3{0, 1, 0};
    order_.clear();
    // Negated distance makes an ascending sort run farthest first, which blending needs: puffs at
    // 2 and 10 get -2 and -10, and -10 comes first. The pointers refer into scene.puffs, so they
    // hold for this call only.
    for (const PuffDraw& p : scene.puffs) order_.push_back({-(p.position - eye).Length(), &p});
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    data_.clear();
    for (const auto& [key, p] : order_) {
        Vec3 r = right * (p->size * 0.5f), u = up * (p->size * 0.5f);
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners) Put(data_, p->position + r * c[0] + u * c[1], c[0], c[1], p->opacity);
    }
    Upload(6);
    smoke_.Use();
    smoke_.Set("uViewProj", viewProj);
    // Lit once for the whole cloud: sky light plus some sun.
    auto lin = [](float c) { return std::pow(c, 2.2f); };
    const engine::Color& c = scene.smokeColor;
    // A sun of intensity 1 shining straight down gives 0.55 + 0.45 = 1; one at or below the
    // horizon leaves 0.55.
    float light = 0.55f + 0.45f * std::max(0.f, -scene.sun.direction.y) * scene.sun.intensity;
    smoke_.Set("uSmokeColor", Vec3{lin(c.r), lin(c.g), lin(c.b)} * light);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(data_.size() / 6));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace desktop
