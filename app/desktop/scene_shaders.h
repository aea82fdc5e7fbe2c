/*
 * Holds the shader programs for lit shapes, the shadow map's depth, texts, skid marks and smoke as
 * string constants. Uniforms are set from C++ by name and attributes are fed by location, so a
 * rename or renumbering here must be matched there. The lit fragment source has no #version line
 * of its own and relies on TEXTURE_MODE, SHADOWS, GLOWS and MIRRORS being defined ahead of it. It
 * adds sun, sky and underglow light, then the highlight, the emission, the mirrored sky and last
 * the haze, so haze covers everything before it.
 */
#pragma once
// GLSL sources of the 3D passes. Lighting is done in linear light into a floating-point
// target; scene colours (authored as on screen) are turned linear before they are set.
namespace desktop::shaders {

// The world position is worked out once and then serves the lighting, the shadow lookup (vLight)
// and the screen position. vNormal changes length through scaling and through interpolation
// between corners, so the fragment shader normalises it again. The outputs must keep the names and
// types of the inputs in kLitFragment, or the program will not link.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vColor;
out vec4 vLight;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Built in variants (see ShaderVariants): TEXTURE_MODE 0 none, 1 the mesh's coordinates,
// 2 world coordinates; SHADOWS 0 none, 1 hard, 2 soft; GLOWS the number of underglow lights;
// MIRRORS 1 where the sky is mirrored (glass, gloss), 0 where uReflect is 0.
// A software rasteriser runs both sides of every branch, so choices are made here instead.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vColor;
in vec4 vLight;
uniform vec4 uColor;     // linear colour, alpha the opacity
uniform vec3 uEmission;  // linear
uniform float uSmoothness;
uniform float uReflect;  // share of the sky mirrored at a grazing look: glass and gloss
uniform sampler2D uTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uGlowPosition[4];
uniform vec3 uGlowRight[4];
uniform vec3 uGlowForward[4];
uniform vec3 uGlowColor[4];  // linear
uniform vec4 uGlowShape[4];  // half width, half length, range, intensity
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 outColor;

float Lit(vec3 n) {
#if SHADOWS == 0
    return 1.0;
#else
    // Outside the map the border (depth 1) reads as lit.
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    float facing = max(dot(n, -uSunDirection), 0.0);
    float ref = min(p.z - (0.0008 + 0.0025 * (1.0 - facing)), 1.0);
#if SHADOWS == 1
    return texture(uShadowMap, vec3(p.xy, ref));
#else
    // Two bilinear comparisons on either side of the point: a soft edge about four texels
    // wide for the price of two lookups.
    vec2 t = vec2(1.25, 0.5) * uShadowTexel;
    return 0.5 * (texture(uShadowMap, vec3(p.xy + t, ref)) + texture(uShadowMap, vec3(p.xy - t, ref)));
#endif
#endif
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 base = uColor.rgb * vColor;
#if TEXTURE_MODE == 1
    base *= texture(uTexture, vUv).rgb;
#elif TEXTURE_MODE == 2
    vec3 a = abs(n);
    float onTop = step(max(a.x, a.z), a.y);
    float onSide = (1.0 - onTop) * step(a.z, a.x);
    vec2 uv = mix(mix(vWorld.xy, vWorld.zy, onSide), vWorld.xz, onTop);
    base *= texture(uTexture, uv * 0.25).rgb;
#endif
    float facing = max(dot(n, -uSunDirection), 0.0);
    float light = mix(1.0 - uShadowStrength, 1.0, Lit(n));
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uEye - vWorld);
    vec3 h = normalize(toEye - uSunDirection);
    // Blinn highlight to the 32nd power by squaring, far cheaper than pow() in software.
    float specular = max(dot(n, h), 0.0);
    specular *= specular;
    specular *= specular;
    specular *= specular;
    specular *= specular;
    specular *= specular * uSmoothness * 0.5 * facing * light;
    vec3 glow = vec3(0.0);
#if GLOWS > 0
    for (int i = 0; i < GLOWS; ++i) {
        vec3 d = vWorld - uGlowPosition[i];
        float below = -d.y;
        vec2 q = vec2(dot(d, uGlowRight[i]) / uGlowShape[i].x, dot(d, uGlowForward[i]) / uGlowShape[i].y);
        float reach = step(-0.05, below) * max(0.0, 1.0 - max(below, 0.0) / uGlowShape[i].z);
        glow += uGlowColor[i] * (uGlowShape[i].w * reach * smoothstep(1.0, 0.3, length(q)) * max(n.y, 0.0));
    }
#endif
    vec3 c = base * (ambient + uSunColor * facing * light + glow) + specular * uSunColor + uEmission;
#if MIRRORS
    // The sky in a window or a polished panel, stronger toward the edges; glass seen at a
    // slant hides more of what lies behind it.
    vec3 nf = dot(n, toEye) < 0.0 ? -n : n;
    float slant = 1.0 - max(dot(nf, toEye), 0.0);
    float mirror = uReflect * (0.35 + 0.5 * slant * slant);
    vec3 sky = mix(uGroundAmbient, uSkyAmbient * 1.6, clamp(reflect(-toEye, nf).y * 0.5 + 0.5, 0.0, 1.0));
    c = mix(c, sky, mirror * (1.0 - uColor.a * 0.5));
    float alpha = mix(uColor.a, 1.0, mirror * step(uColor.a, 0.999));
#else
    float alpha = uColor.a;
#endif
    // Haze that thickens with the square of the distance; a ratio, not exp(), for speed.
    vec3 away = uEye - vWorld;
    float haze = uFogDensity * dot(away, away);
    outColor = vec4(mix(c, uFogColor, haze / (1.0 + haze)), alpha);
}
)";

