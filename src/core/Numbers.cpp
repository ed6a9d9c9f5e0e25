/*
 * Turns option text into numbers: ParseNumber trims spaces and tabs, checks the syntax itself and
 * only then converts with strtod, dropping results that are not finite. RoundHalfEven rounds ties
 * to the even neighbour, and ToWhole combines the two into conversions that throw on bad or too
 * large input, while AtLeastOne clamps instead of throwing.
 */
#include "core/Numbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/Error.h"

namespace varave {

namespace {

// Only space and tab count as blanks, so a text with a line break around the number is not
// numeric.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Accepts [sign] digits [. digits] [e [sign] digits], with at least one digit in the
// mantissa.
bool IsNumberSyntax(const std::string &s) {
    // The syntax is checked by hand because strtod alone would also accept hexadecimal, "inf",
    // "nan" and leading white space, and would stop silently at trailing text.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    // Digits on either side of the point count, so "5." and ".5" pass while "." and "-" fail.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == s.size();
}

template <typename T> T ToWhole(const std::string &text) {
    const auto value = ParseNumber(text);
    if (!value)
        throw Error(kTypeMismatch);
    // Example for 16 bits: "32767.5" rounds to 32768 and raises kOverflow, while "-32768.5" rounds
    // to the even -32768 and fits.
    const double rounded = RoundHalfEven(*value);
    if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max()))
        throw Error(kOverflow);
    return static_cast<T>(rounded);
}

} // namespace

std::optional<double> ParseNumber(const std::string &text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    const std::string core = text.substr(begin, end - begin);
    if (!IsNumberSyntax(core))
        return std::nullopt;
    const double value = std::strtod(core.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    // A tie: -2.5 has floor -3, fraction 0.5 and an odd floor, so it gives -2; 2.5 gives 2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int16_t ToInt16(const std::string &text) {
    return ToWhole<std::int16_t>(text);
}
std::int32_t ToInt32(const std::string &text) {
    return ToWhole<std::int32_t>(text);
}

// Examples: "0", "-3", "0.5" and "abc" give 1; "2.5" gives 2; "1e12" gives the 32-bit maximum.
std::int32_t AtLeastOne(const std::string &text) {
    const auto value = ParseNumber(text);
    if (!value)
        return 1;
    const double rounded = RoundHalfEven(*value);
    if (rounded < 1)
        return 1;
    if (rounded > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

} // namespace varave
