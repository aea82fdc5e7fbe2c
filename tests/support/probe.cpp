#include "tests/support/probe.h"

namespace testing_support {

std::vector<std::string>& Journal() {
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

void RegisterTestComponents() {
    if (!engine::TypeRegistry::Instance().Find("Probe")) engine::TypeRegistry::Instance().Add<Probe>("Probe");
}

}  // namespace testing_support
