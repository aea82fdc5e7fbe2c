#pragma once
// What a surface looks like: a main colour ("_Color", its alpha the opacity) and a main
// texture. A material is a component on an object of its own so that several renderers and
// projectors can share it, scene fields can name it by path and scripts can tell two
// materials apart; a renderer without one uses the Material on its own object.
#include <map>

#include "engine/core/reflection.h"

namespace engine {

class Material : public Component {
public:
    Color color{1, 1, 1, 1};   // "_Color"; alpha below 1 draws the surface see-through
    std::string mainTexture;   // a texture name (see Texture); empty: plain colour
    float smoothness = 0.5f;   // 0 matte .. 1 glossy
    Color emission{0, 0, 0, 1};

    // Named colour properties as shaders know them: "_Color" is `color`, "_EmissionColor"
    // is `emission`; any other name is kept and read back but not drawn.
    void SetColor(const std::string& property, Color c);
    Color GetColor(const std::string& property) const;
    bool isTransparent() const { return color.a < 0.999f; }

    static void Describe(Schema<Material>& s);

private:
    std::map<std::string, Color> extra_;
};

}  // namespace engine
