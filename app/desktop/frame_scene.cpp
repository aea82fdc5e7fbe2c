/*
 * Flattens the live object tree into plain lists that renderers can draw without touching
 * components. Gather starts from an empty scene and visits the enabled components of active
 * objects, turning them into shapes, texts, glows, marks and puffs, or into the single sun, eye
 * and effects settings. Transforms are resolved to world space on the way, and shapes also get a
 * bounding sphere. Nothing is carried over between calls, so Gather has to run again for changes
 * to show.
 */
#include "app/desktop/frame_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/ground_marks.h"
#include "engine/render/smoke.h"
#include "engine/render/post_effects.h"
#include "engine/render/projector.h"
#include "engine/render/text_mesh.h"

namespace desktop {

using engine::Vec3;

// Measures to the nearest point of the world box, not its centre, so a long mesh does not vanish
// while the eye is beside it. For a box spanning x 0..10 and an eye level with it at x = 13, the
// distance is 3; inside the box it is 0. A drawDistance of 0 or less means no limit.
bool ShapeDraw::InReach(Vec3 eye) const {
    if (drawDistance <= 0) return true;
    Vec3 nearest{std::clamp(eye.x, boundsMin.x, boundsMax.x), std::clamp(eye.y, boundsMin.y, boundsMax.y),
                 std::clamp(eye.z, boundsMin.z, boundsMax.z)};
    return (nearest - eye).Length() <= drawDistance;
}

Mat4 FrameScene::WorldMatrix(const engine::GameObject& o) {
    Mat4 local = Mat4::TRS(o.localPosition, o.localRotation, o.localScale);
    // Parents multiply from the left, so a point goes through its own transform first and the
    // root's last.
    return o.parent() ? WorldMatrix(*o.parent()) * local : local;
}

namespace {

Vec3 Column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

// The sign of the determinant: negative when an odd number of axes is flipped, which reverses
// triangle winding. Scale (-1, 1, 1) mirrors, (-1, -1, 1) does not.
bool Mirrors(const Mat4& m) { return engine::Dot(engine::Cross(Column(m, 0), Column(m, 1)), Column(m, 2)) < 0; }

// Heading on the ground plane. A nearly vertical vector has none, and normalizing what is left of
// it would be unstable, so the fallback is used.
Vec3 Flat(Vec3 v, Vec3 fallback) {
    v.y = 0;
    return v.Length() > 1e-4f ? v.Normalized() : fallback;
}

// A draw's look: its material's values, and its shadow switches.
void Look(ShapeDraw& d, const engine::Material* m, bool castShadows, bool receiveShadows) {
    // Without a material the draw keeps ShapeDraw's default look.
    if (m) {
        d.color = m->color;
        d.emission = m->emission;
        d.texture = m->mainTexture;
        d.smoothness = m->smoothness;
    }
    d.castShadows = castShadows;
    d.receiveShadows = receiveShadows;
}

void AddShape(FrameScene& scene, const engine::GameObject& o, const engine::MeshRenderer& r) {
    ShapeDraw d;
    Mat4 world = FrameScene::WorldMatrix(o);
    d.model = world * Mat4::Scale(r.size);
    d.mesh = r.mesh;
    Look(d, r.sharedMaterial(), r.castShadows, r.receiveShadows);
    // Column lengths are the scale along each local axis, with parents and r.size included.
    float sx = Column(d.model, 0).Length(), sy = Column(d.model, 1).Length(), sz = Column(d.model, 2).Length();
    if (r.sharedMesh) {
        d.geometry = r.sharedMesh;
        d.oneSided = r.sharedMesh->oneSided;
        d.mirrored = Mirrors(d.model);
        Vec3 lo = r.sharedMesh->boundsMin, hi = r.sharedMesh->boundsMax;
        d.centre = d.model.TransformPoint((lo + hi) * 0.5f);
        Vec3 half = (hi - lo) * 0.5f;
        d.radius = Vec3{half.x * sx, half.y * sy, half.z * sz}.Length();
    } else {
        d.centre = Column(d.model, 3);
        // Half the diagonal of a unit cube around the origin after scaling: sizes 2, 2, 1 give 0.5
        // * 3 = 1.5.
        d.radius = 0.5f * std::sqrt(sx * sx + sy * sy + sz * sz);
    }
    scene.shapes.push_back(std::move(d));
}

void AddMesh(FrameScene& scene, const engine::GameObject& o, const engine::StaticMesh& r) {
    if (!r.geometry || r.geometry->indices.empty()) return;
    ShapeDraw d;
    d.model = FrameScene::WorldMatrix(o);
    d.geometry = r.geometry;
    Look(d, r.material(), r.castShadows, r.receiveShadows);
    Vec3 lo = r.geometry->boundsMin, hi = r.geometry->boundsMax;
    d.centre = d.model.TransformPoint((lo + hi) * 0.5f);
    // The largest axis scale is applied to the whole half diagonal: a diagonal of 4 with scales 1,
    // 3, 1 gives a radius of 6, larger than needed but simple.
    float scale = std::max({Column(d.model, 0).Length(), Column(d.model, 1).Length(), Column(d.model, 2).Length()});
    d.radius = 0.5f * (hi - lo).Length() * scale;
    d.oneSided = r.geometry->oneSided;
    d.mirrored = Mirrors(d.model);
    d.drawDistance = r.drawDistance;
    // The world box serves InReach alone, so it is skipped when there is no distance limit.
    if (d.drawDistance > 0) {
        d.boundsMin = d.boundsMax = d.model.TransformPoint(lo);
        for (int corner = 1; corner < 8; ++corner) {
            // The bits of corner choose lo or hi per axis: 5 takes hi.x, lo.y, hi.z. All eight are
            // needed, as under rotation any corner can become the extreme one.
            Vec3 p = d.model.TransformPoint({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
            d.boundsMin = {std::min(d.boundsMin.x, p.x), std::min(d.boundsMin.y, p.y), std::min(d.boundsMin.z, p.z)};
            d.boundsMax = {std::max(d.boundsMax.x, p.x), std::max(d.boundsMax.y, p.y), std::max(d.boundsMax.z, p.z)};
        }
    }
    scene.shapes.push_back(std::move(d));
}

void AddGlow(FrameScene& scene, const engine::GameObject& o, const engine::Projector& p) {
    if (!p.material) return;
    GlowDraw g;
    g.position = o.position();
    g.forward = Flat(o.forward(), {0, 0, 1});
    // A projector turned to face the ground keeps its heading in its up axis.
    if (std::fabs(o.forward().y) > 0.9f) g.forward = Flat(o.up() * (o.forward().y < 0 ? 1.f : -1.f), {0, 0, 1});
    g.right = engine::Cross({0, 1, 0}, g.forward);
    g.color = p.color();
    g.halfWidth = p.width * 0.5f;
    g.halfLength = p.length * 0.5f;
    g.range = p.range;
    g.intensity = p.intensity;
    scene.glows.push_back(g);
}

}  // namespace

void FrameScene::Gather(const engine::Engine& engine) {
    *this = FrameScene{};
    bool haveSun = false, haveEffects = false;
    for (const auto& owned : engine.objects()) {
        const engine::GameObject& o = *owned;
        // Templates, dying objects and objects inactive through a parent add nothing, so they
        // cannot supply the sun or the eye either.
        if (o.isTemplate() || o.isBeingDestroyed() || !o.activeInHierarchy()) continue;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get())) {
                AddShape(*this, o, *r);
            } else if (auto* sm = dynamic_cast<const engine::StaticMesh*>(c.get())) {
                AddMesh(*this, o, *sm);
            } else if (auto* t = dynamic_cast<const engine::TextMesh*>(c.get())) {
                // characterSize scales only the plane of the text; z stays 1.
                if (!t->text.empty())
                    texts.push_back({WorldMatrix(o) * Mat4::Scale({t->characterSize, t->characterSize, 1}), t->text,
                                     t->color});
            } else if (auto* p = dynamic_cast<const engine::Projector*>(c.get())) {
                AddGlow(*this, o, *p);
            } else if (auto* l = dynamic_cast<const engine::Light*>(c.get())) {
                // The first enabled directional light becomes the sun. The first camera and the
                // first PostEffects win in the same way, so object order decides between several.
                if (haveSun || l->type != engine::LightType::Directional) continue;
                haveSun = true;
                sun.direction = o.forward().Normalized();
                sun.rotation = o.rotation();
                sun.color = l->color;
                sun.intensity = l->intensity;
                sun.shadows = l->shadows;
                sun.shadowStrength = std::clamp(l->shadowStrength, 0.f, 1.f);
            } else if (auto* cam = dynamic_cast<const engine::Camera*>(c.get())) {
                if (eye.fromScene) continue;
                eye.fromScene = true;
                eye.position = o.position();
                eye.rotation = o.rotation();
                eye.fieldOfView = cam->fieldOfView;
                eye.nearPlane = cam->nearClipPlane;
                eye.farPlane = cam->farClipPlane;
                eye.background = cam->backgroundColor;
            } else if (auto* g = dynamic_cast<const engine::GroundMarks*>(c.get())) {
                for (const engine::GroundMark& m : g->marks()) {
                    float strength = g->Strength(m);
                    // Marks this faint are dropped to save vertices, as are nearly clear puffs
                    // below.
                    if (strength > 0.01f) marks.push_back({{m.corners[0], m.corners[1], m.corners[2], m.corners[3]}, strength});
                }
            } else if (auto* smoke = dynamic_cast<const engine::Smoke*>(c.get())) {
                // One colour serves the whole cloud, so with several Smoke components the last one
                // visited sets it.
                smokeColor = smoke->color;
                for (const engine::SmokePuff& p : smoke->puffs()) {
                    float opacity = smoke->Opacity(p);
                    if (opacity > 0.005f) puffs.push_back({p.position, smoke->Size(p), opacity});
                }
            } else if (auto* e = dynamic_cast<const engine::PostEffects*>(c.get())) {
                if (haveEffects) continue;
                haveEffects = true;
                effects = {e->ambientOcclusion, e->ambientOcclusionIntensity, e->colorGrading,
                           e->exposure,       e->saturation,                e->contrast};
            }
        }
    }
    if (!haveSun) {
        // A scene without a light still shows its shapes, lit from above, without shadows.
        sun.rotation = engine::Quat::Euler({50, -30, 0});
        // Derived from the rotation so the two agree, as they do for a light taken from the scene.
        sun.direction = sun.rotation * Vec3{0, 0, 1};
    }
}

}  // namespace desktop
