/*
 * Turns each text into textured triangles and draws it with its own model matrix and colour. Init
 * sets up the vertex layout and shader and must succeed before Draw. Draw rebuilds one CPU list
 * per text, uploads it and issues one draw call, so the list and the GL buffer are shared by all
 * texts in turn.
 */
#include "app/desktop/world_text.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/desktop/scene_shaders.h"

namespace desktop {

WorldText::~WorldText() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool WorldText::Init(std::string& error) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // A vertex is four floats, position then atlas coordinates, which makes the stride 16 bytes
    // and puts the second pair at byte 8. The vertex array remembers the buffer bound at this
    // moment.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    return shader_.Build(shaders::kTextVertex, shaders::kTextFragment, error);
}

void WorldText::Draw(const std::vector<TextDraw>& texts, const Mat4& viewProj, ImFont* font, GLuint fontTexture) {
    if (texts.empty() || !font) return;
    shader_.Use();
    shader_.Set("uViewProj", viewProj);
    shader_.Set("uFont", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Glyph boxes are in pixels at the atlas size, y down; letters here are one unit tall, y up.
    const float unit = 1.f / font->FontSize;
    for (const TextDraw& t : texts) {
        quads_.clear();
        // Measured at the atlas size with no wrapping, then scaled to letter units, so that
        // starting at minus half the width centres the text on its origin.
        float width = font->CalcTextSizeA(font->FontSize, 1e9f, 0, t.text.c_str()).x * unit;
        float x = -width * 0.5f;
        const char* s = t.text.c_str();
        const char* end = s + t.text.size();
        while (s < end) {
            unsigned int c = 0;
            // Moves on by the bytes of one UTF-8 character, so letters outside ASCII count as one
            // glyph. A decoded zero ends the text early.
            s += ImTextCharFromUtf8(&c, s, end);
            if (!c) break;
            const ImFontGlyph* g = font->FindGlyph(ImWchar(c));
            if (!g) continue;
            float x0 = x + g->X0 * unit, x1 = x + g->X1 * unit;
            // Flips y and centres the line: at a font size of 40, a glyph from 10 to 30 pixels
            // down runs from 0.25 to -0.25.
            float y0 = 0.5f - g->Y0 * unit, y1 = 0.5f - g->Y1 * unit;
            const float quad[6][4] = {{x0, y0, g->U0, g->V0}, {x1, y0, g->U1, g->V0}, {x1, y1, g->U1, g->V1},
                                      {x0, y0, g->U0, g->V0}, {x1, y1, g->U1, g->V1}, {x0, y1, g->U0, g->V1}};
            // Each glyph adds six vertices, 24 floats, as two triangles, so no index buffer is
            // needed.
            for (auto& v : quad) quads_.insert(quads_.end(), v, v + 4);
            x += g->AdvanceX * unit;
        }
        // Without any glyph there is nothing to upload or draw.
        if (quads_.empty()) continue;
        // Replaces the whole buffer for each text. Draw calls already issued keep the data they
        // were given, so reuse within a frame is sound.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_.size() * sizeof(float)), quads_.data(), GL_STREAM_DRAW);
        shader_.Set("uModel", t.model);
        shader_.Set("uColor", t.color);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads_.size() / 4));
    }
    glBindVertexArray(0);
}

}  // namespace desktop
