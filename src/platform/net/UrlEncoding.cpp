/*
 * Turns text into percent escapes and back, and joins or splits form bodies made of such pieces.
 * The work is done byte by byte, without regard to characters, so multi-byte text passes through
 * as its single bytes. The form functions keep the order of the pairs and any repeated names.
 */
#include "platform/net/UrlEncoding.h"

namespace platform::net {

namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percentEncode(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Unsigned, because a byte above 0x7F could otherwise be negative and index outside digits.
    // Byte 0xE9 gives 14 and 9, so "%E9".
    auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 0x0F];
    }
  }
  return out;
}

std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // A digit past the end counts as invalid, so "%4" at the end of the text stays as it is.
      int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
      int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>((hi << 4) | lo);
        i += 2;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

std::string encodeForm(const NamedValues& values) {
  std::string out;
  for (const auto& [name, value] : values) {
    if (!out.empty()) out += '&';
    out += percentEncode(name);
    out += '=';
    out += percentEncode(value);
  }
  return out;
}

NamedValues decodeForm(std::string_view text) {
  NamedValues out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    // Split before decoding, so that an encoded "%26" or "%3D" stays inside its name or value.
    std::string_view pair = text.substr(start, end - start);
    if (!pair.empty()) {
      // The first "=" divides: "a=b=c" gives the name "a" and the value "b=c".
      size_t eq = pair.find('=');
      if (eq == std::string_view::npos)
        out.emplace_back(percentDecode(pair), std::string());
      else
        out.emplace_back(percentDecode(pair.substr(0, eq)), percentDecode(pair.substr(eq + 1)));
    }
    start = end + 1;
  }
  return out;
}

}  // namespace platform::net
