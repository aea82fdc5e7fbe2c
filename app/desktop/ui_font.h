#pragma once
// The one font of the canvas and the 3D texts: DejaVu Sans with Latin and the Arabic
// presentation forms the game's Persian messages are stored in (already in display order,
// so no shaping is needed). Without the font file ImGui's own font is used, Latin only.
#include <string>

struct ImFont;

namespace desktop {

class UiFont {
public:
    static constexpr float kPixelSize = 40;
    static constexpr const char* kPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Adds the font to the current ImGui context's atlas; false (with the reason) when the
    // fallback font had to be used.
    bool Load(std::string& why);
    ImFont* font() const { return font_; }

private:
    ImFont* font_ = nullptr;
};

}  // namespace desktop
