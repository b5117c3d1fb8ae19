#include "svg/SVGUtil.h"

#include "svg/StringUtil.h"

#include <unordered_set>

namespace svg {

const std::vector<std::string>& SVGUtil::presentationAttributes() {
  static const std::vector<std::string> names = {
      "display",      "visibility",      "fill",           "fill-opacity",    "fill-rule",
      "stroke",       "stroke-dasharray", "stroke-opacity", "stroke-width",    "stroke-linecap",
      "stroke-linejoin", "font-size",    "font-family",    "font-style",      "font-weight",
      "text-decoration", "text-anchor",  "dominant-baseline"};
  return names;
}

StyleMap SVGUtil::styleToObject(std::string_view text) {
  StyleMap out;
  std::string t = StringUtil::rtrim(StringUtil::trim(text, ' '), ';');
  for (const std::string& piece : StringUtil::split(t, ';')) {
    std::vector<std::string> parts = StringUtil::split(piece, ':');
    if (parts.size() != 2) continue;
    out[StringUtil::trim(parts[0])] = StringUtil::trim(parts[1]);
  }
  return out;
}

StyleMap SVGUtil::mergeObjectStyles(const StyleMap& first, const StyleMap& second) {
  StyleMap out = first;
  for (const auto& [k, v] : second) out[k] = v;
  return out;
}

StyleMap SVGUtil::presentationStyleToObject(const pugi::xml_node& element) {
  // One pass over the element's attributes: page elements carry many that are no style.
  static const std::unordered_set<std::string_view> names(presentationAttributes().begin(),
                                                          presentationAttributes().end());
  StyleMap out;
  for (pugi::xml_attribute a : element.attributes()) {
    std::string_view name = a.name();
    if (names.count(name) && !out.count(std::string(name))) out.emplace(name, a.value());
  }
  return out;
}

std::string SVGUtil::ObjectToStyle(const StyleMap& map) {
  std::string out;
  for (const auto& [k, v] : map) out += k + ":" + v + ";";
  return out;
}

}  // namespace svg
