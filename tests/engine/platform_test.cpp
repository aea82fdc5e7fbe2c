// What the game hands to the operating system: text for a terminal and web addresses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/platform.h"
#include "engine/core/terminal_text.h"
#include "tests/support/test_scene.h"

namespace {

TEST(TerminalText, ControlCodesAndBrokenUtf8AreShownNotObeyed) {
    struct Case {
        // These are std::string and not char pointers so that the case with a zero byte keeps its
        // full length of 5. Some literals are split in two because a hex escape would otherwise
        // swallow the digits after it.
        std::string text, shown;
    } cases[] = {
        {"City Same", "City Same"},
        {"\x1b]0;owned\x07" "Menu", "\\x1b]0;owned\\x07Menu"},
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
        {"a\rb\nc\td\x7f", "a\\x0db\\x0ac\\x09d\\x7f"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},           // the one-character CSI
        {"\xff\xfe", "\\xff\\xfe"},                     // not UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},                     // overlong
        {"\xe2\x82", "\\xe2\\x82"},                     // cut short
        {"\xd9\x85\xd9\x88\xd8\xaf \xc3\xa9 \xf0\x9f\x9a\x97", "\xd9\x85\xd9\x88\xd8\xaf \xc3\xa9 \xf0\x9f\x9a\x97"},
    };
    // A refused byte turns into a backslash, an x and two lowercase hex digits, while well-formed
    // UTF-8 of two or more bytes passes unchanged, as the last case shows.
    for (const Case& c : cases) EXPECT_EQ(engine::ForTerminal(c.text), c.shown);
}

TEST(Platform, TheUrlOpenerRunsOnItsOwnAndTheGameDoesNotWaitForIt) {
    // A stand-in for the desktop's opener that stays until the test lets it go.
    testing_support::TempDir dir;
    const std::string release = dir.File("release"), opened = dir.File("opened");
    {
        std::ofstream script(dir.File("xdg-open"));
        // The script looks for the release file up to 100 times, 0.1 seconds apart, and then
        // writes its first argument. The limit of about ten seconds keeps it from lingering if the
        // test dies.
        script << "#!/bin/sh\nfor i in $(seq 100); do [ -e '" << release << "' ] && break; sleep 0.1; done\n"
               << "echo \"$1\" > '" << opened << "'\n";
    }
    // A lookup through PATH only runs files that are executable.
    chmod(dir.File("xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = path ? path : "";
    // The temporary directory goes in front, so its xdg-open is found before an installed one.
    setenv("PATH", (dir.path + ":" + saved).c_str(), 1);
    bool started = engine::OpenUrlWithDesktop("https://example.com/rate");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(started);
    // Had the call waited for the opener, the opener would have given up waiting and written.
    EXPECT_FALSE(std::filesystem::exists(opened));
    // The temporary stream closes at the end of this statement, which creates the file the script
    // is polling for.
    std::ofstream(release) << "go";
    // Waits up to 200 times 50 ms, ten seconds, for the script to notice and answer.
    for (int i = 0; i < 200 && !std::filesystem::exists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string got;
    std::getline(std::ifstream(opened), got);
    EXPECT_EQ(got, "https://example.com/rate");
}

TEST(Platform, ScreenSizesBeyondAnyDisplayAreRefusedAndTheScreenStays) {
    engine::Engine engine;
    engine.SetResolution(1280, 720, true);
    // Some pairs break the limit on one side only, such as 8193 x 100 and 0 x 600, so both sides
    // have to be checked.
    for (auto [w, h] : {std::pair{2147483647, 2147483647}, {16384, 16384}, {8193, 100}, {0, 600}, {-1, -1}}) {
        engine.SetResolution(w, h, true);
        EXPECT_EQ(engine.screen().width, 1280) << w << " x " << h;
        EXPECT_EQ(engine.screen().height, 720) << w << " x " << h;
    }
    EXPECT_TRUE(engine.log().Contains("error: refused a screen size of 2147483647 x 2147483647: each side is 1 to 8192 pixels"));
    // The limit itself is still accepted.
    engine.SetResolution(engine::kMaxScreenSide, engine::kMaxScreenSide, false);
    EXPECT_EQ(engine.screen().width, engine::kMaxScreenSide);
}

TEST(Platform, RenderScalesOutsideWhatTheWindowDrawsAreRefused) {
    engine::Engine engine;
    engine.SetRenderScale(0.7f);
    // NaN is in the list because it compares false with everything: a test for "below 0.4 or above
    // 1" alone would let it through.
    for (float share : {0.39f, 1.01f, -1.f, 100.f, std::nanf("")}) {
        engine.SetRenderScale(share);
        EXPECT_FLOAT_EQ(engine.renderScale(), 0.7f) << share;
    }
    EXPECT_TRUE(engine.log().Contains("error: refused a render scale of 100: 0 (automatic) or 0.4 to 1"));
    // Zero lies outside 0.4 to 1 but is accepted, since it stands for the automatic scale.
    for (float share : {0.f, 0.4f, 1.f}) {
        engine.SetRenderScale(share);
        EXPECT_FLOAT_EQ(engine.renderScale(), share);
    }
}

}  // namespace
