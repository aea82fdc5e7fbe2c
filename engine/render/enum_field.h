#pragma once
// Scene fields that hold one of a few named choices ("box", "soft"): read and shown by name.
#include <array>
#include <string>

#include "engine/core/value.h"

namespace engine {

template <class E, size_t N>
struct NamedChoices {
    std::array<const char*, N> names;

    std::string Load(E& out, const Value& v) const {
        if (v.IsString())
            for (size_t i = 0; i < N; ++i)
                if (v.AsString() == names[i]) {
                    out = static_cast<E>(i);
                    return {};
                }
        return "expected one of " + List() + ", found " + (v.IsString() ? "'" + v.AsString() + "'" : v.KindName());
    }
    std::string Show(E e) const {
        auto i = static_cast<size_t>(e);
        return i < N ? names[i] : "?";
    }
    std::string List() const {
        std::string s;
        for (size_t i = 0; i < N; ++i) s += (i ? (i + 1 == N ? " or " : ", ") : "") + std::string("'") + names[i] + "'";
        return s;
    }
};

}  // namespace engine
