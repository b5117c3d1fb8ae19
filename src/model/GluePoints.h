#pragma once

// The one reading of a shape's "gluepoints" text. The document check counts the points
// that the shape view, the canvas's glue look-ups and the selection frame then make, so
// whatever passes the check costs no more than the check allowed.
//
// The text is split at single blanks into items; empty items (double blanks) carry
// nothing. An item holding a comma is one point: x before the first comma, y after it. An
// item without a comma is an x whose y is the next item, when that one holds no comma
// either; otherwise it carries nothing.

#include <cstddef>
#include <string_view>
#include <vector>

namespace model {

struct GluePoint {
  double x = 0, y = 0;  // as read: a piece that is no number gives NaN
  int item = 0;         // position of the point's (first) item among the blank-separated items
};

// Calls visit(xText, yText, item) for each point, in order, without reading the numbers.
template <class Visit>
void forEachGluePoint(std::string_view text, Visit&& visit) {
  std::string_view pendingX;  // an item without a comma, waiting for its y
  int pendingItem = -1;
  int item = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t blank = text.find(' ', from);
    if (blank == std::string_view::npos) blank = text.size();
    std::string_view piece = text.substr(from, blank - from);
    if (!piece.empty()) {
      std::size_t comma = piece.find(',');
      if (comma != std::string_view::npos) {
        pendingItem = -1;
        visit(piece.substr(0, comma), piece.substr(comma + 1), item);
      } else if (pendingItem >= 0) {
        visit(pendingX, piece, pendingItem);
        pendingItem = -1;
      } else {
        pendingX = piece;
        pendingItem = item;
      }
    }
    ++item;
    from = blank + 1;
  }
}

std::vector<GluePoint> readGluePoints(std::string_view text);

// The number of points readGluePoints gives, counted without reading them.
std::size_t countGluePoints(std::string_view text);

}  // namespace model
