#pragma once

// The element renderer: draws an object tree of the SVG reader (an element's inner drawing)
// into display nodes. Like the connector router it is a pure function: of the tree, of what
// the element lends it (its box and whether paths are filled) and of the drawing target. It
// keeps nothing; every node it makes hangs below the target, and the label, which it does not
// draw, is placed by the caller where a text element stands.

#include "svg/DisplayNode.h"
#include "svg/SVGNode.h"

#include <functional>
#include <limits>
#include <string>

namespace svg {

// What the element lends the drawing of its tree.
struct ElementFill {
  // The element's width and height attributes: a linear gradient spans that box, top to bottom.
  double width = 0;
  double height = 0;
  // Whether a path is filled (a connector's route is only stroked).
  bool fillPaths = true;
};

// The font size and the view box the tree last set, which relative lengths ("em", "%") are
// measured by. They carry from node to node, and a view hands them from one drawing to the next.
struct RenderUnits {
  double fontSize = std::numeric_limits<double>::quiet_NaN();
  ViewBox viewBox;
};

// Called for each piece of text of a text element: the label goes below `target`.
using LabelPlacer = std::function<void(DisplayNode* target)>;

// Draws `node` and its subtree into `target` and returns the target (none for a kind it does
// not handle, or no target). `root` is the root of the same tree (its style sheet, gradients and
// filter colour), none for a tree without one. Writes each node's inherited styles into it.
DisplayNode* renderElement(SVGNode& node, const SVGNode* root, const ElementFill& fill, DisplayNode* target,
                           RenderUnits& units, const LabelPlacer& placeLabel);

// A length text in user units; axis "width", "height" or anything else for the diagonal.
double userUnit(const std::string& text, const std::string& axis, const RenderUnits& units);

}  // namespace svg
