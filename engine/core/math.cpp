/*
 * Does the quaternion arithmetic behind rotations: building them from degrees, composing them,
 * turning vectors and reading angles back. The formulas assume unit length, and no product is
 * renormalized here.
 */
#include "engine/core/math.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    // The right-hand factor turns a vector first, which gives the order Z, X, Y.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    // Equals q * v * inverse(q) for a unit quaternion, with two cross products instead of two full
    // products.
    Vec3 t = Cross(q, v) * 2.f;
    return v + t * w + Cross(q, t);
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): yaw about Y, then pitch about X, then roll about Z.
    float sinPitch = 2.f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinPitch = sinPitch > 1.f ? 1.f : (sinPitch < -1.f ? -1.f : sinPitch);
    float pitch = std::asin(sinPitch);
    float yaw = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y));
    float roll = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z));
    return {pitch / kDegToRad, yaw / kDegToRad, roll / kDegToRad};
}

}  // namespace engine
