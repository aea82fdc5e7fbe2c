#pragma once
// Scene fields that hold one of a few named choices ("box", "soft"): read and shown by name.
// An enum gets its field codec by naming its table:
//     inline constexpr NamedChoices<LightType, 2> kLightTypeNames{{"directional", "point"}};
//     template <> struct Choices<LightType> { static constexpr const auto& names = kLightTypeNames; };
#include <array>
#include <string>
#include <type_traits>

#include "engine/core/reflection.h"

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

template <class E>
struct Choices;

template <class E>
    requires std::is_enum_v<E> && requires { Choices<E>::names; }
struct FieldCodec<E> {
    static std::string KindName() { return "one of " + Choices<E>::names.List(); }
    static std::string Load(E& m, const Value& v, LoadContext&) { return Choices<E>::names.Load(m, v); }
    static std::string Show(E m) { return Choices<E>::names.Show(m); }
    static void Remap(E&, const RemapTable&) {}
};

}  // namespace engine
