/*
 * Turns colour texts into numbers and numbers back into text. parseToInt tries the forms in turn:
 * a leading "#", then a parenthesis, then a keyword; a text that fits none of them becomes 0, the
 * same result as for black. Hash digits go through expandHash and readHex, and keywords take that
 * path too, because the table holds "#RRGGBB" texts rather than numbers. The functions share
 * nothing but the keyword table, which is constant once built.
 */
#include "svg/SVGColor.h"

#include "svg/SVGParser.h"
#include "svg/StringUtil.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace svg {

namespace {

// The colour keywords. Two values differ from the usual table on purpose: stored documents
// and the colour panels use these as the system's own colours.
const std::unordered_map<std::string, std::string>& keywords() {
  // Built on the first call and kept for the life of the program. The keys are lower case, so
  // callers must lower-case a name before looking it up.
  static const std::unordered_map<std::string, std::string> table = {
      {"aliceblue", "#F0F8FF"}, {"antiquewhite", "#FAEBD7"}, {"aqua", "#00FFFF"},
      {"aquamarine", "#7FFFD4"}, {"azure", "#F0FFFF"}, {"beige", "#F5F5DC"},
      {"bisque", "#FFE4C4"}, {"black", "#000000"}, {"blanchedalmond", "#FFEBCD"},
      {"blue", "#0000FF"}, {"blueviolet", "#8A2BE2"}, {"brown", "#A52A2A"},
      {"burlywood", "#DEB887"}, {"cadetblue", "#5F9EA0"}, {"chartreuse", "#7FFF00"},
      {"chocolate", "#D2691E"}, {"coral", "#FF7F50"}, {"cornflowerblue", "#6495ED"},
      {"cornsilk", "#FFF8DC"}, {"crimson", "#DC143C"}, {"cyan", "#00FFFF"},
      {"darkblue", "#00008B"}, {"darkcyan", "#008B8B"}, {"darkgoldenrod", "#B8860B"},
      {"darkgray", "#A9A9A9"}, {"darkgreen", "#006400"}, {"darkgrey", "#A9A9A9"},
      {"darkkhaki", "#BDB76B"}, {"darkmagenta", "#8B008B"}, {"darkolivegreen", "#556B2F"},
      {"darkorange", "#FF8C00"}, {"darkorchid", "#9932CC"}, {"darkred", "#8B0000"},
      {"darksalmon", "#E9967A"}, {"darkseagreen", "#8FBC8F"}, {"darkslateblue", "#483D8B"},
      {"darkslategray", "#2F4F4F"}, {"darkslategrey", "#2F4F4F"}, {"darkturquoise", "#00CED1"},
      {"darkviolet", "#9400D3"}, {"deeppink", "#FF1493"}, {"deepskyblue", "#00BFFF"},
      {"dimgray", "#696969"}, {"dimgrey", "#696969"}, {"dodgerblue", "#1E90FF"},
      {"firebrick", "#B22222"}, {"floralwhite", "#FFFAF0"}, {"forestgreen", "#228B22"},
      {"fuchsia", "#FF00FF"}, {"gainsboro", "#DCDCDC"}, {"ghostwhite", "#F8F8FF"},
      {"gold", "#FFD700"}, {"goldenrod", "#DAA520"}, {"gray", "#808080"},
      {"grey", "#808080"}, {"green", "#008000"}, {"greenyellow", "#ADFF2F"},
      {"honeydew", "#F0FFF0"}, {"hotpink", "#FF69B4"}, {"indianred", "#CD5C5C"},
      {"indigo", "#4B0082"}, {"ivory", "#FFFFF0"}, {"khaki", "#F0E68C"},
      {"lavender", "#E6E6FA"}, {"lavenderblush", "#FFF0F5"}, {"lawngreen", "#7CFC00"},
      {"lemonchiffon", "#FFFACD"}, {"lightblue", "#ADD8E6"}, {"lightcoral", "#F08080"},
      {"lightcyan", "#E0FFFF"}, {"lightgoldenrodyellow", "#FAFAD2"}, {"lightgray", "#D3D3D3"},
      {"lightgreen", "#90EE90"}, {"lightgrey", "#D3D3D3"}, {"lightpink", "#FFB6C1"},
      {"lightsalmon", "#FFA07A"}, {"lightseagreen", "#20B2AA"}, {"lightskyblue", "#87CEFA"},
      {"lightslategray", "#778899"}, {"lightslategrey", "#778899"}, {"lightsteelblue", "#B0C4DE"},
      {"lightyellow", "#FFFFE0"}, {"lime", "#00FF00"}, {"limegreen", "#32CD32"},
      {"linen", "#FAF0E6"}, {"magenta", "#FF00FF"}, {"maroon", "#800000"},
      {"mediumaquamarine", "#66CDAA"}, {"mediumblue", "#0000CD"}, {"mediumorchid", "#BA55D3"},
      {"mediumpurple", "#9370D8"}, {"mediumseagreen", "#3CB371"}, {"mediumslateblue", "#7B68EE"},
      {"mediumspringgreen", "#00FA9A"}, {"mediumturquoise", "#48D1CC"}, {"mediumvioletred", "#C71585"},
      {"midnightblue", "#191970"}, {"mintcream", "#F5FFFA"}, {"mistyrose", "#FFE4E1"},
      {"moccasin", "#FFE4B5"}, {"navajowhite", "#FFDEAD"}, {"navy", "#000080"},
      {"oldlace", "#FDF5E6"}, {"olive", "#808000"}, {"olivedrab", "#6B8E23"},
      {"orange", "#FFA500"}, {"orangered", "#FF4500"}, {"orchid", "#DA70D6"},
      {"palegoldenrod", "#EEE8AA"}, {"palegreen", "#98FB98"}, {"paleturquoise", "#AFEEEE"},
      {"palevioletred", "#D87093"}, {"papayawhip", "#FFEFD5"}, {"peachpuff", "#FFDAB9"},
      {"peru", "#CD853F"}, {"pink", "#FFC0CB"}, {"plum", "#DDA0DD"},
      {"powderblue", "#B0E0E6"}, {"purple", "#800080"}, {"red", "#FF0000"},
      {"rosybrown", "#BC8F8F"}, {"royalblue", "#4169E1"}, {"saddlebrown", "#8B4513"},
      {"salmon", "#FA8072"}, {"sandybrown", "#F4A460"}, {"seagreen", "#2E8B57"},
      {"seashell", "#FFF5EE"}, {"sienna", "#A0522D"}, {"silver", "#C0C0C0"},
      {"skyblue", "#87CEEB"}, {"slateblue", "#6A5ACD"}, {"slategray", "#708090"},
      {"slategrey", "#708090"}, {"snow", "#FFFAFA"}, {"springgreen", "#00FF7F"},
      {"steelblue", "#4682B4"}, {"tan", "#D2B48C"}, {"teal", "#008080"},
      {"thistle", "#D8BFD8"}, {"tomato", "#FF6347"}, {"turquoise", "#40E0D0"},
      {"violet", "#EE82EE"}, {"wheat", "#F5DEB3"}, {"white", "#FFFFFF"},
      {"whitesmoke", "#F5F5F5"}, {"yellow", "#FFFF00"}, {"yellowgreen", "#9ACD32"},
  };
  return table;
}

// "#" forms: fewer than six digits are expanded from the first three, each doubled.
std::string expandHash(std::string_view digits) {
  // Longer texts pass whole, so eight digits stay eight. "0af" becomes "00aaff", and so does
  // "0afc", whose fourth digit is dropped; a single digit gives just two.
  if (digits.size() >= 6) return std::string(digits);
  std::string out;
  for (size_t i = 0; i < 3 && i < digits.size(); ++i) {
    out += digits[i];
    out += digits[i];
  }
  return out;
}

// Reads digits of either case, most significant first. One character that is not a hexadecimal
// digit makes the whole result 0 instead of a partial number.
std::uint32_t readHex(std::string_view digits) {
  if (digits.empty()) return 0;
  std::uint32_t v = 0;  // wraps modulo 2^32 for more than eight digits
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return 0;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  return v;
}

// The text must hold at least its "#", since substr(1) throws on an empty view. A lone "#" leaves
// no digits and reads as 0.
std::uint32_t fromHash(std::string_view text) { return readHex(expandHash(text.substr(1))); }

std::string hexDigits(std::uint32_t colour) {
  char buf[16];
  // Six is a minimum width, not a limit: 255 gives "0000ff", while a number above 0xFFFFFF prints
  // up to eight digits, which the buffer holds with room to spare.
  std::snprintf(buf, sizeof buf, "%06x", colour);
  return buf;
}

}  // namespace

