/*
 * Stores an on/off state and calls the handlers on a real change only.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // Stored first, so a handler that reads isOn or sets it again meets the new state.
    isOn = on;
    onValueChanged.Invoke(Arg::Bool(isOn));
}

void Toggle::Describe(Schema<Toggle>& s) {
    s.Doc("an on/off switch; a change calls its bindings with on or off");
    s.Field("isOn", &Toggle::isOn, "the state it starts in");
    s.Field("onValueChanged", &Toggle::onValueChanged, "handlers called when it changes");
}

}  // namespace engine
