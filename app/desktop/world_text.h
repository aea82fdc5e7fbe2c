#pragma once
// Draws the 3D texts (licence plates) as glyph quads from the UI's font atlas, so the world
// and the canvas share one font and one texture.
#include <string>
#include <vector>

#include "app/desktop/frame_scene.h"
#include "app/desktop/shader.h"

struct ImFont;

namespace desktop {

class WorldText {
public:
    WorldText() = default;
    ~WorldText();
    WorldText(const WorldText&) = delete;
    WorldText& operator=(const WorldText&) = delete;

    bool Init(std::string& error);
    void Draw(const std::vector<TextDraw>& texts, const Mat4& viewProj, ImFont* font, GLuint fontTexture);

private:
    Shader shader_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> quads_;
};

}  // namespace desktop
