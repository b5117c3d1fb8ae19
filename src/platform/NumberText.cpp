/*
 * Turns doubles into text and text back into doubles. formatNumber and parseNumber form a pair:
 * the first writes the shortest digits and lets expandExponent remove an exponent, the second must
 * consume the whole text or it gives NaN. The two prefix readers stop at a stray character instead
 * and keep what came before it, with NaN when that is no number. The functions share no state and
 * can be called in any order.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view t) {
  while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
  return t;
}

// Rewrites "d.ddde[+-]x" as plain decimal text.
std::string expandExponent(const std::string& s) {
  auto e = s.find_first_of("eE");
  if (e == std::string::npos) return s;
  std::string mant = s.substr(0, e);
  int exp = std::atoi(s.c_str() + e + 1);
  bool neg = !mant.empty() && mant[0] == '-';
  if (neg) mant.erase(0, 1);
  // The digits are gathered without their point, and pointPos counts how many of them stand before
  // it. Adding the exponent then moves the point: "1.5e-07" gives digits "15" and pointPos 1 - 7 =
  // -6.
  std::string digits;
  int pointPos;
  auto dot = mant.find('.');
  if (dot == std::string::npos) {
    digits = mant;
    pointPos = static_cast<int>(mant.size());
  } else {
    digits = mant.substr(0, dot) + mant.substr(dot + 1);
    pointPos = static_cast<int>(dot);
  }
  pointPos += exp;
  std::string out;
  // The point has three possible places: before the digits, so -6 puts six zeros after "0." and
  // gives "0.00000015"; at or past their end, so "1e+21" is padded with 21 zeros; or among them,
  // so "1.25e+1" becomes "12.5".
  if (pointPos <= 0) {
    out = "0." + std::string(static_cast<size_t>(-pointPos), '0') + digits;
  } else if (pointPos >= static_cast<int>(digits.size())) {
    out = digits + std::string(static_cast<size_t>(pointPos) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(pointPos)) + "." + digits.substr(static_cast<size_t>(pointPos));
  }
  // Trim trailing zeros of a fraction and leading zeros of the integer part.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  // The zero just before the point is kept, so "0.5" does not turn into ".5", and a lone "0"
  // survives as well.
  size_t nz = 0;
  while (nz + 1 < out.size() && out[nz] == '0' && out[nz + 1] != '.') ++nz;
  out.erase(0, nz);
  return neg ? "-" + out : out;
}

}  // namespace

std::string formatNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  char buf[64];
  // A whole number within the exact range is its digits, the text the shortest form expands
  // to; most numbers a page writes (positions, sizes) are whole.
  if (std::fabs(value) < 9007199254740992.0 && value == std::trunc(value)) {
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    return std::string(buf, res.ptr);
  }
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return expandExponent(std::string(buf, res.ptr));
}

double parseNumber(std::string_view text) {
  std::string_view t = trim(text);
  if (t.empty()) return 0;
  // Hexadecimal takes no sign: "0x10" gives 16, but "-0x10" does not match here and ends as NaN
  // below. A bare "0x" is too short for this branch and also ends as NaN.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    double v = 0;
    for (size_t i = 2; i < t.size(); ++i) {
      char c = t[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::numeric_limits<double>::quiet_NaN();
      v = v * 16 + d;
    }
    return v;
  }
  bool neg = false;
  std::string_view body = t;
  if (body.front() == '+' || body.front() == '-') {
    neg = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body == "Infinity") return neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  // Only digits, one point, and an exponent are allowed.
  size_t i = 0;
  // Records that a digit was seen on either side of the point, so "5." and ".5" pass while "."
  // alone is NaN.
  bool digits = false;
  double whole = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
    whole = whole * 10 + (body[i] - '0');
    ++i;
    digits = true;
  }
  // Most numbers of a page are whole: up to 15 digits they are exact as read digit by digit.
  if (digits && i == body.size() && i <= 15) return neg ? -whole : whole;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; digits = true; }
  }
  if (!digits) return std::numeric_limits<double>::quiet_NaN();
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    bool expDigits = false;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; expDigits = true; }
    if (!expDigits) return std::numeric_limits<double>::quiet_NaN();
  }
  if (i != body.size()) return std::numeric_limits<double>::quiet_NaN();
  // The nearest double, as strtod gives it, but without a copy and without the C locale's
  // decimal separator: a document's "1.5" is one and a half wherever the program runs.
  double v = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec == std::errc() && end == body.data() + body.size()) return neg ? -v : v;
  // Beyond the range of a double: strtod's infinity or zero.
  std::string s(t);
  // The trimmed text still carries its own sign here, so neg must not be applied again.
  return std::strtod(s.c_str(), nullptr);
}

double parseFloatPrefix(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (t.substr(i).substr(0, 8) == "Infinity")
    return t[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  size_t start = i;
  bool digits = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; digits = true; }
  if (i < t.size() && t[i] == '.') {
    size_t j = i + 1;
    bool frac = false;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') { ++j; frac = true; }
    if (frac || digits) { i = j; digits = digits || frac; }
  }
  if (!digits) return std::numeric_limits<double>::quiet_NaN();
  // An exponent counts only when digits follow it. In "1.5em" k stops at j, i stays at 3 and the
  // result is 1.5.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    size_t k = j;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
    if (k > j) i = k;
  }
  (void)start;
  std::string s(t.substr(0, i));
  return std::strtod(s.c_str(), nullptr);
}

double parseIntPrefix(std::string_view text, int radix) {
  std::string_view t = text;
  while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
  bool neg = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    neg = t.front() == '-';
    t.remove_prefix(1);
  }
  // The prefix is dropped only for radix 0 or 16, so "0x1F" is 31 there but 0 in radix 10, where
  // reading stops at the x.
  if ((radix == 0 || radix == 16) && t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    t.remove_prefix(2);
    radix = 16;
  }
  if (radix == 0) radix = 10;
  if (radix < 2 || radix > 36) return std::numeric_limits<double>::quiet_NaN();
  double v = 0;
  bool any = false;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
    else break;
    // A digit too large for the radix ends the number: "129" in radix 8 stops at the 9 and gives 1
    // * 8 + 2 = 10.
    if (d >= radix) break;
    v = v * radix + d;
    any = true;
  }
  if (!any) return std::numeric_limits<double>::quiet_NaN();
  return neg ? -v : v;
}

double roundHalfUp(double value) { return std::floor(value + 0.5); }

std::string toFixed(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (digits < 0) digits = 0;
  if (digits > 20) digits = 20;
  // The largest double has 309 digits before the point; with a sign, the point and 20 decimals it
  // still fits.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", digits, value);
  std::string s(buf);
  // "-0.00" only for a value that rounds to zero from below; the runtime writes "-0.00" too,
  // but documents never want a signed zero.
  bool allZero = true;
  // One nonzero digit is enough to keep the sign: with two decimals -0.004 becomes "0.00", but
  // -0.006 stays "-0.01".
  for (char c : s)
    if (c >= '1' && c <= '9') allZero = false;
  if (allZero && !s.empty() && s[0] == '-') s.erase(0, 1);
  return s;
}

std::string toRadix(long long value, int radix) {
  if (radix < 2 || radix > 36) radix = 10;
  if (value == 0) return "0";
  bool neg = value < 0;
  // Negating in unsigned arithmetic gives the right magnitude even for the smallest long long,
  // whose positive counterpart does not fit in a signed one.
  unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string out;
  // Remainders come out lowest digit first, hence the insertion at the front: 255 in radix 16
  // gives 15 and 15, written "ff".
  while (u) {
    int d = static_cast<int>(u % static_cast<unsigned>(radix));
    out.insert(out.begin(), static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
    u /= static_cast<unsigned>(radix);
  }
  return neg ? "-" + out : out;
}

}  // namespace platform
