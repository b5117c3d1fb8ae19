#pragma once

// The boxes of a page's shapes in a grid of square cells, so that a glue hit test looks only
// at the shapes near the finger instead of reading every view's box from the page tree.
//
// The canvas fills it from the page tree on the first glue hit test of a touch and drops it
// at the next press and whenever views come or go, so it never outlives the boxes it holds.

#include "view/services/EditorServices.h"

#include <unordered_map>
#include <vector>

namespace view {

class ShapeBoxIndex {
 public:
  struct Entry {
    ElementView* view = nullptr;
    double x = 0, y = 0, w = 0, h = 0;
    int order = 0;  // place among the page's views, bottom first
  };

  // Cells hold each box widened by this much, the largest slack a query may ask for.
  static constexpr double kMaxSlack = 18;
  static constexpr double kCell = 256;

  bool valid() const { return valid_; }
  void clear();
  // Starts a fresh index; add() the boxes in page order, then the index is valid.
  void reset();
  void add(ElementView* view, double x, double y, double w, double h);

  // The entries whose box widened by `slack` may hold (px, py), in page order. A slack above
  // kMaxSlack gives every entry.
  std::vector<const Entry*> near(double px, double py, double slack) const;

 private:
  static long long cellKey(long long cx, long long cy) {
    return static_cast<long long>((static_cast<unsigned long long>(cx) << 32) ^ (static_cast<unsigned long long>(cy) & 0xffffffffULL));
  }
  static long long cellOf(double v);

  bool valid_ = false;
  std::vector<Entry> entries_;
  std::unordered_map<long long, std::vector<int>> cells_;
  std::vector<int> odd_;  // boxes too large or not finite: in every answer
};

}  // namespace view
