/*
 * Walks the text one UTF-8 sequence at a time: Utf8Length measures what starts at the current
 * position, and ForTerminal copies it unchanged or has Escape write its bytes as \xNN. The loop
 * moves on by at least one byte each round, so malformed input cannot stall it.
 */
#include "engine/core/terminal_text.h"

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at `s` (1 to 4), or 0.
size_t Utf8Length(std::string_view s) {
    auto c = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    auto tail = [&](size_t i) { return i < s.size() && (c(i) & 0xC0) == 0x80; };
    // Reads the first byte unchecked, so `s` must not be empty; the loop condition in ForTerminal
    // guarantees that.
    unsigned char b = c(0);
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return tail(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        if (b == 0xE0 && c(1) < 0xA0) return 0;  // overlong
        if (b == 0xED && c(1) >= 0xA0) return 0;  // a surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        if (b == 0xF0 && c(1) < 0x90) return 0;
        // F4 90 and up would lie beyond U+10FFFF, the last code point.
        if (b == 0xF4 && c(1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

void Escape(std::string& out, unsigned char byte) {
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 15];
}

}  // namespace

std::string ForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8Length(text.substr(i));
        auto b = static_cast<unsigned char>(text[i]);
        // C0 controls, DEL, and the C1 controls U+0080 to U+009F (0xC2 0x80..0x9F).
        bool control = (n == 1 && (b < 0x20 || b == 0x7f)) ||
                       (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        // A malformed byte is escaped alone and decoding resumes at the next one. Newline and tab
        // count as controls too: a newline comes out as \x0a.
        if (n == 0 || control) {
            for (size_t k = 0; k < (n == 0 ? 1 : n); ++k) Escape(out, static_cast<unsigned char>(text[i + k]));
            i += n == 0 ? 1 : n;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace engine
