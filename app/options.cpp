/*
 * Turns the command line into an Options value in one pass from left to right, and holds the help
 * text. Small helpers fetch the word after an option and advance the shared index, and each option
 * then checks its own value. The first bad argument ends the pass with a message in error; rules
 * that involve two options are checked after the pass. What is left unset keeps the defaults of
 * Options, and main and the window front-end decide what an absent value means.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/engine.h"

namespace app {

namespace {
// Accepts text only if strtod uses all of it: "0.5" passes, "12px" stops at the p and fails. Empty
// text needs its own test, since there strtod stops at once on the terminator. Words such as "nan"
// and "inf" do pass, so callers compare in a form that NaN fails. The output is written even when
// the result is false.
bool ToNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return *text && end && *end == '\0';
}
}  // namespace

// A string literal, so the pointer stays valid for the whole run and nobody frees it. The text is
// not derived from the parser: an option added to ParseOptions has to be added here by hand.
const char* UsageText() {
    return "usage: drift [options]\n"
           "\n"
           "Plays the game in a window, or without one for tests and scenario scripts.\n"
           "\n"
           "  --headless          run without a window, at fixed frame steps, as fast as possible\n"
           "  --script FILE       play a scenario script; the exit status says whether it held\n"
           "  --store PATH        the saved-progress store to use (created if missing)\n"
           "  --temp-store        use a fresh store in a temporary folder, removed at exit\n"
           "  --seed N            seed every random draw, so a run repeats exactly\n"
           "  --frame-dt SECONDS  the fixed real frame time of a headless run (default 1/60)\n"
           "  --scene \"NAME\"      start in this scene instead of the launch scene\n"
           "  --screen W H        the device's screen size (headless default 1920 x 1080)\n"
           "  --windowed          keep a window of the chosen size instead of going full screen\n"
           "  --render-scale S    draw the 3D picture at this share of the screen size, 0.4 to 1,\n"
           "                      or \"auto\" (the default: smaller while frames run long)\n"
           "  --assets DIR        where the scenes, prefabs and tables are\n"
           "  --telemetry FILE    write one CSV row per frame: time, the car, its drifting, money\n"
           "  --trace             print scene loads and the platform log as they happen\n"
           "  --list-components   print every component class with its fields and handlers\n"
           "  --version           print the version\n"
           "  --help              print this text\n"
           "\n"
           "Exit status: 0 when the script ran to its end and every expectation held; 1 when an\n"
           "expectation or an action failed, or the game could not start; 2 for bad arguments or a\n"
           "script that cannot be parsed.\n";
}

// On failure, out keeps whatever was set before the bad argument, so callers should use it only
// after true. A repeated option overwrites the earlier one: "--seed 1 --seed 2" leaves 2. Index 0
// is skipped because it holds the program's name.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i onto the value, so the loop's own increment then lands on the next option. With
        // "drift --seed 7", i goes from 1 to 2 here and the loop ends at 3; with "drift --seed"
        // alone, i + 1 equals argc and the call fails.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        // A path or a name: an empty one would silently mean the default.
        auto text = [&](std::string& out) {
            const char* t = nullptr;
            if (!value(t)) return false;
            if (!*t) {
                error = std::string(a) + " needs a value, not an empty text";
                return false;
            }
            out = t;
            return true;
        };
        const char* v = nullptr;
        double n = 0;
        if (a == "--headless") out.headless = true;
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--version") out.version = true;
        else if (a == "--list-components") out.listComponents = true;
        else if (a == "--trace") out.trace = true;
        else if (a == "--windowed") out.windowed = true;
        else if (a == "--temp-store") out.tempStore = true;
        else if (a == "--script") { if (!text(out.script)) return false; }
        else if (a == "--store") { if (!text(out.store)) return false; }
        else if (a == "--scene") { if (!text(out.scene)) return false; }
        else if (a == "--assets") { if (!text(out.assets)) return false; }
        else if (a == "--telemetry") { if (!text(out.telemetry)) return false; }
        else if (a == "--seed") {
            if (!value(v)) return false;
            // Digits only: strtoull would take leading spaces, a sign, and clamp what is too large.
            unsigned long long seed = 0;
            std::string_view digits = v;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
            // Each test catches a different case: "42x" stops before the x, so end falls short of
            // the last character, and 18446744073709551616 is one too large for 64 bits and sets
            // ec.
            if (digits.empty() || digits[0] < '0' || digits[0] > '9' || ec != std::errc() ||
                end != digits.data() + digits.size()) {
                error = "--seed takes a whole number from 0 to " + std::to_string(~0ull) + ", not '" +
                        std::string(digits) + "'";
                return false;
            }
            out.seed = seed;
        } else if (a == "--frame-dt") {
            if (!value(v)) return false;
            // Shorter frames than this would make the game's clock stand still.
            if (!ToNumber(v, n) || !(n >= 1e-4 && n <= 1)) { error = "--frame-dt takes seconds between 0.0001 and 1"; return false; }
            out.frameDt = static_cast<float>(n);
        } else if (a == "--render-scale") {
            if (!value(v)) return false;
            if (std::string_view(v) == "auto") {
                // Zero is a present value, unlike an option not given: a scripted window run
                // replaces an absent scale with 1 but keeps an explicit "auto".
                out.renderScale = 0.f;
            } else if (ToNumber(v, n) && n >= 0.4 && n <= 1) {
                out.renderScale = static_cast<float>(n);
            } else {
                error = "--render-scale takes \"auto\" or a share from 0.4 to 1";
                return false;
            }
        } else if (a == "--screen") {
            double w = 0, h = 0;
            // Needs two words, so it looks ahead itself instead of using the helper. The bounds
            // are written as a negated "inside the range" so that NaN is refused, and comparing
            // with floor refuses fractions such as 1280.5.
            if (i + 2 >= argc || !ToNumber(argv[i + 1], w) || !ToNumber(argv[i + 2], h) ||
                !(w >= 1 && h >= 1 && w <= engine::kMaxScreenSide && h <= engine::kMaxScreenSide) || w != std::floor(w) || h != std::floor(h)) {
                error = "--screen takes a width and a height in pixels";
                return false;
            }
            // The values are whole and within bounds by now, so the casts lose nothing. Set both
            // sides together: readers test only the width before using the height.
            out.screenWidth = static_cast<int>(w);
            out.screenHeight = static_cast<int>(h);
            i += 2;
        } else {
            error = "unknown argument '" + std::string(a) + "'";
            return false;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (out.tempStore && !out.store.empty()) {
        error = "--store and --temp-store exclude each other";
        return false;
    }
    return true;
}

}  // namespace app
