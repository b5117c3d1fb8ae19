#pragma once

// The values the panels show and hand on: one record per selected object (attribute name to
// the element's text, "" where the element lacks it), the value a panel shows for a list of
// such records, and the readings of colour and width texts.

#include "view/services/EditorServices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace properties {

using view::Attributes;
using ValueList = std::vector<Attributes>;

// The first record's value when every record holds the same text (or there is one record);
// otherwise `mixed`. An empty list gives `mixed` as well.
std::string displayedValue(const ValueList& records, const std::string& key, const std::string& mixed);

// A colour text ("0x" and hexadecimal digits, or decimal digits) as a 24-bit number cut to
// 32 bits; empty or unreadable text reads as 0.
std::uint32_t readColour(const std::string& text);
// An opacity text as a real; empty text reads as 0, a text that is no number as NaN.
double readReal(const std::string& text);

// A colour number as the panels hand it on: decimal digits.
std::string colourText(std::uint32_t colour);
// A text colour as labels keep it: "0x" and lower-case hexadecimal digits.
std::string hexColourText(std::uint32_t colour);
// A real as the documents write it.
std::string realText(double value);

// The record of one element with the given keys.
Attributes readRecord(const pugi::xml_node& element, const std::vector<std::string>& keys);

}  // namespace properties
