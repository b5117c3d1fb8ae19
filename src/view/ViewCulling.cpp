#include "view/ViewCulling.h"

#include <QGraphicsItem>

#include <algorithm>
#include <cmath>

namespace view {

namespace {
constexpr double kCell = 256;  // page units
// Areas beyond this are no real drawing: such a view is never left out.
constexpr double kFar = 1e7;
}  // namespace

void ViewCulling::changed(QGraphicsItem* view, bool gone) {
  if (gone) {
    dirty_.erase(view);
    forget(view);
    return;
  }
  dirty_.insert(view);
}

void ViewCulling::unlink(QGraphicsItem* view, Entry& e) {
  for (long long key : e.cells) {
    auto it = cells_.find(key);
    if (it == cells_.end()) continue;
    auto& list = it->second;
    auto at = std::find(list.begin(), list.end(), view);
    if (at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
    if (list.empty()) cells_.erase(it);
  }
  e.cells.clear();
}

void ViewCulling::forget(QGraphicsItem* view) {
  auto it = entries_.find(view);
  if (it == entries_.end()) return;
  unlink(view, it->second);
  entries_.erase(it);
  shown_.erase(view);
  unbounded_.erase(view);
}

void ViewCulling::place(QGraphicsItem* view, const QRectF& rect) {
  auto [it, added] = entries_.try_emplace(view);
  Entry& e = it->second;
  unlink(view, e);
  e.rect = rect;
  e.bounded = std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.right()) &&
              std::isfinite(rect.bottom()) && std::fabs(rect.left()) < kFar && std::fabs(rect.top()) < kFar &&
              std::fabs(rect.right()) < kFar && std::fabs(rect.bottom()) < kFar;
  if (!e.bounded) {
    unbounded_.insert(view);
  } else {
    unbounded_.erase(view);
    const int x0 = static_cast<int>(std::floor(rect.left() / kCell)), x1 = static_cast<int>(std::floor(rect.right() / kCell));
    const int y0 = static_cast<int>(std::floor(rect.top() / kCell)), y1 = static_cast<int>(std::floor(rect.bottom() / kCell));
    for (int cx = x0; cx <= x1; ++cx)
      for (int cy = y0; cy <= y1; ++cy) {
        long long key = cellKey(cx, cy);
        e.cells.push_back(key);
        cells_[key].push_back(view);
      }
  }
  // A view not left out is shown until the next apply says otherwise.
  if (!e.leftOut) shown_.insert(view);
}

void ViewCulling::apply(QGraphicsItem* page, const QRectF& keep) {
  // Taken first: reading a view's area may tell of further changes.
  std::unordered_set<QGraphicsItem*> changedViews;
  changedViews.swap(dirty_);
  for (QGraphicsItem* view : changedViews) {
    if (view->parentItem() == page) {
      // A little wider than the drawing, so that nothing reaching just inside is left out.
      place(view, view->mapRectToParent(view->boundingRect()).adjusted(-1, -1, 1, 1));
      continue;
    }
    // Off the page: whatever it is now, it is no longer ours to leave out.
    auto it = entries_.find(view);
    if (it != entries_.end() && it->second.leftOut) view->setOpacity(1);
    forget(view);
  }

  std::unordered_set<QGraphicsItem*> near;
  near.reserve(shown_.size() + unbounded_.size());
  for (QGraphicsItem* view : unbounded_) near.insert(view);
  if (keep.isValid() && std::fabs(keep.left()) < kFar && std::fabs(keep.right()) < kFar &&
      std::fabs(keep.top()) < kFar && std::fabs(keep.bottom()) < kFar) {
    const int x0 = static_cast<int>(std::floor(keep.left() / kCell)), x1 = static_cast<int>(std::floor(keep.right() / kCell));
    const int y0 = static_cast<int>(std::floor(keep.top() / kCell)), y1 = static_cast<int>(std::floor(keep.bottom() / kCell));
    for (int cx = x0; cx <= x1; ++cx)
      for (int cy = y0; cy <= y1; ++cy) {
        auto it = cells_.find(cellKey(cx, cy));
        if (it == cells_.end()) continue;
        for (QGraphicsItem* view : it->second)
          if (!near.count(view) && entries_.at(view).rect.intersects(keep)) near.insert(view);
      }
  } else {
    // No usable viewport: leave nothing out.
    for (auto& [view, e] : entries_) near.insert(view);
  }
  for (QGraphicsItem* view : shown_) {
    if (near.count(view)) continue;
    Entry& e = entries_.at(view);
    if (!e.leftOut) {
      view->setOpacity(0);
      e.leftOut = true;
    }
  }
  for (QGraphicsItem* view : near) {
    Entry& e = entries_.at(view);
    if (e.leftOut) {
      view->setOpacity(1);
      e.leftOut = false;
    }
  }
  shown_.swap(near);
}

void ViewCulling::revealAll() {
  for (auto& [view, e] : entries_) {
    if (e.leftOut) {
      view->setOpacity(1);
      e.leftOut = false;
    }
    shown_.insert(view);
  }
}

void ViewCulling::clear() {
  entries_.clear();
  cells_.clear();
  shown_.clear();
  unbounded_.clear();
  dirty_.clear();
}

std::unique_ptr<Leftovers> ViewCulling::takeContents() {
  struct Held : Leftovers {
    std::unordered_map<QGraphicsItem*, Entry> entries;
    std::unordered_map<long long, std::vector<QGraphicsItem*>> cells;
    std::unordered_set<QGraphicsItem*> shown, unbounded, dirty;
    bool freeSome(size_t count) override { return releaseInTurn(count, entries, cells, shown, unbounded, dirty); }
  };
  auto held = std::make_unique<Held>();
  held->entries.swap(entries_);
  held->cells.swap(cells_);
  held->shown.swap(shown_);
  held->unbounded.swap(unbounded_);
  held->dirty.swap(dirty_);
  return held;
}

bool ViewCulling::isLeftOut(const QGraphicsItem* view) const {
  auto it = entries_.find(const_cast<QGraphicsItem*>(view));
  return it != entries_.end() && it->second.leftOut;
}

}  // namespace view
