#pragma once

// The page container: the canvas item that holds the views of the open page, 4095 x 4095
// page units, with no drawing of its own and no touches.
//
// Qt's paint walk, its hit tests and its pass over changed items visit every child of an
// item they enter, even to skip it, so a page whose thousands of views hang under it
// directly costs every paint and every pan a visit to each of them. The views hang instead
// in runs: a run holds sixteen views that follow one another in stacking order, and a
// new view always goes into the last run. The page's children are the runs, and a run left
// out of the paints (made fully transparent, see ViewCulling) costs those walks one visit
// whatever it holds: it has a single child, the holder of its views, so Qt's check of
// whether any child ignores its parent's opacity reads one item.
//
// Nothing else the program sees of a view changes: runs and holders sit at the page origin
// untransformed (a view's position, its mapping to the page and to the scene are as if it hung
// under the page), all with z value 0, so the views stack in the order they entered the
// page; they draw nothing, have no area and take no touches. Whether a view is on the page
// is holds(), the views bottom first are views().

#include <QGraphicsObject>
#include <QRectF>

#include <unordered_map>
#include <vector>

namespace view {

class PageRun;

class PageContainer : public QGraphicsObject {
  Q_OBJECT
 public:
  static constexpr double SIZE = 4095;
  // Views per run: few enough that a run near the viewport costs the walk little, many
  // enough that the page has few runs.
  static constexpr int RUN_LENGTH = 16;

  PageContainer();
  ~PageContainer() override;
  QRectF boundingRect() const override { return QRectF(0, 0, SIZE, SIZE); }
  QPainterPath shape() const override { return {}; }
  bool contains(const QPointF&) const override { return false; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

  // Puts a view that is on no page above every view of this one, or, while places are
  // planned, into the place given by placeNext().
  void addView(QGraphicsItem* view);
  // A page whose views are built out of stacking order: the runs for `places` views are made
  // at once, and each view goes into the run of its place, among the run's views in the
  // order of their places, so that once all are built the runs are those of a build in
  // order. placeNext() names the place of the next view added.
  void planPlaces(size_t places);
  void placeNext(size_t place) { nextPlace_ = place; }
  bool isPlanned() const { return planned_; }
  // Every planned view is built (or never will be): views added from now on go on top.
  void endPlan();
  // Whether the item is one of this page's views.
  bool holds(const QGraphicsItem* item) const;
  // The page's views, bottom first.
  std::vector<QGraphicsItem*> views() const;
  // The runs, bottom first.
  const std::vector<PageRun*>& runs() const { return runs_; }
  // The run holding this view of any page, or null.
  static PageRun* runOf(const QGraphicsItem* view);
  // Lets go of the runs whose views have all left, but the last (which takes the next view).
  void dropEmptyRuns();
  // What the paints need to know of each run, in the order of runs(), read again for the
  // runs whose views changed since the last call (kept apart from the runs themselves, so
  // that a look at every run reads one block of memory).
  struct RunAreas {
    // The area (in page units) that the run's views reach, a little wider. A run with a view
    // that reaches no real place (infinite or absurdly far) has an area that meets
    // everything; an empty run has a null area.
    std::vector<QRectF> reach;
    // The same for its views that wait for their first paint (their waiting boxes).
    std::vector<QRectF> pending;
    // Whether the paints leave the run out.
    std::vector<char> leftOut;
  };
  const RunAreas& runAreas();

 protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

 private:
  void appendRun();
  friend class PageRun;
  friend class PageRunHolder;
  std::vector<PageRun*> runs_;
  RunAreas areas_;
  std::vector<PageRun*> changedRuns_;
  bool runEmptied_ = false;
  bool planned_ = false;
  size_t nextPlace_ = 0;
  // The planned place of each view placed while planned.
  std::unordered_map<const QGraphicsItem*, size_t> placeOf_;
};

class PageRunHolder;

// An item of the page's own structure: no drawing, no area, no touches.
class PageStructureItem : public QGraphicsItem {
 public:
  explicit PageStructureItem(QGraphicsItem* parent);
  QRectF boundingRect() const override { return {}; }
  QPainterPath shape() const override { return {}; }
  bool contains(const QPointF&) const override { return false; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

// One run of views (see PageContainer).
class PageRun : public PageStructureItem {
 public:
  enum { Type = UserType + 0x5101 };
  explicit PageRun(PageContainer* page);
  ~PageRun() override;
  int type() const override { return Type; }

  PageRunHolder* holder() const { return holder_; }
  // The views, bottom first (Qt's own list of the holder's children, shared, not copied).
  QList<QGraphicsItem*> members() const;
  int size() const;
  // Its place in the page's runs().
  int index() const { return index_; }

  // A view of the run moved, changed its reach, came or left: its area is read again.
  void markChanged();
  // Whether the paints leave this run out (it is then fully transparent).
  bool isLeftOut() const;
  void setLeftOut(bool out);

 private:
  friend class PageContainer;
  void readAreas(QRectF& reach, QRectF& pending) const;
  PageContainer* page_;
  PageRunHolder* holder_ = nullptr;
  int index_ = 0;
  bool areaStale_ = false;
};

// The single child of a run, and the parent of its views.
class PageRunHolder : public PageStructureItem {
 public:
  enum { Type = UserType + 0x5102 };
  PageRunHolder(PageRun* run, PageContainer* page);
  ~PageRunHolder() override;
  int type() const override { return Type; }
  PageRun* run() const { return run_; }
  PageContainer* page() const { return page_; }

 protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

 private:
  PageRun* run_;
  PageContainer* page_;
};

}  // namespace view
