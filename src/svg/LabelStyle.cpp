/*
 * Turns label style strings into Qt values, reading each string through the caller's lookup and
 * keeping no state, so equal strings and an equal base font give equal results.
 */
#include "svg/LabelStyle.h"

#include "platform/NumberText.h"
#include "platform/Text.h"

#include <cmath>
#include <cstdint>

namespace svg::label_style {

QFont font(const QFont& base, const Lookup& style) {
  QFont f = base;
  std::string family = style("fontFamily");
  f.setFamily(platform::toQString(family.empty() ? "Helvetica" : family));
  f.setBold(style("fontWeight") == "bold");
  f.setItalic(style("fontStyle") == "italic");
  f.setUnderline(style("textDecoration") == "underline");
  double size = platform::parseNumber(style("fontSize"));
  // The range test also keeps NaN and values too large for an int away from lround; 12.5 becomes
  // 13 pixels.
  if (std::isfinite(size) && size > 0 && size < 1000) f.setPixelSize(static_cast<int>(std::lround(size)));
  return f;
}

QColor colour(const Lookup& style) {
  double n = platform::parseNumber(style("color"));
  // The remainder fits 24 bits, so the cast cannot overflow: 16777217 becomes 1.
  std::uint32_t rgb = std::isfinite(n) && n >= 0 ? static_cast<std::uint32_t>(std::fmod(n, 16777216.0)) : 0;
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Qt::Alignment alignment(const Lookup& style) {
  std::string align = style("textAlign");
  return align == "left" ? Qt::AlignLeft : align == "right" ? Qt::AlignRight : Qt::AlignHCenter;
}

}  // namespace svg::label_style
