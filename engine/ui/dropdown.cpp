/*
 * Keeps an index set from code inside the list and reports changes; the schema's check holds a
 * described value to the same range.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

namespace engine {

void Dropdown::SetValue(int index) {
    // With no options this is 0, so the clamp's upper bound never falls below its lower one.
    int last = std::max(0, static_cast<int>(options.size()) - 1);
    index = std::clamp(index, 0, last);
    if (index == value) return;
    // Stored before the handlers run, so they read the new choice.
    value = index;
    onValueChanged.Invoke(Arg::Int(value));
}

void Dropdown::Describe(Schema<Dropdown>& s) {
    s.Doc("a choice list; a change calls its bindings with the chosen index");
    s.Field("options", &Dropdown::options, "the entries' labels, in order");
    s.Field("value", &Dropdown::value, "index of the entry shown at start");
    s.Field("onValueChanged", &Dropdown::onValueChanged, "handlers called when the choice changes");
    s.Check([](const Dropdown& list) {
        // An empty list is filled by its script; its value must then wait at 0.
        size_t entries = list.options.size();
        // With 3 options 0 to 2 pass, and 3 gets the message below.
        if (list.value >= 0 && (static_cast<size_t>(list.value) < entries || (entries == 0 && list.value == 0)))
            return std::string();
        return "value " + std::to_string(list.value) + " names no entry of its " + std::to_string(entries) +
               (entries == 1 ? " option" : " options");
    });
}

}  // namespace engine
