#pragma once
// A window front-end on an engine, drawn offscreen at 1280 x 720, stepped frame by frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/desktop/frontend.h"
#include "app/game_setup.h"

namespace render_test {

class WindowFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    engine::Engine engine;
    std::unique_ptr<desktop::Frontend> window;
    std::string storeDir;

    void TearDown() override {
        window.reset();
        std::error_code ec;
        if (!storeDir.empty()) std::filesystem::remove_all(storeDir, ec);
    }
    // The whole game on this engine: its scenes, prefabs and a fresh store of its own.
    void SetUpGame() {
        storeDir = (std::filesystem::temp_directory_path() / ("drift-render-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(storeDir);
        std::string message;
        ASSERT_EQ(app::SetUpGame(engine, {DRIFT_ASSETS_DIR, storeDir + "/progress.db"}, message),
                  app::SetupResult::Ready)
            << message;
    }

    // Pictures are compared pixel for pixel: the 3D picture at full size unless told otherwise
    // (unset: the game's own render-scale setting decides).
    void OpenWindow(std::optional<float> renderScale = 1.f) {
        desktop::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.windowed = true;
        options.vsync = false;
        options.renderScale = renderScale;
        window = std::make_unique<desktop::Frontend>(engine, options);
        std::string error;
        ASSERT_TRUE(window->Open(error)) << error;
    }
    // Runs `frames` frames of 1/60 s and returns the last picture.
    engine::TextureImage Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            window->HandleEvents();
            window->Step(1.f / 60);
            window->Draw();
            window->Show();
        }
        return window->Capture();
    }
    // A canvas rectangle in picture pixels.
    engine::Rect Pixels(const engine::Rect& canvasRect) const { return window->canvas().ToWindow(canvasRect); }
};

}  // namespace render_test
