#pragma once

// What the canvas needs to find on the open page without visiting every view: a view by its
// kv:id, the shapes whose boxes lie near a point (the glue hit tests) and the connectors glued
// to a shape (re-gluing, deletion).
//
// The canvas adds each view as it enters the page and removes it as it leaves; every change
// a view tells of through its change notice (a write to its element, a move), and every
// attribute an operation writes by itself, marks the view as changed. A changed view is read again from
// its page element (position, size, lock, kind, glue points, glued shape ids) at the next
// question, so a touch costs only the views that changed since the last one. A page just
// built is read a few thousand views a frame until it is all read.

#include "view/Leftovers.h"
#include "view/ShapeBoxIndex.h"
#include "view/services/EditorServices.h"

#include <QPointF>
#include <QPointer>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace view {

class PageIndex {
 public:
  // The index of the canvas's page; null while no canvas exists.
  static PageIndex* current();
  PageIndex();
  ~PageIndex();
  PageIndex(const PageIndex&) = delete;
  PageIndex& operator=(const PageIndex&) = delete;

  void clear();
  // Room for this many views more, made before a page of them is built.
  void reserve(size_t views);
  // Empties the index as clear() does and hands over what it held, to be freed later (a
  // page of thousands of views leaves thousands of entries to free).
  std::unique_ptr<Leftovers> takeContents();
  // A view that entered the page, above every view already there (or, for a page whose
  // views are built out of stacking order, at the place set by setNextOrder()).
  void add(ElementView* v);
  // The stacking place of the next view added; those after it follow it.
  void setNextOrder(long long order) { nextOrder_ = order; }
  // While the rest of a page is being built after its first paint, changed views are read at
  // the next question only, not a few thousand a frame in between: read between the slices
  // of the build, they leave both slower (and the views scattered in memory). Released, the
  // frames read them again. A page that goes releases it.
  void holdFrameReads(bool hold);
  void remove(const ElementView* v);
  // The view's element may have changed; views that are not on the page are ignored.
  void touch(const ElementView* v);

  ElementView* byId(const std::string& id) const;
  // Whether the page tree holds, beside its views, an element of this id that never gets a
  // view (one without content, such as the page layer). Read from the tree once per page:
  // every element added later has content and so a view.
  bool holdsViewlessId(pugi::xml_node page, const std::string& id);

  // A shape a glue hit test considers: not locked, not a connector, with its element's box.
  struct Target {
    ElementView* view = nullptr;
    double x = 0, y = 0, w = 0, h = 0;
    // Origins of its glue dots relative to it: each glue point rounded.
    const std::vector<QPointF>* dots = nullptr;
  };
  // The targets whose box widened by `slack` may hold (px, py), bottom first.
  std::vector<Target> targetsNear(double px, double py, double slack);
  // The origin of a shape's glue dot, or none when it has no such dot.
  bool dotOrigin(const ElementView* v, int i, QPointF& out);
  // Calls fn with every shape view of the page, in no particular order.
  template <class Fn>
  void forEachShape(Fn fn) const {
    for (const Entry& e : slots_)
      if (e.shape && e.view) fn(e.view.data());
  }
  // The connectors whose start or end names this shape id, bottom first.
  Views connectorsOf(const std::string& shapeId);

 private:
  struct Entry {
    QPointer<ElementView> view;
    long long order = 0;
    std::string id;
    bool connector = false, shape = false;
    bool dirty = true;
    bool target = false;
    double x = 0, y = 0, w = 0, h = 0;
    bool dotsRead = false;
    std::vector<QPointF> dots;  // read from the glue point list when first asked for
    std::string start, end;  // glued shape ids, as last read
  };
  // Reads the changed views again, at most `limit` of them.
  void flush(size_t limit = static_cast<size_t>(-1));
  void markDirty(int slot);
  void scheduleFlush();
  const std::vector<QPointF>& dotsOf(Entry& e);
  void refresh(int slot);
  void unglue(int slot);
  void glue(int slot);
  ElementView* live(int slot) const;

  std::vector<Entry> slots_;
  std::vector<int> free_;
  std::unordered_map<const ElementView*, int> slotOf_;
  std::unordered_map<std::string, int> byId_;
  // Ids that more than one view holds, with how many views beyond the first hold each.
  std::unordered_map<std::string, int> sharedIds_;
  std::unordered_map<std::string, std::vector<int>> glued_;
  std::vector<int> dirty_;
  // Entries of views on the page that were read and not changed since.
  size_t clean_ = 0;
  ShapeBoxIndex grid_;
  long long nextOrder_ = 0;
  bool flushPending_ = false;
  bool framesHeld_ = false;
  pugi::xml_node viewlessPage_;
  bool viewlessRead_ = false;
  std::unordered_set<std::string> viewless_;
};

}  // namespace view
