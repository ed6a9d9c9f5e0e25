// Numbers typed as text: the numeric test of the option fields and the
// conversion to whole numbers with rounding half to even.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varave {

// The value of a numeric text: blanks around it, a sign, a decimal point and an
// exponent are allowed; an empty text is not numeric.
std::optional<double> ParseNumber(const std::string &text);
inline bool IsNumeric(const std::string &text) {
    return ParseNumber(text).has_value();
}

// Rounds to the nearest whole number, ties to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// Text to a 16-bit / 32-bit whole number with rounding half to even. Raises error 13
// for a non-numeric text and error 6 when the value does not fit.
std::int16_t ToInt16(const std::string &text);
std::int32_t ToInt32(const std::string &text);

// The option value as a count of at least 1 (a value below 1 or a non-numeric text
// gives 1): page sizes and box sizes can never be zero or negative where used.
std::int32_t AtLeastOne(const std::string &text);

} // namespace varave
