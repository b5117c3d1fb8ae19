/*
 * Keeps shape boxes in a hash grid so that a point query reads a single cell. Placing a box widens
 * it by kMaxSlack and lists its key in each cell the widened box touches, while placed_ remembers
 * that range so that removal visits the same cells. Boxes with unusable numbers go to odd_
 * instead, which is added to each cell lookup. An answer holds candidates only and may include
 * boxes that miss the point.
 */
#include "view/ShapeBoxIndex.h"

#include <algorithm>
#include <cmath>

namespace view {

namespace {
// Coordinates beyond this are not put in cells (nor looked up in them).
constexpr double kFar = 1e12;

void eraseOne(std::vector<int>& list, int key) {
  auto it = std::find(list.begin(), list.end(), key);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}
}  // namespace

void ShapeBoxIndex::clear() {
  placed_.clear();
  count_ = 0;
  cells_.clear();
  odd_.clear();
}

// Rounds down rather than towards zero, so -10 falls in cell -1 and does not share cell 0 with
// +10.
long long ShapeBoxIndex::cellOf(double v) { return static_cast<long long>(std::floor(v / kCell)); }

bool ShapeBoxIndex::holds(int key) const {
  return key >= 0 && static_cast<size_t>(key) < placed_.size() && placed_[static_cast<size_t>(key)].in;
}

void ShapeBoxIndex::remove(int key) {
  if (!holds(key)) return;
  Placed& p = placed_[static_cast<size_t>(key)];
  if (p.odd) {
    eraseOne(odd_, key);
  } else {
    for (long long cx = p.cx0; cx <= p.cx1; ++cx)
      for (long long cy = p.cy0; cy <= p.cy1; ++cy) {
        auto it = cells_.find(cellKey(cx, cy));
        if (it == cells_.end()) continue;
        eraseOne(it->second, key);
        if (it->second.empty()) cells_.erase(it);
      }
  }
  p = Placed{};
  --count_;
}

void ShapeBoxIndex::place(int key, double x, double y, double w, double h) {
  if (key < 0) return;
  remove(key);
  if (placed_.size() <= static_cast<size_t>(key)) placed_.resize(static_cast<size_t>(key) + 1);
  Placed& p = placed_[static_cast<size_t>(key)];
  p.in = true;
  ++count_;
  // Boxes with odd numbers (not a number, or sizes beyond any page) go to every query.
  double left = std::min(x, x + w) - kMaxSlack, right = std::max(x, x + w) + kMaxSlack;
  double top = std::min(y, y + h) - kMaxSlack, bottom = std::max(y, y + h) + kMaxSlack;
  // A NaN fails these comparisons and so counts as odd. The span limit of 64 * 256 = 16384 units
  // bounds how many cells one box can fill.
  bool sane = std::fabs(left) < kFar && std::fabs(right) < kFar && std::fabs(top) < kFar &&
              std::fabs(bottom) < kFar && right - left < 64 * kCell && bottom - top < 64 * kCell;
  if (!sane) {
    p.odd = true;
    odd_.push_back(key);
    return;
  }
  p.cx0 = cellOf(left);
  p.cx1 = cellOf(right);
  p.cy0 = cellOf(top);
  p.cy1 = cellOf(bottom);
  for (long long cx = p.cx0; cx <= p.cx1; ++cx)
    for (long long cy = p.cy0; cy <= p.cy1; ++cy) cells_[cellKey(cx, cy)].push_back(key);
}

std::vector<int> ShapeBoxIndex::near(double px, double py, double slack) const {
  std::vector<int> out;
  // The negated comparisons also send a NaN point down this path.
  if (slack > kMaxSlack || !(std::fabs(px) < kFar) || !(std::fabs(py) < kFar)) {
    for (size_t i = 0; i < placed_.size(); ++i)
      if (placed_[i].in) out.push_back(static_cast<int>(i));
    return out;
  }
  out = odd_;
  if (auto it = cells_.find(cellKey(cellOf(px), cellOf(py))); it != cells_.end())
    out.insert(out.end(), it->second.begin(), it->second.end());
  // eraseOne moves the last key into the gap, so the lists are in no order until sorted here.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace view
