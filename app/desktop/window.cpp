/*
 * Opens the window, its GL context and ImGui in that order, and takes them down in reverse. After
 * a successful Open, a frame runs BeginUi, the UI calls, EndUi and then Swap. Both Open and
 * SetMode shrink a windowed size through FitToDisplay, which measures the display and leaves the
 * arithmetic to FitToRoom.
 */
#include "app/desktop/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/desktop/gl.h"

namespace desktop {

// The tighter side sets one scale for both: 2000 x 1000 in a room of 1000 x 900 takes min(0.5,
// 0.9) and becomes 1000 x 500. Sizes of zero or less leave everything as it was, and a very thin
// shape keeps at least one pixel.
void FitToRoom(int& width, int& height, int roomWidth, int roomHeight) {
    if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0) return;
    if (width <= roomWidth && height <= roomHeight) return;
    const double scale = std::min(double(roomWidth) / width, double(roomHeight) / height);
    width = std::max(1, int(width * scale));
    height = std::max(1, int(height * scale));
}

void Window::FitToDisplay(int& width, int& height) const {
    // Drawing offscreen (tests, screenshots) there is no display to fit: any size is drawn.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "offscreen") return;
    SDL_Rect room;
    // Before the window exists, Open measures the first display and counts no borders. If the
    // bounds cannot be read, the asked size stands.
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &room) != 0) return;
    // Leave room for the window's frame and title bar.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window_) SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
    FitToRoom(width, height, room.w - left - right, room.h - top - bottom);
}

// Each step is guarded by what Open managed to make, so a half-finished Open is cleaned up as
// well. ImGui's OpenGL backend frees GL objects and so must shut down while the context lives.
Window::~Window() {
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::Open(const std::string& title, int width, int height, bool fullScreen, bool vsync, std::string& error) {
    // SDL reads these attributes when it makes the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else FitToDisplay(width, height);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI's layout is kept between runs
    std::string why;
    // A missing font is only reported, as the fallback is usable. Loading needs the ImGui context
    // made above and must come before the first UI frame, when the atlas is built.
    if (!font_.Load(why)) std::fprintf(stderr, "drift: %s\n", why.c_str());
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    return true;
}

void Window::SetMode(int width, int height, bool fullScreen) {
    if (fullScreen) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Full screen is left first, so that the size and position below apply to an ordinary window.
    SDL_SetWindowFullscreen(window_, 0);
    FitToDisplay(width, height);
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Gives pixels, which can outnumber the window's own units on a high-DPI display.
void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::BeginUi() {
    // The backends go first because ImGui::NewFrame uses the display size and input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::EndUi() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

unsigned Window::fontTexture() const {
    // The OpenGL backend keeps its texture number in ImGui's pointer-sized id. It makes that
    // texture in its first NewFrame, so the number is of use only after BeginUi has run once.
    return unsigned(reinterpret_cast<uintptr_t>(ImGui::GetIO().Fonts->TexID));
}

}  // namespace desktop
