/*
 * Brings a requested value into range, rounds it if asked, and calls the handlers only when the
 * stored number changes.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float v) {
    // NaN differs even from itself, so it would pass the equality test below and be stored.
    if (std::isnan(v)) return;
    // std::clamp needs its low bound not above the high one, so a reversed pair is put in order
    // first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding: with whole numbers, going from 2.4 to 2.3 stays at 2 and calls
    // nothing.
    if (v == value) return;
    // Stored before the handlers run, so one that sets the same value again returns early instead
    // of recursing.
    value = v;
    onValueChanged.Invoke(Arg::Float(value));
}

void Slider::Describe(Schema<Slider>& s) {
    s.Doc("a slider; a change of value calls its bindings with the new value");
    s.Field("value", &Slider::value, "the value it starts with");
    s.Field("minValue", &Slider::minValue, "left end");
    s.Field("maxValue", &Slider::maxValue, "right end");
    s.Field("wholeNumbers", &Slider::wholeNumbers, "true: the value snaps to whole numbers");
    s.Field("onValueChanged", &Slider::onValueChanged, "handlers called when the value changes");
    s.Check([](const Slider& slider) {
        return slider.minValue <= slider.maxValue ? std::string()
                                                   : "minValue " + ShowFloat(slider.minValue) + " is above maxValue " +
                                                         ShowFloat(slider.maxValue);
    });
}

}  // namespace engine
