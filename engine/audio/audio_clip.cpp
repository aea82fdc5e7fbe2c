/*
 * Holds the table of built-in sounds and turns a scene's value into a clip. Text is looked up in
 * the table, while an object describes a clip of the scene's own.
 */
#include "engine/audio/audio_clip.h"

namespace engine {

// Built on the first call and kept for the whole run, so the returned reference stays usable.
const std::vector<AudioClip>& AudioClip::BuiltIn() {
    static const std::vector<AudioClip> clips = {
        {"Night Run", 96, Kind::Music},      {"Harbour Lights", 112, Kind::Music},
        {"Neon Avenue", 88, Kind::Music},    {"Dust Trail", 104, Kind::Music},
        {"Click", 0.08f, Kind::Effect},      {"Coin", 0.35f, Kind::Effect},
        {"Countdown", 0.4f, Kind::Effect},   {"Crash", 0.6f, Kind::Effect},
        {"Engine", 1, Kind::Loop},           {"Skid", 1, Kind::Loop},
        {"Refuse", 0.22f, Kind::Effect},
    };
    return clips;
}

// The match is exact, including case, and the result is a copy.
AudioClip AudioClip::Find(const std::string& name) {
    for (const AudioClip& c : BuiltIn())
        if (c.name == name) return c;
    return {};
}

// Returns an empty string on success or the problem as text; on a problem m keeps its old value.
std::string FieldCodec<AudioClip>::Load(AudioClip& m, const Value& v, LoadContext&) {
    if (v.IsNull()) {
        m = {};
        return {};
    }
    if (v.IsString()) {
        AudioClip c = AudioClip::Find(v.AsString());
        if (c.empty()) return "no built-in audio clip is named '" + v.AsString() + "'";
        m = c;
        return {};
    }
    if (v.IsObject()) {
        const Value* name = v.Find("name");
        const Value* length = v.Find("length");
        if (!name || !name->IsString() || name->AsString().empty()) return "an audio clip needs a \"name\" text";
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // lengths.
        if (!length || !length->IsNumber() || !(length->AsNumber() > 0))
            return "audio clip '" + name->AsString() + "' needs a \"length\" above 0 seconds";
        // The table is not consulted here: {"name": "Click", "length": 2} gives a two-second music
        // clip.
        m = {name->AsString(), float(length->AsNumber()), AudioClip::Kind::Music};
        return {};
    }
    return std::string("expected an audio clip name or {\"name\", \"length\"}, found ") + v.KindName();
}

}  // namespace engine
