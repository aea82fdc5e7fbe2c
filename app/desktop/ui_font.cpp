#include "app/desktop/ui_font.h"

#include <imgui.h>

#include <filesystem>

namespace desktop {

bool UiFont::Load(std::string& why) {
    // Latin, and both blocks of Arabic presentation forms (Persian letters such as peh and gaf
    // live in the first).
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0xFB50, 0xFDFF, 0xFE70, 0xFEFF, 0};
    ImGuiIO& io = ImGui::GetIO();
    std::error_code ec;
    if (std::filesystem::exists(kPath, ec)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        font_ = io.Fonts->AddFontFromFileTTF(kPath, kPixelSize, &config, ranges);
    }
    if (font_) return true;
    why = std::string("the font ") + kPath + " is missing (package fonts-dejavu-core); Persian texts will not show";
    ImFontConfig config;
    config.SizePixels = kPixelSize;
    font_ = io.Fonts->AddFontDefault(&config);
    return false;
}

}  // namespace desktop
