#pragma once
// The game's text forms of numbers. A pattern such as "000.0" writes every 0 as a digit
// (leading zeros fill the integer part to that many digits), the point fixes the decimals, the
// value is rounded to the last written digit with halves away from zero, and a negative value
// gets a leading minus. The general form has no leading zeros and no fixed decimals.
#include <string>
#include <string_view>

namespace game {

std::string NumberPattern(double value, std::string_view pattern);
// The shortest text that reads back as the same float ("15", "137.5", "0.1").
std::string GeneralNumber(float value);

}  // namespace game
