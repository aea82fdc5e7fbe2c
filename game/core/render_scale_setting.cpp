/*
 * Translates one setting between list position, stored percentage and engine fraction, with
 * kPercents as the shared table. Choosing writes both store and engine; applying and showing read
 * the store through RenderScaleEntry, so they agree on a value the table lacks.
 */
#include "game/core/render_scale_setting.h"

#include <iterator>

#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace game {

namespace {

// Percent of the screen size, 0: automatic. Whole steps of the window's automatic scale, down
// to the smallest share the engine draws at.
constexpr int kPercents[] = {0, 100, 85, 70, 55, 40};
constexpr int kEntries = static_cast<int>(std::size(kPercents));

}  // namespace

std::vector<std::string> RenderScaleLabels() {
    // Entry 0 is added by hand, so the loop starts at 1 to keep labels and percentages aligned.
    std::vector<std::string> labels{"Auto"};
    for (int i = 1; i < kEntries; ++i) labels.push_back(std::to_string(kPercents[i]) + " %");
    return labels;
}

int RenderScaleEntry(const ProgressStore& store) {
    const int stored = store.ReadInt(key::RenderScale);
    for (int i = 0; i < kEntries; ++i)
        if (kPercents[i] == stored) return i;
    return 0;
}

void ChooseRenderScale(engine::Engine& engine, int entry) {
    if (entry < 0 || entry >= kEntries) return;
    ProgressStore::Of(engine).WriteInt(key::RenderScale, kPercents[entry]);
    // Entry 2 stores 85 and passes 0.85; entry 0 passes 0.
    engine.SetRenderScale(static_cast<float>(kPercents[entry]) / 100.f);
}

void ApplyStoredRenderScale(engine::Engine& engine) {
    const int entry = RenderScaleEntry(ProgressStore::Of(engine));
    engine.SetRenderScale(static_cast<float>(kPercents[entry]) / 100.f);
}

void ShowRenderScale(engine::Engine& engine, engine::Dropdown& list) {
    // A list that already has six options keeps its texts.
    if (list.options.size() != static_cast<size_t>(kEntries)) list.options = RenderScaleLabels();
    list.SetValue(RenderScaleEntry(ProgressStore::Of(engine)));
}

}  // namespace game
