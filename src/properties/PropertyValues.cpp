/*
 * Reads attribute texts off an element, reduces several records to one displayed text, and
 * converts between those texts and numbers. Records are compared as plain strings before any
 * conversion, so "1" and "1.0" count as different values.
 */
#include "properties/PropertyValues.h"

#include "platform/NumberText.h"

#include <cmath>

namespace properties {

std::string displayedValue(const ValueList& records, const std::string& key, const std::string& mixed) {
  if (records.empty()) return mixed;
  auto text = [&](const Attributes& r) {
    auto it = r.find(key);
    return it == r.end() ? std::string() : it->second;
  };
  const std::string first = text(records.front());
  for (size_t i = 1; i < records.size(); ++i)
    if (text(records[i]) != first) return mixed;
  return first;
}

std::uint32_t readColour(const std::string& text) {
  double n = platform::parseNumber(text);
  if (!std::isfinite(n)) return 0;
  // Cut to a 32-bit unsigned integer the way the runtime's uint conversion does.
  double t = std::trunc(n);
  // fmod keeps the sign of its first argument, so a negative remainder is shifted up: -1 becomes
  // 4294967295, while 4294967297 wraps to 1. The cast below then stays in range.
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<std::uint32_t>(m);
}

double readReal(const std::string& text) { return platform::parseNumber(text); }

std::string colourText(std::uint32_t colour) { return platform::formatNumber(colour); }

std::string hexColourText(std::uint32_t colour) { return "0x" + platform::toRadix(colour, 16); }

std::string realText(double value) { return platform::formatNumber(value); }

Attributes readRecord(const pugi::xml_node& element, const std::vector<std::string>& keys) {
  Attributes r;
  // A missing attribute is stored as "", so the record holds every requested key.
  for (const auto& k : keys) r[k] = element.attribute(k.c_str()).as_string();
  return r;
}

}  // namespace properties
