#pragma once
// What the scenario runner reads of the running game: components by class, field values in
// their text form, stored values.
#include <string>

#include "app/headless/scenario_runner.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace app {

std::string Quote(const std::string& s);
// The first component of the named class on an active object, in scene order; null with the
// reason in `error`.
engine::Component* FindComponent(engine::Engine& engine, const std::string& typeName,
                                 const engine::ComponentType** typeOut, std::string& error);
// "Type.member" split at its dot.
bool SplitMember(const std::string& text, std::string& type, std::string& member);
// Whether a field's text form matches what the script wrote: numbers as single-precision
// values, booleans in any of their spellings, anything else letter for letter.
bool SameValue(const std::string& shown, const std::string& wanted);
// What the control on `o` shows: a slider's number, a toggle's on/off, a list's index, an
// input field's text, a colour picker's "R G B"; false when `o` has no control.
bool ControlValue(const engine::GameObject& o, std::string& shown);
// "int 5", "float 0.5", "text \"x\"".
std::string ShowStored(const StoredValue& v);

}  // namespace app
