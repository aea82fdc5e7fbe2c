#pragma once
// A sound by name. Every clip is made in code by the front-end's synthesiser (nothing is
// downloaded); the engine only needs its name and length. A scene names a built-in clip
// ("Night Run", "Click", ...) by text, or gives {"name": ..., "length": seconds} for one
// of its own (played by the synthesiser as a generic track of that length).
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

struct AudioClip {
    enum class Kind { Music, Effect, Loop };
    std::string name;
    float length = 0;  // seconds
    Kind kind = Kind::Music;

    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip& o) const { return name == o.name && length == o.length; }

    // The built-in clips, music tracks first.
    static const std::vector<AudioClip>& BuiltIn();
    // A built-in clip by name; an empty clip when there is none.
    static AudioClip Find(const std::string& name);
};

template <>
struct FieldCodec<AudioClip> {
    static const char* KindName() { return "audio clip (built-in name, or {\"name\", \"length\"})"; }
    static std::string Load(AudioClip& m, const Value& v, LoadContext&);
    static std::string Show(const AudioClip& m) { return m.empty() ? "none" : m.name; }
    static void Remap(AudioClip&, const RemapTable&) {}
};

}  // namespace engine
