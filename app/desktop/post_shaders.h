/*
 * Holds the shader text for passes drawn as one oversized triangle without vertex buffers. Vertex
 * numbers 0, 1 and 2 give vUv (0, 0), (2, 0) and (0, 2), which puts the corners at (-1, -1), (3,
 * -1) and (-1, 3), so vUv runs 0 .. 1 over the visible part. The occlusion pass writes a grey
 * factor that the composite multiplies into the linear colour before any tone curve. The composite
 * text has no #version line: one must be put ahead of it, followed by the OCCLUSION and GRADING
 * defines.
 */
#pragma once
// GLSL sources of the screen passes: contact shading from the depth buffer, and the final
// picture with tonemapping and colour grading.
namespace desktop::shaders {

// A triangle that covers the screen, made from the vertex number alone.
inline constexpr const char* kScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Rebuilds eye-space positions from depth, takes the normal from screen derivatives and turns it
// towards the eye, then sums how far eight neighbours rise above the surface. The kernel shrinks
// with distance: radius 0.8 at depth 4 with a half-angle tangent of 0.5 spans 0.8 / (4 * 0.5 * 2)
// = 0.2 of the picture height. Neighbours count fully up to uRadius away and not at all from twice
// that, so distant backgrounds cast no halo. The bias grows with depth to hide precision noise,
// and pixels at depth 1 stay unshaded.
inline constexpr const char* kOcclusionFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uDepth;
uniform vec2 uProjection;  // eye depth = y / (ndc depth - x)
uniform vec2 uTanHalf;     // tangent of half the view angle, across and up
uniform float uRadius;
out vec4 outColor;

const vec2 kKernel[8] = vec2[](
    vec2(0.0625, 0.0), vec2(0.0, 0.1875), vec2(-0.3125, 0.0), vec2(0.0, -0.4375),
    vec2(0.398, 0.398), vec2(-0.486, 0.486), vec2(-0.574, -0.574), vec2(0.663, -0.663));

vec3 EyePosition(vec2 uv) {
    float ndc = texture(uDepth, uv).r * 2.0 - 1.0;
    float z = uProjection.y / (ndc - uProjection.x);
    return vec3((uv * 2.0 - 1.0) * uTanHalf * z, z);
}

void main() {
    float sky = step(1.0, texture(uDepth, vUv).r);
    vec3 p = EyePosition(vUv);
    vec3 n = normalize(cross(dFdy(p), dFdx(p)));
    if (dot(n, p) > 0.0) n = -n;
    float reach = uRadius / (p.z * uTanHalf.y * 2.0);
    // The kernel turns from pixel to pixel in a 2 x 2 pattern (its points repeat every
    // eighth of a turn); the final pass averages each 2 x 2 away.
    ivec2 cell = ivec2(gl_FragCoord.xy) & 1;
    float spin = float(cell.x * 2 + cell.y) * 0.19635;
    mat2 turn = mat2(cos(spin), sin(spin), -sin(spin), cos(spin));
    vec2 squash = vec2(uTanHalf.y / uTanHalf.x, 1.0) * reach;
    float occlusion = 0.0;
    for (int i = 0; i < 8; ++i) {
        vec2 offset = turn * kKernel[i] * squash;
        vec3 v = EyePosition(vUv + offset) - p;
        float vv = dot(v, v);
        float range = 1.0 - smoothstep(uRadius * uRadius, 4.0 * uRadius * uRadius, vv);
        occlusion += max(0.0, dot(v, n) - 0.04 - 0.01 * p.z) / (vv + 0.02) * range;
    }
    outColor = vec4(vec3(max(clamp(1.0 - occlusion * uRadius * 0.35, 0.0, 1.0), sky)), 1.0);
}
)";

// Built in variants: OCCLUSION 0 or 1, GRADING 0 or 1.
inline constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uOcclusion;
uniform vec2 uOcclusionTexel;
uniform float uOcclusionIntensity;
uniform float uExposure;
uniform float uSaturation;
uniform float uContrast;
out vec4 outColor;

// Close to pow(c, 1 / 2.2) for 0 .. 1, from square roots only.
vec3 Encode(vec3 c) {
    vec3 r = sqrt(c);
    return 0.8 * r + 0.2 * sqrt(r);
}

vec3 Filmic(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
    vec3 c = texture(uScene, vUv).rgb;
#if OCCLUSION
    // Half a texel either way, so each pair of lookups cancels the kernel's 2 x 2 turning.
    vec2 t = uOcclusionTexel * 0.5;
    float ao = 0.25 * (texture(uOcclusion, vUv + vec2(-t.x, -t.y)).r + texture(uOcclusion, vUv + vec2(t.x, -t.y)).r +
                       texture(uOcclusion, vUv + vec2(-t.x, t.y)).r + texture(uOcclusion, vUv + vec2(t.x, t.y)).r);
    c *= mix(1.0, ao, uOcclusionIntensity);
#endif
#if GRADING
    c = Encode(Filmic(c * uExposure * 1.1));
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(l), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    c *= vec3(1.03, 1.0, 0.95);
#else
    c = Encode(clamp(c, 0.0, 1.0));
#endif
    outColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace desktop::shaders
