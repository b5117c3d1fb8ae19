#pragma once

// Which parts of the page the canvas's paints may leave out. The scene keeps no spatial
// index (every drag moves objects and handles at each touch move), so Qt's paint walk, its
// hit tests and its pass over changed items (after every pan or zoom, all of the page) enter
// every item they are not told to skip. The page's views hang in stacking-order runs
// (PageContainer); before a paint, the runs whose views all lie outside the viewport are
// made fully transparent, which those walks skip at once (a run has a single child, so Qt's
// look for children that ignore their parent's opacity costs one read), and the runs near it
// are made opaque again.
//
// A view that moves, changes its reach, comes or goes marks its run (the views themselves
// report every such change through their change notice, DrawSVG::changeObserver); only a marked run reads its views'
// areas again. The work per paint is a look at each run's cached area (a few hundred on the
// largest pages) and the marked runs, not a visit to every view. Views keep their own
// opacity and every other state: touches land only inside the viewport, whose runs are
// never left out, and a render of the whole page brings every run back first.

#include <QRectF>

class QGraphicsItem;

namespace view {

class PageContainer;

class ViewCulling {
 public:
  // A view moved, changed its reach, or entered or left the page; `gone` while it is destroyed.
  static void changed(QGraphicsItem* view, bool gone);
  // Leaves out the runs of `page` whose area misses `keep` (page units) and brings back the others.
  static void apply(PageContainer* page, const QRectF& keep);
  // Every run left out comes back (a render of the whole page); the next apply leaves them out again.
  static void revealAll(PageContainer* page);
  // Whether the paints leave this view of `page` out.
  static bool isLeftOut(const QGraphicsItem* view);
  // Views of `page` waiting for their first paint whose waiting box meets `area` (page units)
  // draw now.
  static void drawPendingViews(PageContainer* page, const QRectF& area);
};

}  // namespace view
