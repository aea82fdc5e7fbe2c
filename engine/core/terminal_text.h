#pragma once
// Text on its way to a terminal. Saved texts, scene names and file contents can carry escape
// sequences that a terminal would obey (move the cursor, retitle the window, rewrite what was
// printed before); they are shown as \xNN instead, as are bytes that are not UTF-8.
#include <string>
#include <string_view>

namespace engine {

std::string ForTerminal(std::string_view text);

}  // namespace engine
