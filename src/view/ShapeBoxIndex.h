#pragma once

// The boxes of a page's shapes in a grid of square cells, so that a glue hit test looks only
// at the shapes near the finger instead of reading every view's box from the page tree.
//
// Each box is kept under a small whole-number key of its owner's choosing and is placed again
// or taken out whenever its shape moves, changes size or leaves, so the grid always holds the
// boxes as they are now.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace view {

class ShapeBoxIndex {
 public:
  // Cells hold each box widened by this much, the largest slack a query may ask for.
  static constexpr double kMaxSlack = 18;
  static constexpr double kCell = 256;

  void clear();
  // Puts the box of `key` in, replacing the box it had.
  void place(int key, double x, double y, double w, double h);
  void remove(int key);
  bool holds(int key) const;
  size_t size() const { return count_; }

  // The keys whose box widened by `slack` may hold (px, py), ascending, each once. A slack
  // above kMaxSlack or a point beyond any page gives every key.
  std::vector<int> near(double px, double py, double slack) const;

 private:
  struct Placed {
    bool in = false;
    bool odd = false;  // not a number, or larger than any page: in every answer
    long long cx0 = 0, cx1 = -1, cy0 = 0, cy1 = -1;
  };
  static long long cellKey(long long cx, long long cy) {
    return static_cast<long long>((static_cast<unsigned long long>(cx) << 32) ^ (static_cast<unsigned long long>(cy) & 0xffffffffULL));
  }
  static long long cellOf(double v);

  std::vector<Placed> placed_;  // by key
  size_t count_ = 0;
  std::unordered_map<long long, std::vector<int>> cells_;
  std::vector<int> odd_;
};

}  // namespace view
