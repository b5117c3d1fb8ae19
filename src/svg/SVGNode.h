#pragma once

// The object tree that the SVG reader builds from one element and the element renderer
// draws. A node carries the fields of its kind; optional fields are missing when the
// element did not have the attribute. Geometric values stay the attribute's text, units
// included; the renderer converts them.

#include "platform/Matrix.h"
#include "svg/PathCommand.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace svg {

using StyleMap = std::map<std::string, std::string>;

struct ViewBox {
  double x = 0, y = 0, width = 500, height = 500;
};

struct GradientRecord {
  std::string type;  // "linear" or "radial"
  // Coordinates: x1, y1, x2, y2 (linear) or cx, cy, r, fx, fy (radial), as texts.
  std::map<std::string, std::string> coords;
  std::string spreadMethod = "pad";
  std::vector<std::uint32_t> colors;
  std::vector<double> alphas;
  std::vector<double> ratios;
  std::string coord(const std::string& name) const {
    auto it = coords.find(name);
    return it == coords.end() ? std::string() : it->second;
  }
};

struct SVGNode;
using SVGNodePtr = std::shared_ptr<SVGNode>;

struct SVGNode {
  std::string type;  // the element's local name; "#text" for a piece of character data in a text
  std::string id;
  StyleMap style;
  std::optional<std::string> cls;
  std::optional<platform::Matrix> transform;
  SVGNode* parent = nullptr;  // the containing svg, g, symbol or text; none on the root

  // Character data of a "#text" piece.
  std::string text;

  // svg
  std::optional<ViewBox> viewBox;
  std::map<std::string, StyleMap> styles;
  // svg, g, symbol, text (and tspan for uniformity: always empty there)
  std::vector<SVGNodePtr> children;

  // rect: width, height, rx, ry; line: x1, y1, x2, y2; circle: cx, cy, r;
  // ellipse: cx, cy, rx, ry; text: x, y. A missing attribute is missing here.
  std::map<std::string, std::string> attrs;
  bool isRound = false;           // rect
  std::vector<PathCommand> d;     // path
  std::vector<double> points;     // polygon, polyline

  // The root only: the definitions (id to node), the id pieces of the last filter among
  // them, and the gradients by id.
  std::map<std::string, SVGNodePtr> defs;
  std::optional<std::vector<std::string>> gradColor;
  std::map<std::string, GradientRecord> gradients;

  // The computed style, written by the renderer.
  StyleMap styleenv;

  bool has(const std::string& name) const { return attrs.count(name) != 0; }
  std::string attr(const std::string& name) const {
    auto it = attrs.find(name);
    return it == attrs.end() ? std::string() : it->second;
  }
  // A deep copy; parents inside the copy point into the copy, the copy's own parent is none.
  SVGNodePtr clone() const;
  // The number of nodes in this subtree (the node included).
  std::size_t count() const;
};

}  // namespace svg
