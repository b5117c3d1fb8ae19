#pragma once

// Rewrites the geometry of an SVG element tree in place from one size to another: every
// coordinate and length along x is divided by the old width and multiplied by the new
// one, along y likewise with the heights. Numbers are written in their shortest plain
// decimal text. The root's own attributes (x, y, width, height, gluepoints) are not
// touched; callers set the new size and rescale the glue points themselves.
//
// An axis whose old or new size is 0 or no number is left at its present scale: scaling
// from or to it would turn every coordinate into NaN, Infinity or 0 and lose the drawing
// for good.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace svg {

class SVGEdit {
 public:
  double oldWidth = 0;
  double oldHeight = 0;
  double newWidth = 0;
  double newHeight = 0;

  void visitChange(pugi::xml_node element);
  // Rewrites one piece of a group's transform list (a whole translate; others unchanged).
  std::string parseTransform(std::string_view text) const;

  // The list and path rewrites on their own.
  std::string changePoints(std::string_view text) const;
  std::string changePathData(std::string_view text) const;
  std::string changeTransformList(std::string_view text) const;

  double scaleX(double v) const;
  double scaleY(double v) const;

 private:
  std::string scaledX(std::string_view text) const;
  std::string scaledY(std::string_view text) const;
  void scaleAttr(pugi::xml_node el, const char* name, bool xAxis) const;
};

}  // namespace svg
