#pragma once

// Style texts and style maps.

#include "svg/SVGNode.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace svg {

struct SVGUtil {
  // The presentation attributes that the reader takes into a node's style.
  static const std::vector<std::string>& presentationAttributes();
  // "name: value; ..." to a map; a piece with other than one ":" is dropped.
  static StyleMap styleToObject(std::string_view text);
  // The entries of the first, then those of the second, which win.
  static StyleMap mergeObjectStyles(const StyleMap& first, const StyleMap& second);
  static StyleMap presentationStyleToObject(const pugi::xml_node& element);
  static std::string ObjectToStyle(const StyleMap& map);
};

}  // namespace svg
