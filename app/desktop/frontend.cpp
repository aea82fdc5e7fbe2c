/*
 * Turns SDL events, one engine step and one drawn picture into a frame on the window. HandleEvents
 * passes input to the canvas pointer and the input mapper, Step writes the axes and advances the
 * engine, Draw renders the scene and then the canvas into picture_, and Show copies that picture
 * to the window. Open has to succeed before anything is drawn. Three sizes are kept apart: window
 * units for events, drawable pixels for GL, and the canvas fitted into the window at the engine
 * screen's aspect ratio.
 */
#include "app/desktop/frontend.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/desktop/audio_output.h"
#include "app/desktop/gl.h"
#include "app/desktop/screenshot.h"
#include "engine/ads/ad_system.h"
#include "engine/input/button_shortcut.h"

namespace desktop {

namespace {

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Counts the calling thread's own work, so a difference means something only between two calls on
// the same thread.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}  // namespace

Frontend::Frontend(engine::Engine& engine, WindowOptions options)
    : engine_(engine), options_(std::move(options)), renderer_(engine.textures()), uiTextures_(engine.textures()) {
    // A scale given in the options holds for the whole run, as Draw then ignores the game's own
    // setting.
    if (options_.renderScale) renderScale_.Fix(*options_.renderScale);
}

Frontend::~Frontend() {
    if (open_) engine_.onResolutionChanged = previousResolutionHook_;
    // Released by hand because members are destroyed after this body, which would be after
    // SDL_Quit.
    audio_.reset();
    if (open_) SDL_Quit();
}

bool Frontend::Open(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    // Set as soon as SDL runs, so the destructor shuts it down even if the window or the renderer
    // fails below.
    open_ = true;
    int w = options_.width, h = options_.height;
    // One missing dimension discards both: 1600 by 0 takes the size of the first display, or 1280
    // by 720 if that cannot be read.
    if (w <= 0 || h <= 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            w = mode.w;
            h = mode.h;
        } else {
            w = 1280;
            h = 720;
        }
    }
    bool fullScreen = !options_.windowed;
    if (!window_.Open(options_.title, w, h, fullScreen, options_.vsync, error)) return false;
    if (!renderer_.Init(error)) return false;
    previousResolutionHook_ = engine_.onResolutionChanged;
    // Set once the window exists, because ApplyScreen uses it, and before SetResolution, so that a
    // change reported by that call is followed too.
    engine_.onResolutionChanged = [this](const engine::Screen& s) { ApplyScreen(s); };
    engine_.SetResolution(w, h, fullScreen);

    std::string why;
    std::string keys = options_.keyBindingsFile.empty() ? KeyBindings::DefaultPath() : options_.keyBindingsFile;
    // From here on a failure is reported but does not fail Open: the game can run with default
    // keys and without sound.
    if (!input_.LoadBindings(keys, why)) std::fprintf(stderr, "drift: %s\n", why.c_str());
    audio_ = std::make_unique<AudioOutput>();
    if (!audio_->Open(why)) {
        std::fprintf(stderr, "no sound device: playing silent\n");
        engine_.log().Write("no sound: " + why);
    }
    Layout();
    return true;
}

// The windowed option outranks the game, so a request for full screen then changes just the size.
// The canvas is fitted again because the aspect ratio may differ.
void Frontend::ApplyScreen(const engine::Screen& s) {
    window_.SetMode(s.width, s.height, s.fullScreen && !options_.windowed);
    Layout();
}

// Reads both window sizes, since a high-density display can have more drawable pixels than window
// units. The aspect ratio comes from the engine's screen, not from the window.
void Frontend::Layout() {
    SDL_GetWindowSize(window_.sdl(), &windowW_, &windowH_);
    window_.DrawableSize(drawableW_, drawableH_);
    const engine::Screen& s = engine_.screen();
    canvas_ = Canvas::Fit(float(windowW_), float(windowH_), float(s.width) / float(s.height));
}

void Frontend::HandlePointer(const SDL_Event& e) {
    float cx = 0, cy = 0;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id; letting them through would
            // handle a tap twice, here and in the finger cases.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            canvas_.ToCanvas(float(e.button.x), float(e.button.y), cx, cy);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                pointer_.Down(engine_, CanvasPointer::kMouse, cx, cy);
            else
                pointer_.Up(engine_, CanvasPointer::kMouse, cx, cy);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            // Kept in members because Draw hands the last mouse position to the canvas painter,
            // also in frames without a mouse event.
            canvas_.ToCanvas(float(e.motion.x), float(e.motion.y), mouseX_, mouseY_);
            pointer_.Move(engine_, CanvasPointer::kMouse, mouseX_, mouseY_);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions arrive as fractions of the window, so 0.5 in a window 1280 wide
            // becomes 640 before the canvas conversion.
            canvas_.ToCanvas(e.tfinger.x * float(windowW_), e.tfinger.y * float(windowH_), cx, cy);
            // SDL's finger id has 64 bits; the mask keeps the low 31, so the pointer id is not
            // negative.
            int id = int(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN) pointer_.Down(engine_, id, cx, cy);
            if (e.type == SDL_FINGERMOTION) pointer_.Move(engine_, id, cx, cy);
            if (e.type == SDL_FINGERUP) pointer_.Up(engine_, id, cx, cy);
            return;
        }
        default: return;
    }
}

