#pragma once
// A light. A directional light shines along its object's forward axis over the whole scene;
// its shadows can be switched between none and soft while the game runs.
#include "engine/core/reflection.h"
#include "engine/core/enum_field.h"

namespace engine {

enum class LightType { Directional, Point };
inline constexpr NamedChoices<LightType, 2> kLightTypeNames{{"directional", "point"}};
enum class LightShadows { None, Hard, Soft };
inline constexpr NamedChoices<LightShadows, 3> kLightShadowNames{{"none", "hard", "soft"}};

template <>
struct Choices<LightType> {
    static constexpr const auto& names = kLightTypeNames;
};
template <>
struct Choices<LightShadows> {
    static constexpr const auto& names = kLightShadowNames;
};

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;  // 0: shadows invisible .. 1: no light in shadow
    float range = 10;             // point lights only, metres

    static void Describe(Schema<Light>& s);
};

}  // namespace engine
