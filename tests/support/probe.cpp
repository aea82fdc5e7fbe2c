/*
 * Keeps the process-wide journal that probes append to, and registers the component types that
 * test scenes need.
 */
#include "tests/support/probe.h"

#include "engine/core/engine.h"
#include "game/register_game.h"

namespace testing_support {

std::vector<std::string>& Journal() {
    // Shared by every engine in the process, so entries stay until a test clears them.
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Describe(engine::Schema<Probe>& s) {
    s.Field("label", &Probe::label, "name used in the journal");
    s.Field("target", &Probe::target, "an object reference");
    s.State("count", &Probe::count, "times bumped");
    s.Handler("Bump", &Probe::Bump);
    s.Handler("Add", &Probe::Add);
    s.Handler("Named", &Probe::Named);
    s.Handler("Pick", &Probe::Pick);
}

void RegisterTestComponents(engine::Engine& engine) {
    // A second call on the same engine changes nothing.
    if (engine.types().Find("Probe")) return;
    engine.types().Add<Probe>("Probe");
    game::RegisterGameComponents(engine.types());
}

}  // namespace testing_support
