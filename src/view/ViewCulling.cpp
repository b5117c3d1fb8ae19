#include "view/ViewCulling.h"

#include "svg/DrawSVG.h"
#include "view/PageContainer.h"

#include <cmath>

namespace view {

namespace {
// A viewport beyond this is no real place: nothing is left out.
constexpr double kFar = 1e7;

bool usable(const QRectF& r) {
  return r.isValid() && std::fabs(r.left()) < kFar && std::fabs(r.right()) < kFar && std::fabs(r.top()) < kFar &&
         std::fabs(r.bottom()) < kFar;
}
}  // namespace

void ViewCulling::changed(QGraphicsItem* view, bool /*gone*/) {
  // A view being destroyed still hangs in its run here; Qt takes it out without telling the run.
  if (PageRun* run = PageContainer::runOf(view)) run->markChanged();
}

void ViewCulling::apply(PageContainer* page, const QRectF& keep) {
  if (!page) return;
  page->dropEmptyRuns();
  const PageContainer::RunAreas& areas = page->runAreas();
  const std::vector<PageRun*>& runs = page->runs();
  const bool all = !usable(keep);  // no usable viewport: leave nothing out
  for (size_t i = 0; i < runs.size(); ++i) {
    const bool out = !all && !areas.reach[i].intersects(keep);
    // The run itself is touched only when it changes.
    if (out != (areas.leftOut[i] != 0)) runs[i]->setLeftOut(out);
  }
}

void ViewCulling::revealAll(PageContainer* page) {
  if (!page) return;
  for (PageRun* run : page->runs()) run->setLeftOut(false);
}

bool ViewCulling::isLeftOut(const QGraphicsItem* view) {
  PageRun* run = PageContainer::runOf(view);
  return run && run->isLeftOut();
}

void ViewCulling::drawPendingViews(PageContainer* page, const QRectF& area) {
  if (!page) return;
  const PageContainer::RunAreas& areas = page->runAreas();
  const std::vector<PageRun*>& runs = page->runs();
  for (size_t i = 0; i < runs.size(); ++i) {
    if (!areas.pending[i].intersects(area)) continue;
    const QList<QGraphicsItem*> views = runs[i]->members();
    for (QGraphicsItem* item : views) {
      auto* v = qgraphicsitem_cast<svg::DrawSVG*>(item);
      if (!v || !v->isDrawPending() || !v->isVisible()) continue;
      if (v->mapRectToParent(v->boundingRect()).intersects(area)) v->ensureDrawn();
    }
  }
}

}  // namespace view