// Here uViewProj is the sun's matrix, not the eye's. The result must equal vLight in kLitVertex
// for the same point, since the lit pass compares that depth with the one stored here. Only
// location 0 is read, so the meshes of the lit pass serve unchanged.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// Empty on purpose: the depth of each fragment is written without any shader output, and the
// shadow map needs nothing else.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Letters are laid out in two dimensions on the plane z = 0 of their own space. uModel then turns
// and places that plane in the world, so texts shrink with distance and can be hidden by shapes
// like anything else.
inline constexpr const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProj * uModel * vec4(aPos, 0.0, 1.0);
}
)";

// The glyph's coverage is read from the font texture's alpha. Nearly empty fragments are
// discarded, so the blank part of a letter's rectangle writes neither colour nor depth: coverage
// 0.03 at opacity 0.5 gives 0.015 and is dropped. The colour arrives as authored for the screen
// and is made linear here, unlike the lit shapes, whose colours are converted before they are set;
// 0.5 ends as about 0.196 after the factor 0.9.
inline constexpr const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uFont;
uniform vec4 uColor;
out vec4 outColor;
void main() {
    float a = texture(uFont, vUv).a * uColor.a;
    if (a < 0.02) discard;
    outColor = vec4(pow(uColor.rgb, vec3(2.2)) * 0.9, a);
}
)";

// Skid marks: darkness only, faded by each mark's strength.
inline constexpr const char* kMarkVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aExtra;  // strength, along, unused
uniform mat4 uViewProj;
out float vStrength;
out float vAlong;
void main() {
    vStrength = aExtra.x;
    vAlong = aExtra.y;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The pattern repeats every 0.25 of vAlong, the first half at 0.75 of the strength and the second
// at full. At 0.05, fract(0.2) is below 0.5 and gives 0.75; at 0.2, fract(0.8) gives 1. The
// near-black colour is the same everywhere, so only alpha decides how dark the ground becomes.
inline constexpr const char* kMarkFragment = R"(#version 330 core
in float vStrength;
in float vAlong;
out vec4 outColor;
void main() {
    // Tread lines across the mark's width.
    float tread = 0.75 + 0.25 * step(0.5, fract(vAlong * 4.0));
    outColor = vec4(0.012, 0.012, 0.014, vStrength * tread);
}
)";

// Smoke puffs: a round soft falloff, lit by the sun and the sky as one colour per frame.
inline constexpr const char* kSmokeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aExtra;  // corner x, corner y, opacity
uniform mat4 uViewProj;
out vec3 vExtra;
void main() {
    vExtra = aExtra;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The corner coordinates measure the distance from the puff's centre, and alpha reaches 0 at
// distance 1, which cuts a round shape out of a square. Halfway out r2 is 0.25, so the falloff is
// 0.75 squared, about 0.56. Squaring it also lets the rim fade out without a visible line. The
// colour runs from 0.7 at y = -1 to full at y = 1, so the upper side looks brighter.
inline constexpr const char* kSmokeFragment = R"(#version 330 core
in vec3 vExtra;
uniform vec3 uSmokeColor;  // linear, lit
out vec4 outColor;
void main() {
    float r2 = dot(vExtra.xy, vExtra.xy);
    float a = max(0.0, 1.0 - r2);
    outColor = vec4(uSmokeColor * (0.85 + 0.15 * vExtra.y), vExtra.z * a * a);
}
)";

}  // namespace desktop::shaders
