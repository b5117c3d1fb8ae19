#pragma once

// Which views of the page the canvas's paints may leave out. The scene keeps no spatial index
// (every drag moves objects and handles at each touch move), so a paint visits every view of
// the page even when it draws a few hundred of many thousands, and each visit touches memory
// of its own. The canvas keeps instead a grid of the views' areas, told of every change by the
// views themselves, and before a paint makes the views that lie wholly outside the viewport
// fully transparent (which the paint walk skips at once) and the ones near it opaque again.
// The work per paint grows with what is near the viewport and with what changed, not with the
// page. Nothing else in the program sets a view's opacity, and touches land only inside the
// viewport, so hit tests and a view's own state are unaffected.

#include "view/Leftovers.h"

#include <QRectF>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QGraphicsItem;

namespace view {

class ViewCulling {
 public:
  // A view moved, changed its reach, or entered or left the page; `gone` while it is destroyed.
  void changed(QGraphicsItem* view, bool gone);
  // Reads the changed views of `page` again and leaves out those outside `keep` (page units).
  void apply(QGraphicsItem* page, const QRectF& keep);
  // Every view left out comes back (a render of the whole page); the next apply leaves them out again.
  void revealAll();
  // Forgets every view (the page goes); their opacity is left as it is.
  void clear();
  // Forgets every view as clear() does and hands over what it held, to be freed later.
  std::unique_ptr<Leftovers> takeContents();
  bool isLeftOut(const QGraphicsItem* view) const;

 private:
  struct Entry {
    QRectF rect;
    bool leftOut = false;
    bool bounded = true;
    std::vector<long long> cells;
  };
  void place(QGraphicsItem* view, const QRectF& rect);
  void forget(QGraphicsItem* view);
  void unlink(QGraphicsItem* view, Entry& e);
  static long long cellKey(int cx, int cy) { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned int>(cy); }

  std::unordered_map<QGraphicsItem*, Entry> entries_;
  std::unordered_map<long long, std::vector<QGraphicsItem*>> cells_;
  std::unordered_set<QGraphicsItem*> shown_;
  std::unordered_set<QGraphicsItem*> unbounded_;
  std::unordered_set<QGraphicsItem*> dirty_;
};

}  // namespace view