std::uint32_t SVGColor::parseToInt(std::optional<std::string_view> text) {
  if (!text) return 0;
  std::string t = StringUtil::trim(*text, ' ');
  // This comparison is case-sensitive, but "None" still ends as 0 because the keyword table has no
  // such entry.
  if (t.empty() || t == "none") return 0;
  if (t[0] == '#') return fromHash(t);
  // The word before the parenthesis is not checked; three numbers inside are enough.
  if (size_t open = t.find('('); open != std::string::npos) {
    // Trimming at the right end cannot remove the "(", so the position found before it is still
    // valid.
    std::string inner = StringUtil::rtrim(t, ')').substr(open + 1);
    if (size_t second = inner.find('('); second != std::string::npos) inner = inner.substr(0, second);
    std::vector<double> n = SVGParser::parseArgsData(inner);
    if (n.size() < 3) return 0;
    // Components are not clamped: 255, 128, 0 gives 16744448, and 0, 256, 0 carries into the next
    // component and gives 65536, the same as 1, 0, 0. Numbers after the third are ignored.
    double sum = n[0] * 65536 + n[1] * 256 + n[2];
    if (!std::isfinite(sum)) return 0;
    // Converting a double outside the target range to an unsigned integer is undefined, so the sum
    // is first wrapped modulo 2^32. For 0, 0, -1 the remainder is -1, and adding 2^32 makes it
    // 4294967295.
    double whole = std::fmod(std::trunc(sum), 4294967296.0);
    if (whole < 0) whole += 4294967296.0;
    return static_cast<std::uint32_t>(whole);
  }
  auto it = keywords().find(StringUtil::toLower(t));
  if (it == keywords().end()) return 0;
  return fromHash(it->second);
}

// Unlike parseToInt, this does not trim the name first, and it returns the table's text without
// converting it.
std::optional<std::string> SVGColor::getColorByName(std::string_view name) {
  auto it = keywords().find(StringUtil::toLower(name));
  if (it == keywords().end()) return std::nullopt;
  return it->second;
}

std::string SVGColor::lumexToSVG(std::uint32_t colour) { return "#" + hexDigits(colour); }
std::string SVGColor::lumexToUint(std::uint32_t colour) { return "0x" + hexDigits(colour); }

// The digits are neither checked nor changed in case: "#0AF" gives "0x00AAFF", and "#" alone gives
// "0x". A blank before the "#" yields nothing, as the first character must match.
std::optional<std::string> SVGColor::parseToString(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  return "0x" + expandHash(text.substr(1));
}

}  // namespace svg
