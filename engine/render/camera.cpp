/*
 * Converts between window pixels and world space for a perspective eye. Both directions read the
 * current screen size and the object's pose on each call and scale by the tangent of half the view
 * angle, so one mapping undoes the other.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

float Camera::aspect() const {
    const Screen& s = engine().screen();
    return s.height > 0 ? float(s.width) / float(s.height) : 1.f;
}

Ray Camera::ScreenPointToRay(float x, float y) const {
    const Screen& s = engine().screen();
    float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    float ndcX = 2.f * x / float(s.width) - 1.f;
    float ndcY = 1.f - 2.f * y / float(s.height);
    // The view plane lies at distance 1, so its half height is tanHalf: at 60 degrees about 0.577,
    // and in a 1600 by 800 window its half width is about 1.155.
    Vec3 local{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1};
    GameObject* o = gameObject();
    return {o->position(), (o->rotation() * local).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Screen& s = engine().screen();
    GameObject* o = gameObject();
    Vec3 local = o->rotation().Inverse() * (world - o->position());
    float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    float depth = local.z;
    // Keeps the division finite for points level with the eye. The unaltered depth is still
    // returned, so callers can recognise points behind it.
    float d = std::fabs(depth) > 1e-6f ? depth : 1e-6f;
    float ndcX = local.x / (d * tanHalf * aspect());
    float ndcY = local.y / (d * tanHalf);
    return {(ndcX + 1.f) * 0.5f * float(s.width), (1.f - ndcY) * 0.5f * float(s.height), depth};
}

void Camera::Describe(Schema<Camera>& s) {
    s.Doc("the eye the scene is drawn from, looking along its object's forward axis");
    s.Field("fieldOfView", &Camera::fieldOfView, "vertical angle of view, degrees");
    s.Field("nearClipPlane", &Camera::nearClipPlane, "nearest distance drawn, metres");
    s.Field("farClipPlane", &Camera::farClipPlane, "farthest distance drawn, metres");
    s.Field("backgroundColor", &Camera::backgroundColor, "sky colour behind everything");
}

}  // namespace engine
