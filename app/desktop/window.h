#pragma once
// The SDL window with its OpenGL 3.3 core context and the ImGui context drawn into it.
#include <string>

#include "app/desktop/ui_font.h"

struct SDL_Window;

namespace desktop {

// A window size that fits in the room a display gives (its usable area), keeping the
// asked-for shape; a size that fits is kept.
void FitToRoom(int& width, int& height, int roomWidth, int roomHeight);

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const std::string& title, int width, int height, bool fullScreen, bool vsync, std::string& error);
    // The size the game asks for: a window of that size, or full screen on the display. A
    // window larger than the display is made as large as fits, of the same shape.
    void SetMode(int width, int height, bool fullScreen);
    void DrawableSize(int& width, int& height) const;
    void BeginUi();
    void EndUi();
    void Swap();
    SDL_Window* sdl() const { return window_; }
    ImFont* font() const { return font_.font(); }
    unsigned fontTexture() const;

private:
    void FitToDisplay(int& width, int& height) const;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imgui_ = false;
    UiFont font_;
};

}  // namespace desktop
