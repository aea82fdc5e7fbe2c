#include "game/core/number_pattern.h"

#include <charconv>
#include <cmath>

namespace game {

std::string NumberPattern(double value, std::string_view pattern) {
    const size_t point = pattern.find('.');
    const int whole = static_cast<int>(point == std::string_view::npos ? pattern.size() : point);
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
    if (!std::isfinite(value)) return GeneralNumber(static_cast<float>(value));

    // Round on the digits the pattern writes, in whole units of its last digit.
    const double scale = std::pow(10.0, decimals);
    const double units = std::round(std::fabs(value) * scale);
    std::string digits = std::to_string(static_cast<unsigned long long>(units));
    if (static_cast<int>(digits.size()) < whole + decimals)
        digits.insert(0, static_cast<size_t>(whole + decimals) - digits.size(), '0');
    std::string out = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    if (decimals > 0) out += "." + digits.substr(digits.size() - static_cast<size_t>(decimals));
    // A value that rounds to zero shows no minus: "Time-000.0" would tell the player nothing.
    if (value < 0 && units > 0) out.insert(0, "-");
    return out;
}

std::string GeneralNumber(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace game
