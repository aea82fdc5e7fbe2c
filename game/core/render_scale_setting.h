#pragma once
// The render-scale setting of the menu's and the pause menu's settings: "Auto" or a fixed
// share of the screen size for the 3D picture, kept in the store as a percentage ("RenderScale",
// 0 for automatic) and handed to the engine, whose window draws at it.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/dropdown.h"

namespace game {

class ProgressStore;

// The entries of the setting's choice list, in order; entry 0 is "Auto".
std::vector<std::string> RenderScaleLabels();
// The list entry a stored value stands for; a value the list does not offer reads as "Auto".
int RenderScaleEntry(const ProgressStore& store);
// Stores the entry's percentage and applies it; an entry the list does not have does nothing.
void ChooseRenderScale(engine::Engine& engine, int entry);
// Applies the stored choice (at start).
void ApplyStoredRenderScale(engine::Engine& engine);
// Fills the list with the entries and shows the stored choice.
void ShowRenderScale(engine::Engine& engine, engine::Dropdown& list);

}  // namespace game
