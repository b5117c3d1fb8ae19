#include "view/PageContainer.h"

#include "svg/DrawSVG.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>

namespace view {

namespace {

// Areas beyond this are no real drawing.
constexpr double kFar = 1e7;

bool isBounded(const QRectF& r) {
  return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
         std::isfinite(r.bottom()) && std::fabs(r.left()) < kFar && std::fabs(r.top()) < kFar &&
         std::fabs(r.right()) < kFar && std::fabs(r.bottom()) < kFar;
}

}  // namespace

// ---- Page -------------------------------------------------------------------------------

PageContainer::PageContainer() {
  setObjectName("Page");
  setAcceptedMouseButtons(Qt::NoButton);
  setFlag(QGraphicsItem::ItemHasNoContents, true);
  setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
}

QVariant PageContainer::itemChange(GraphicsItemChange change, const QVariant& value) {
  switch (change) {
    case ItemPositionHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformHasChanged:
    case ItemRotationHasChanged:
    case ItemTransformOriginPointHasChanged:
      // Every view moved on the screen: the whole canvas is painted again. Asked for at
      // once, it spares Qt's pass over the changed items, which would otherwise report the
      // old and the new area of each item in sight one by one.
      if (QGraphicsScene* s = scene()) s->update();
      break;
    default: break;
  }
  return QGraphicsObject::itemChange(change, value);
}

PageContainer::~PageContainer() {
  // The runs go from the last, and each lets go of its views from the last: each item then
  // leaves the end of its parent's list of children, so letting go of a page of thousands
  // of views stays linear.
  std::vector<PageRun*> runs;
  runs.swap(runs_);
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) delete *it;
}

void PageContainer::addView(QGraphicsItem* view) {
  if (!view) return;
  if (planned_) {
    const size_t run = nextPlace_ / RUN_LENGTH;
    if (run < runs_.size()) {
      PageRunHolder* holder = runs_[run]->holder();
      // The first member placed after this one, before which it goes.
      QGraphicsItem* above = nullptr;
      for (QGraphicsItem* m : holder->childItems()) {
        auto it = placeOf_.find(m);
        if (it != placeOf_.end() && it->second > nextPlace_) {
          above = m;
          break;
        }
      }
      placeOf_[view] = nextPlace_;
      view->setParentItem(holder);
      if (above) view->stackBefore(above);
      return;
    }
  }
  if (runs_.empty() || runs_.back()->size() >= RUN_LENGTH) appendRun();
  view->setParentItem(runs_.back()->holder());
}

void PageContainer::planPlaces(size_t places) {
  planned_ = true;
  placeOf_.reserve(places);
  while (runs_.size() * RUN_LENGTH < places) appendRun();
}

void PageContainer::appendRun() {
  auto* run = new PageRun(this);
  run->index_ = static_cast<int>(runs_.size());
  runs_.push_back(run);
  areas_.reach.emplace_back();
  areas_.pending.emplace_back();
  areas_.leftOut.push_back(0);
}

void PageContainer::endPlan() {
  if (!planned_) return;
  planned_ = false;
  std::unordered_map<const QGraphicsItem*, size_t>().swap(placeOf_);
  // Runs whose elements made no view are let go of now.
  for (size_t i = 0; i + 1 < runs_.size() && !runEmptied_; ++i)
    if (runs_[i]->size() == 0) runEmptied_ = true;
  dropEmptyRuns();
}

bool PageContainer::holds(const QGraphicsItem* item) const {
  const QGraphicsItem* parent = item ? item->parentItem() : nullptr;
  return parent && parent->type() == PageRunHolder::Type && static_cast<const PageRunHolder*>(parent)->page() == this;
}

PageRun* PageContainer::runOf(const QGraphicsItem* view) {
  const QGraphicsItem* parent = view ? view->parentItem() : nullptr;
  if (!parent || parent->type() != PageRunHolder::Type) return nullptr;
  return static_cast<const PageRunHolder*>(parent)->run();
}

std::vector<QGraphicsItem*> PageContainer::views() const {
  std::vector<QGraphicsItem*> out;
  out.reserve(runs_.size() * RUN_LENGTH);
  // Qt's own order of each holder's children: the order in which they are stacked.
  for (const PageRun* run : runs_) {
    const QList<QGraphicsItem*> kids = run->members();
    out.insert(out.end(), kids.begin(), kids.end());
  }
  return out;
}

