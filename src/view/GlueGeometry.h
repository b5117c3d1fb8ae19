#pragma once

// Arithmetic of glue points and boxes shared by the canvas, its drag engine and the edit
// operations. Nothing here touches a view.

#include <QRectF>

#include <string>
#include <vector>

namespace view::glue {

struct IndexedPoint {
  double x = 0, y = 0;
  int index = 0;  // position among the blank-separated items
};

// Items "x,y" only, each with its item position (items without a comma are counted and skipped).
std::vector<IndexedPoint> pairedPoints(const std::string& text);

// The glue points rescaled from a drawing of w0 x h0 to w x h: values above 0 are scaled
// (quotient first), zero and negative values stay. An item without a comma is an x whose y
// is the next item. A zero source size leaves the coordinate unscaled.
std::string rescaleText(const std::string& text, double w0, double h0, double w, double h);

// The same on a flat list x0, y0, x1, y1 ...
std::vector<double> rescaleFlat(const std::vector<double>& points, double w0, double h0, double w, double h);

// The side name of glue point (gx, gy) among a shape's glue points (flat list).
std::string gluePosition(const std::vector<double>& points, double gx, double gy);

// The indices of the leftmost, topmost, rightmost and bottommost "x,y" items; -1 when none.
struct SideIndices {
  int left = -1, top = -1, right = -1, bottom = -1;
};
SideIndices sideIndices(const std::string& text, double width, double height);
// The index for a stored side ("left", "right", "topcenter", "bottomcenter"); -1 for others.
int indexForSide(const SideIndices& s, const std::string& side);

// Box of a page element: the drawn box (actualX ...) where present, else x, y, width, height;
// negative sizes move the edge. Attributes read as numbers; NaN reads as 0.
QRectF elementBox(double x, double y, double w, double h);
// Union that skips boxes of zero width or height.
void unite(QRectF& acc, bool& any, const QRectF& box);

double num(const std::string& text);  // number text, NaN and empty as 0

}  // namespace view::glue
