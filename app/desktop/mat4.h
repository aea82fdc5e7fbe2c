#pragma once
// Column-major 4x4 matrices as OpenGL takes them, for the engine's left-handed frame
// (+X right, +Y up, +Z forward): views look down +Z and clip depth runs -1 .. 1.
#include "engine/core/math.h"

namespace desktop {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    engine::Vec3 TransformPoint(engine::Vec3 p) const;
    // x, y, z after the perspective divide, and w before it.
    void Project(engine::Vec3 p, float out[4]) const;

    static Mat4 Translate(engine::Vec3 t);
    static Mat4 Scale(engine::Vec3 s);
    static Mat4 Rotate(engine::Quat q);
    static Mat4 TRS(engine::Vec3 t, engine::Quat r, engine::Vec3 s);
    // A view from `eye` with orientation `rotation`: world to eye space.
    static Mat4 View(engine::Vec3 eye, engine::Quat rotation);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // Inverse of a rigid transform with scale (rotation, scale, translation).
    Mat4 InverseAffine() const;
};

}  // namespace desktop