void PageContainer::dropEmptyRuns() {
  // Planned runs wait for their views: the page's plan holds their places.
  if (planned_ || !runEmptied_) return;
  runEmptied_ = false;
  if (runs_.size() < 2) return;
  runAreas();  // no run about to go stays on the list of changed runs
  PageRun* last = runs_.back();
  std::vector<PageRun*> kept, empty;
  RunAreas areas;
  for (size_t i = 0; i < runs_.size(); ++i) {
    PageRun* r = runs_[i];
    if (r != last && r->size() == 0) {
      empty.push_back(r);
      continue;
    }
    r->index_ = static_cast<int>(kept.size());
    kept.push_back(r);
    areas.reach.push_back(areas_.reach[i]);
    areas.pending.push_back(areas_.pending[i]);
    areas.leftOut.push_back(areas_.leftOut[i]);
  }
  runs_.swap(kept);
  std::swap(areas_, areas);
  for (PageRun* r : empty) delete r;
}

const PageContainer::RunAreas& PageContainer::runAreas() {
  for (PageRun* run : changedRuns_) {
    if (!run->areaStale_) continue;
    run->areaStale_ = false;
    const auto i = static_cast<size_t>(run->index_);
    run->readAreas(areas_.reach[i], areas_.pending[i]);
  }
  changedRuns_.clear();
  return areas_;
}

// ---- Structure ----------------------------------------------------------------------------

PageStructureItem::PageStructureItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
  setFlag(QGraphicsItem::ItemHasNoContents, true);
  setAcceptedMouseButtons(Qt::NoButton);
}

// ---- Run --------------------------------------------------------------------------------

PageRun::PageRun(PageContainer* page) : PageStructureItem(page), page_(page) {
  holder_ = new PageRunHolder(this, page);
}

PageRun::~PageRun() {
  // The holder goes first, while this run is whole: its views tell their run of leaving.
  delete holder_;
  holder_ = nullptr;
}

QList<QGraphicsItem*> PageRun::members() const { return holder_ ? holder_->childItems() : QList<QGraphicsItem*>(); }

int PageRun::size() const { return holder_ ? static_cast<int>(holder_->childItems().size()) : 0; }

void PageRun::markChanged() {
  if (areaStale_) return;
  areaStale_ = true;
  page_->changedRuns_.push_back(this);
}

void PageRun::readAreas(QRectF& reach, QRectF& pending) const {
  static const QRectF everywhere(-kFar, -kFar, 2 * kFar, 2 * kFar);
  reach = pending = QRectF();
  const QList<QGraphicsItem*> views = members();
  for (const QGraphicsItem* v : views) {
    // A little wider than the drawing, so that nothing reaching just inside is left out
    // (and a view of no width or height still has an area).
    QRectF own = v->mapRectToParent(v->boundingRect()).adjusted(-1, -1, 1, 1);
    if (!isBounded(own)) own = everywhere;
    reach |= own;
    // A waiting view's bounds are its waiting box, which holds all it will draw.
    if (auto* d = dynamic_cast<const svg::DrawSVG*>(v); d && d->isDrawPending()) pending |= own;
  }
}

bool PageRun::isLeftOut() const { return page_->areas_.leftOut[static_cast<size_t>(index_)] != 0; }

void PageRun::setLeftOut(bool out) {
  char& flag = page_->areas_.leftOut[static_cast<size_t>(index_)];
  if ((flag != 0) == out) return;
  flag = out ? 1 : 0;
  setOpacity(out ? 0 : 1);
}

// ---- Holder -----------------------------------------------------------------------------

PageRunHolder::PageRunHolder(PageRun* run, PageContainer* page) : PageStructureItem(run), run_(run), page_(page) {}

PageRunHolder::~PageRunHolder() {
  const QList<QGraphicsItem*> views = childItems();
  for (auto it = views.rbegin(); it != views.rend(); ++it) delete *it;
}

QVariant PageRunHolder::itemChange(GraphicsItemChange change, const QVariant& value) {
  switch (change) {
    case ItemChildAddedChange:
      run_->markChanged();
      break;
    case ItemChildRemovedChange:
      // Sent after the child left the list (but not for a child being destroyed, whose
      // view tells its run itself; see ViewCulling).
      run_->markChanged();
      if (childItems().isEmpty()) page_->runEmptied_ = true;
      break;
    default: break;
  }
  return QGraphicsItem::itemChange(change, value);
}

}  // namespace view
