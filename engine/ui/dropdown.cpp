#include "engine/ui/dropdown.h"

#include <algorithm>

namespace engine {

void Dropdown::SetValue(int index) {
    int last = std::max(0, static_cast<int>(options.size()) - 1);
    index = std::clamp(index, 0, last);
    if (index == value) return;
    value = index;
    onValueChanged.Invoke(Arg::Int(value));
}

void Dropdown::Describe(Schema<Dropdown>& s) {
    s.Doc("a choice list; a change calls its bindings with the chosen index");
    s.Field("options", &Dropdown::options, "the entries' labels, in order");
    s.Field("value", &Dropdown::value, "index of the entry shown at start");
    s.Field("onValueChanged", &Dropdown::onValueChanged, "handlers called when the choice changes");
}

}  // namespace engine
