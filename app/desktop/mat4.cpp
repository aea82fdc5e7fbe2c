/*
 * Builds and combines 4x4 matrices that act on column vectors, so in a product the right-hand
 * factor reaches the point first. The factories start from the identity a default Mat4 holds and
 * overwrite just the entries they need; TRS and View are products of the simpler ones. Perspective
 * output is meant for Project, which divides by w, while TransformPoint and InverseAffine ignore
 * the bottom row and so expect it to be 0 0 0 1.
 */
#include "app/desktop/mat4.h"

#include <cmath>

namespace desktop {

using engine::Quat;
using engine::Vec3;

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

void Mat4::Project(Vec3 p, float out[4]) const {
    float v[4];
    for (int row = 0; row < 4; ++row) v[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    // A w within 1e-9 of zero, of either sign, becomes +1e-9 to keep the divide finite. Points
    // behind the eye keep their negative w, and out[3] gets the raw value so a caller can tell
    // them apart.
    float w = std::fabs(v[3]) > 1e-9f ? v[3] : 1e-9f;
    out[0] = v[0] / w;
    out[1] = v[1] / w;
    out[2] = v[2] / w;
    out[3] = v[3];
}

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::Rotate(Quat q) {
    Mat4 r;
    // The columns of a rotation matrix are the images of the three unit axes.
    Vec3 axes[3] = {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) { return Translate(t) * Rotate(q) * Scale(s); }

// The inverse of translate-after-rotate undoes the move first, hence the translation on the right.
Mat4 Mat4::View(Vec3 eye, Quat rotation) { return Rotate(rotation.Inverse()) * Translate(-eye); }

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    // Eye space looks down +Z; clip w is +z.
    float t = 1.f / std::tan(fovYDegrees * 3.14159265f / 360.f);
    Mat4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // These two entries send z = n to -1 and z = f to 1 after the divide. With n = 1 and f = 3
    // they are 2 and -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 = 1.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.f * f * n / (f - n);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2.f / (rt - l);
    r.at(1, 1) = 2.f / (t - b);
    r.at(2, 2) = 2.f / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::InverseAffine() const {
    // Rows of the inverse 3x3 through the cofactors; works with non-uniform scale.
    float a = at(0, 0), b = at(0, 1), c = at(0, 2), d = at(1, 0), e = at(1, 1), f = at(1, 2), g = at(2, 0),
          h = at(2, 1), i = at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A singular matrix, such as one with a zero scale, yields an all-zero 3x3 part and
    // translation instead of infinities.
    float inv = std::fabs(det) > 1e-20f ? 1.f / det : 0.f;
    Mat4 r;
    r.at(0, 0) = (e * i - f * h) * inv;
    r.at(0, 1) = (c * h - b * i) * inv;
    r.at(0, 2) = (b * f - c * e) * inv;
    r.at(1, 0) = (f * g - d * i) * inv;
    r.at(1, 1) = (a * i - c * g) * inv;
    r.at(1, 2) = (c * d - a * f) * inv;
    r.at(2, 0) = (d * h - e * g) * inv;
    r.at(2, 1) = (b * g - a * h) * inv;
    r.at(2, 2) = (a * e - b * d) * inv;
    Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
    // Undoing p -> M p + t gives M' p - M' t, so the inverse 3x3 part must be filled in before
    // this loop.
    for (int row = 0; row < 3; ++row)
        r.at(row, 3) = -(r.at(row, 0) * t.x + r.at(row, 1) * t.y + r.at(row, 2) * t.z);
    return r;
}

}  // namespace desktop