bool Frontend::HandleEvents() {
    SDL_Event e;
    bool running = true;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        input_.HandleEvent(e);
        HandlePointer(e);
        // The loop goes on after a quit, so the events left in the queue are still handled before
        // false is returned.
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT) {
            // The release of a held button may go to another window, which would leave the press
            // stuck on the canvas.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.ReleaseAll();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Layout();
        }
        if (e.type == SDL_TEXTINPUT) pointer_.Text(e.text.text);
        if (e.type == SDL_MOUSEWHEEL) pointer_.Scroll(float(e.wheel.y));
        // "Any" shortcuts (the splash's skip) take the first press of any key or pad button.
        if ((e.type == SDL_KEYDOWN && !e.key.repeat && !pointer_.focused()) || e.type == SDL_CONTROLLERBUTTONDOWN)
            engine::ButtonShortcut::Press(engine_, "Any");
        // Backspace and Return do not come as text input, so they are passed on from their key
        // events. Key repeats count here, unlike for the shortcut above.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) pointer_.Backspace();
        if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
            pointer_.Enter();
    }
    return running;
}

// Input goes first so the engine's frame sees this step's axes. Apply stands on the left of the
// condition and therefore runs at every step, while Back is asked only when the back key has just
// gone down.
void Frontend::Step(float dt) {
    // The back key closes what is open on the canvas first; with nothing open it pauses.
    if (input_.Apply(engine_, pointer_.focused() == nullptr) && !pointer_.Back(engine_))
        engine::ButtonShortcut::Press(engine_, "Pause");
    auto t0 = std::chrono::steady_clock::now();
    engine_.Frame(dt);
    times_.gameMs = MsSince(t0);
    if (audio_) audio_->Update(engine_);
}

void Frontend::Draw() {
    Layout();
    picture_.Ensure(drawableW_, drawableH_, GL_RGBA8, false);
    window_.BeginUi();

    auto t0 = std::chrono::steady_clock::now();
    // The first Draw has nothing to measure from. Without this check the scale would be fed the
    // time since the clock's epoch.
    if (lastDraw_ != std::chrono::steady_clock::time_point{}) {
        times_.frameMs = std::chrono::duration<double, std::milli>(t0 - lastDraw_).count();
        renderScale_.FrameTook(times_.frameMs);
    }
    lastDraw_ = t0;
    // Fixes the scale only when the game's setting changes, so a value set through renderScale()
    // is not overwritten at every frame.
    if (!options_.renderScale && engine_.renderScale() != followedScale_) {
        followedScale_ = engine_.renderScale();
        renderScale_.Fix(followedScale_);
    }
    double cpu0 = ThreadCpuMs();
    scene_.Gather(engine_);
    picture_.Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Drawable pixels per window unit: 2560 pixels over a 1280 unit window give 2. A window
    // without size falls back to 1 instead of dividing by zero.
    float sx = windowW_ > 0 ? float(drawableW_) / float(windowW_) : 1.f;
    float sy = windowH_ > 0 ? float(drawableH_) / float(windowH_) : 1.f;
    int vw = int(canvas_.width * sx + 0.5f), vh = int(canvas_.height * sy + 0.5f);
    // GL measures from the bottom edge and the canvas from the top. With 1000 pixels of height, a
    // canvas 800 high placed 50 down starts at 1000 - 800 - 50 = 150.
    int vx = int(canvas_.x * sx + 0.5f), vy = drawableH_ - vh - int(canvas_.y * sy + 0.5f);
    const engine::Screen& screen = engine_.screen();
    // The 3D picture at its share of the screen size, stretched over the canvas's place.
    const float share = renderScale_.share();
    times_.renderScale = share;
    // Rounded to the nearest pixel and kept at 16 or more: 1920 at a share of 0.5 gives 960, while
    // a tiny share cannot produce an empty target.
    int rw = std::max(16, int(float(screen.width) * share + 0.5f)), rh = std::max(16, int(float(screen.height) * share + 0.5f));
    renderer_.Render(scene_, rw, rh, vx, vy, vw, vh, window_.font(), window_.fontTexture());
    times_.rendererMs = MsSince(t0);
    double cpu1 = ThreadCpuMs();
    times_.rendererCpuMs = cpu1 - cpu0;

    auto t1 = std::chrono::steady_clock::now();
    painter_.Paint(engine_, canvas_, pointer_, window_.font(), uiTextures_, mouseX_, mouseY_);
    if (engine::LocalVideoService* video = engine::AdSystem::Of(engine_).local(); video && video->playing())
        videoPainter_.Paint(*video->playing(), video->CanClose(), canvas_, window_.font(), uiTextures_);
    // Bound again so the interface lands in the picture, whichever framebuffer the passes above
    // left bound.
    picture_.Bind();
    window_.EndUi();
    times_.uiMs = MsSince(t1);
    times_.uiCpuMs = ThreadCpuMs() - cpu1;
}

// Expects a Draw before it, as the copy uses the drawable size the picture was made for. Source
// and target are equally large, so nearest filtering copies pixel for pixel.
void Frontend::Show() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, drawableW_, drawableH_, 0, 0, drawableW_, drawableH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.Swap();
}

void Frontend::Finish() const { glFinish(); }

// Reads the picture and not the window, whose back buffer is undefined after a swap.
engine::TextureImage Frontend::Capture() const { return ReadFramebuffer(picture_.fbo(), picture_.width(), picture_.height()); }

bool Frontend::SaveScreenshot(const std::string& file, std::string& error) const {
    return SavePng(Capture(), file, error);
}

}  // namespace desktop
