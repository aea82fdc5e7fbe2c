#pragma once
// The scenario language's verbs, one entry each: the forms a verb takes (its second word and
// how many words follow), what the parser checks of its words, and the runner's step that
// plays it. A new verb is one entry in the table (scenario_runner.cpp).
#include <string>
#include <vector>

#include "app/headless/scenario_script.h"

namespace engine { class Engine; }

namespace app {

class ScenarioRunner;

enum class Step { Next, Wait, Fail };

struct VerbForm {
    std::string kind;  // the second word; "" for a verb that takes none
    int min, max;      // how many words follow
};

struct Verb {
    std::string name;
    std::vector<VerbForm> forms;
    // What is wrong with the command's words ("" when they are sound), at parse time.
    std::string (*check)(const Command&);
    Step (ScenarioRunner::*run)(engine::Engine&, const Command&, float frameDt);
};

// The verb of that name, or null.
const Verb* FindVerb(const std::string& name);

// The longest wait a `run` or an `until ... within` may ask for, in seconds: a day of play.
inline constexpr double kLongestWait = 86400;

}  // namespace app
