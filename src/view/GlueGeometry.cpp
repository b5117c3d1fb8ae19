/*
 * Reads glue points from their text, rescales them with a resized shape, and works out which side
 * of the shape a point belongs to. Text is first split into items, and an item's position in that
 * split is the index that a connector stores for its end, so the splitting must not drop or merge
 * items. The rest works on plain numbers and boxes. The functions share no state; each result
 * depends on the arguments alone.
 */
#include "view/GlueGeometry.h"

#include "model/constants/KVDiagramConstants.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace view::glue {

namespace {

// Two blanks in a row, or a blank at the end, give an empty item, which still counts as a
// position. Empty text gives no items.
std::vector<std::string> splitBlanks(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (text.empty()) items.clear();
  return items;
}

double scaled(double v, double from, double to) {
  // The conditions are written as negations so that NaN fails them too and the value comes back
  // unchanged.
  if (!(v > 0) || !(from != 0) || !std::isfinite(from)) return v;
  return to * (v / from);
}

}  // namespace

double num(const std::string& text) {
  double v = platform::parseNumber(text);
  // Infinity is turned into 0 as well.
  return std::isfinite(v) ? v : 0;
}

// Skipped items leave gaps in the indices: "0,10 7 20,5" yields points with index 0 and 2. An
// index must therefore be searched for, not used as a subscript of the result.
std::vector<IndexedPoint> pairedPoints(const std::string& text) {
  std::vector<IndexedPoint> out;
  auto items = splitBlanks(text);
  for (size_t i = 0; i < items.size(); ++i) {
    size_t comma = items[i].find(',');
    if (comma == std::string::npos) continue;
    out.push_back({num(items[i].substr(0, comma)), num(items[i].substr(comma + 1)), static_cast<int>(i)});
  }
  return out;
}

// Accepts both notations, even mixed, and writes "x,y" items throughout: "0 10 20,5" taken from 20
// x 10 to 40 x 10 becomes "0,10 40,5".
std::string rescaleText(const std::string& text, double w0, double h0, double w, double h) {
  auto items = splitBlanks(text);
  std::vector<std::string> out;
  for (size_t i = 0; i < items.size(); ++i) {
    double x, y;
    size_t comma = items[i].find(',');
    if (comma != std::string::npos) {
      x = num(items[i].substr(0, comma));
      y = num(items[i].substr(comma + 1));
    } else {
      if (items[i].empty()) continue;
      x = num(items[i]);
      // A last x without a partner gets y 0. The step below passes over the item just used as y.
      y = i + 1 < items.size() ? num(items[i + 1]) : 0;
      ++i;
    }
    out.push_back(platform::formatNumber(scaled(x, w0, w)) + "," + platform::formatNumber(scaled(y, h0, h)));
  }
  std::string joined;
  for (size_t i = 0; i < out.size(); ++i) joined += (i ? " " : "") + out[i];
  return joined;
}

std::vector<double> rescaleFlat(const std::vector<double>& points, double w0, double h0, double w, double h) {
  std::vector<double> out = points;
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    out[i] = scaled(out[i], w0, w);
    out[i + 1] = scaled(out[i + 1], h0, h);
  }
  return out;
}

// Left and right win over top and bottom, so a corner point counts as left or right; the vertical
// name matters only for points in between. The lower edges are compared exactly and the upper ones
// after rounding, so 99.7 matches a maximum of 100.2.
std::string gluePosition(const std::vector<double>& points, double gx, double gy) {
  using K = model::KVDiagramConstants;
  double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    minX = std::min(minX, points[i]);
    maxX = std::max(maxX, points[i]);
    minY = std::min(minY, points[i + 1]);
    maxY = std::max(maxY, points[i + 1]);
  }
  std::string vertical = gy == minY ? K::GLUE_POSITION_TOP
                         : platform::roundHalfUp(gy) == platform::roundHalfUp(maxY) ? K::GLUE_POSITION_BOTTOM
                                                                                      : K::GLUE_POSITION_MIDDLE;
  std::string horizontal = gx == minX ? "left"
                           : platform::roundHalfUp(gx) == platform::roundHalfUp(maxX) ? "right"
                                                                                        : K::GLUE_POSITION_CENTER;
  if (horizontal == "left") return K::GLUE_POSITION_LEFT;
  if (horizontal == "right") return K::GLUE_POSITION_RIGHT;
  return vertical + horizontal;
}

SideIndices sideIndices(const std::string& text, double width, double height) {
  SideIndices s;
  auto pts = pairedPoints(text);
  if (pts.empty()) return s;
  size_t l = 0, t = 0, r = 0, b = 0;
  // Item 0 is the starting candidate for each side. A later item lying exactly on an edge replaces
  // an earlier one there, while equal values off the edge keep the first: "0,0 50,0 0,50" has its
  // top at index 1 and its left at index 2.
  for (size_t i = 1; i < pts.size(); ++i) {
    if (pts[i].x == 0 || pts[i].x < pts[l].x) l = i;
    if (pts[i].y == 0 || pts[i].y < pts[t].y) t = i;
    if (pts[i].x == width || pts[i].x > pts[r].x) r = i;
    if (pts[i].y == height || pts[i].y > pts[b].y) b = i;
  }
  s.left = pts[l].index;
  s.top = pts[t].index;
  s.right = pts[r].index;
  s.bottom = pts[b].index;
  return s;
}

int indexForSide(const SideIndices& s, const std::string& side) {
  using K = model::KVDiagramConstants;
  if (side == K::GLUE_POSITION_LEFT) return s.left;
  if (side == K::GLUE_POSITION_RIGHT) return s.right;
  if (side == K::GLUE_POSITION_TOP_CENTER) return s.top;
  if (side == K::GLUE_POSITION_BOTTOM_CENTER) return s.bottom;
  return -1;
}

// With x 100 and width -30 the box starts at 70 and is 30 wide.
QRectF elementBox(double x, double y, double w, double h) {
  double left = w < 0 ? x + w : x;
  double top = h < 0 ? y + h : y;
  return QRectF(left, top, std::fabs(w), std::fabs(h));
}

void unite(QRectF& acc, bool& any, const QRectF& box) {
  // A flat box, such as that of a level connector, changes neither the union nor the flag.
  if (box.width() == 0 || box.height() == 0) return;
  // Until any is true the content of acc is not used, so the first box replaces it; callers start
  // with any false.
  if (!any) {
    acc = box;
    any = true;
  } else {
    acc = acc.united(box);
  }
}

}  // namespace view::glue
