#pragma once
// A component that writes what happens to it into a shared journal, for tests of the frame.
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace testing_support {

std::vector<std::string>& Journal();

class Probe : public engine::Component {
public:
    std::string label = "probe";
    int count = 0;
    engine::Ref<engine::GameObject> target;

    void Start() override { Journal().push_back(label + ".Start"); }
    void Update() override { Journal().push_back(label + ".Update"); }
    void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Named(std::string s) { label = std::move(s); }
    void Pick(engine::GameObject* o) { target = o; }
    static void Describe(engine::Schema<Probe>& s);
};

// Registers the game's and the test-only component classes with an engine (once).
void RegisterTestComponents(engine::Engine& engine);

}  // namespace testing_support
