#include "view/ShapeBoxIndex.h"

#include <algorithm>
#include <cmath>

namespace view {

namespace {
// Coordinates beyond this are not put in cells (nor looked up in them).
constexpr double kFar = 1e12;
}  // namespace

void ShapeBoxIndex::clear() {
  valid_ = false;
  entries_.clear();
  cells_.clear();
  odd_.clear();
}

void ShapeBoxIndex::reset() {
  clear();
  valid_ = true;
}

long long ShapeBoxIndex::cellOf(double v) { return static_cast<long long>(std::floor(v / kCell)); }

void ShapeBoxIndex::add(ElementView* view, double x, double y, double w, double h) {
  int i = static_cast<int>(entries_.size());
  entries_.push_back({view, x, y, w, h, i});
  // Boxes with odd numbers (not a number, or sizes beyond any page) go to every query.
  double left = std::min(x, x + w) - kMaxSlack, right = std::max(x, x + w) + kMaxSlack;
  double top = std::min(y, y + h) - kMaxSlack, bottom = std::max(y, y + h) + kMaxSlack;
  bool sane = std::fabs(left) < kFar && std::fabs(right) < kFar && std::fabs(top) < kFar &&
              std::fabs(bottom) < kFar && right - left < 64 * kCell && bottom - top < 64 * kCell;
  if (!sane) {
    odd_.push_back(i);
    return;
  }
  for (long long cx = cellOf(left); cx <= cellOf(right); ++cx)
    for (long long cy = cellOf(top); cy <= cellOf(bottom); ++cy) cells_[cellKey(cx, cy)].push_back(i);
}

std::vector<const ShapeBoxIndex::Entry*> ShapeBoxIndex::near(double px, double py, double slack) const {
  std::vector<const Entry*> out;
  if (slack > kMaxSlack || !(std::fabs(px) < kFar) || !(std::fabs(py) < kFar)) {
    for (const Entry& e : entries_) out.push_back(&e);
    return out;
  }
  std::vector<int> hits = odd_;
  if (auto it = cells_.find(cellKey(cellOf(px), cellOf(py))); it != cells_.end())
    hits.insert(hits.end(), it->second.begin(), it->second.end());
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  for (int i : hits) out.push_back(&entries_[static_cast<size_t>(i)]);
  return out;
}

}  // namespace view
