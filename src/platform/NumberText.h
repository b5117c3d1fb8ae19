#pragma once

// Number text as the documents and the runtime write and read it.

#include <string>
#include <string_view>

namespace platform {

// The shortest text that reads back to the same number, always in plain decimal notation
// (never an exponent); negative zero is "0"; NaN is "NaN"; infinities are "Infinity" and
// "-Infinity".
std::string formatNumber(double value);

// The whole text as a number, the way the runtime's Number() reads it: surrounding white
// space is ignored, an empty text is 0, "0x" introduces hexadecimal digits, decimal with an
// optional exponent, "Infinity"; anything else is NaN.
double parseNumber(std::string_view text);

// The longest leading decimal number of the text (after white space), the way parseFloat
// reads it; NaN when the text does not start with a number.
double parseFloatPrefix(std::string_view text);

// The leading integer of the text in the given radix (2..36; 0 means 10, or 16 after "0x"),
// the way parseInt reads it; NaN when there is none.
double parseIntPrefix(std::string_view text, int radix = 0);

// Rounding halves upward.
double roundHalfUp(double value);

// Fixed decimals, the way toFixed writes them (no exponent, "-0.00" becomes "0.00" only
// when the value is negative zero).
std::string toFixed(double value, int digits);

// Integer in the given radix, lower-case digits, the way toString(radix) writes it.
std::string toRadix(long long value, int radix);

}  // namespace platform
