#include "view/PageIndex.h"

#include "model/GluePoints.h"
#include "model/constants/Constants.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "view/GlueGeometry.h"

#include <QGraphicsObject>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace view {

namespace {

PageIndex* gCurrent = nullptr;

constexpr size_t kViewsPerFrame = 2000;

std::string attr(pugi::xml_node e, const char* n) { return e.attribute(n).as_string(); }

bool isConnectorKind(const char* name) {
  return !std::strcmp(name, "Step") || !std::strcmp(name, "Curve") || !std::strcmp(name, "Straight");
}

// The glue dots' origins as a shape places them: its glue points, each rounded.
std::vector<QPointF> dotOrigins(const std::string& text) {
  std::vector<QPointF> out;
  for (const model::GluePoint& p : model::readGluePoints(text)) {
    double rx = platform::roundHalfUp(p.x), ry = platform::roundHalfUp(p.y);
    // A point that is not a number leaves its dot where a new dot stands.
    out.push_back(std::isfinite(rx) && std::isfinite(ry) ? QPointF(rx, ry) : QPointF());
  }
  return out;
}

void eraseOne(std::vector<int>& list, int slot) {
  auto it = std::find(list.begin(), list.end(), slot);
  if (it != list.end()) list.erase(it);
}

}  // namespace

PageIndex* PageIndex::current() { return gCurrent; }

PageIndex::PageIndex() {
  if (!gCurrent) gCurrent = this;
}

PageIndex::~PageIndex() {
  if (gCurrent == this) gCurrent = nullptr;
}

void PageIndex::clear() {
  slots_.clear();
  free_.clear();
  slotOf_.clear();
  byId_.clear();
  sharedIds_.clear();
  glued_.clear();
  dirty_.clear();
  clean_ = 0;
  grid_.clear();
  viewlessRead_ = false;
  viewless_.clear();
  framesHeld_ = false;
}

void PageIndex::reserve(size_t views) {
  const size_t n = slotOf_.size() + views;
  slots_.reserve(n);
  slotOf_.reserve(n);
  byId_.reserve(n);
}

std::unique_ptr<Leftovers> PageIndex::takeContents() {
  struct Held : Leftovers {
    std::vector<Entry> entries;
    std::unordered_map<const ElementView*, int> slotOf;
    std::unordered_map<std::string, int> byId;
    std::unordered_map<std::string, std::vector<int>> glued;
    ShapeBoxIndex grid;
    std::unordered_set<std::string> viewless;
    bool freeSome(size_t count) override { return releaseInTurn(count, entries, slotOf, byId, glued, viewless); }
  };
  auto held = std::make_unique<Held>();
  held->entries.swap(slots_);
  held->slotOf.swap(slotOf_);
  held->byId.swap(byId_);
  held->glued.swap(glued_);
  held->grid = std::move(grid_);
  held->viewless.swap(viewless_);
  clear();
  return held;
}

ElementView* PageIndex::live(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
  return slots_[static_cast<size_t>(slot)].view.data();
}

void PageIndex::add(ElementView* v) {
  if (!v) return;
  remove(v);
  int slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  Entry& e = slots_[static_cast<size_t>(slot)];
  e = Entry{};
  e.view = v;
  e.order = nextOrder_++;
  e.id = v->id();
  e.connector = v->isConnectorView();
  e.shape = v->isShapeView();
  slotOf_[v] = slot;
  // Of two views with one id, the upper one is found, in whatever order they were built.
  if (!e.id.empty()) {
    auto [it, fresh] = byId_.try_emplace(e.id, slot);
    if (!fresh) {
      ++sharedIds_[e.id];
      const Entry& held = slots_[static_cast<size_t>(it->second)];
      if (!held.view || held.order < e.order) it->second = slot;
    }
  }
  markDirty(slot);
}

void PageIndex::markDirty(int slot) {
  Entry& e = slots_[static_cast<size_t>(slot)];
  if (!e.dirty) --clean_;
  e.dirty = true;
  dirty_.push_back(slot);
  // A page just built leaves every view to be read: that happens on the next frame rather
  // than at the first touch, which would otherwise wait for the whole page.
  if (!flushPending_) scheduleFlush();
}

void PageIndex::holdFrameReads(bool hold) {
  framesHeld_ = hold;
  if (!hold && !flushPending_ && !dirty_.empty()) scheduleFlush();
}

void PageIndex::scheduleFlush() {
  if (framesHeld_) return;
  flushPending_ = true;
  platform::Clock::instance().callLater([this] {
    flushPending_ = false;
    if (framesHeld_) return;
    // A few thousand views a frame, so that no frame waits for a whole large page; a
    // question asked before the last of them is read reads the rest at once.
    flush(kViewsPerFrame);
    if (!dirty_.empty()) scheduleFlush();
  });
}

void PageIndex::remove(const ElementView* v) {
  auto it = slotOf_.find(v);
  if (it == slotOf_.end()) return;
  int slot = it->second;
  slotOf_.erase(it);
  Entry& e = slots_[static_cast<size_t>(slot)];
  if (!e.dirty) --clean_;
  grid_.remove(slot);
  unglue(slot);
  const auto found = byId_.find(e.id);
  const bool wasFound = found != byId_.end() && found->second == slot;
  if (wasFound) byId_.erase(found);
  if (auto shared = sharedIds_.find(e.id); shared != sharedIds_.end()) {
    if (--shared->second == 0) sharedIds_.erase(shared);
    // Another view keeps the id: the upper of those left is found from now on. Only a page
    // whose ids repeat ever looks for it.
    if (wasFound) {
      int upper = -1;
      for (size_t i = 0; i < slots_.size(); ++i) {
        const Entry& other = slots_[i];
        if (static_cast<int>(i) == slot || !other.view || other.id != e.id) continue;
        if (upper < 0 || slots_[static_cast<size_t>(upper)].order < other.order) upper = static_cast<int>(i);
      }
      if (upper >= 0) byId_[e.id] = upper;
    }
  }
  e = Entry{};
  e.dirty = false;
  free_.push_back(slot);
}

void PageIndex::touch(const ElementView* v) {
  // While no view is read (a page being built), a touch changes nothing: spared the look-up.
  if (!v || clean_ == 0) return;
  auto it = slotOf_.find(v);
  if (it == slotOf_.end()) return;
  if (slots_[static_cast<size_t>(it->second)].dirty) return;
  markDirty(it->second);
}

bool PageIndex::holdsViewlessId(pugi::xml_node page, const std::string& id) {
  if (!viewlessRead_ || viewlessPage_ != page) {
    viewless_.clear();
    for (pugi::xml_node n = page.first_child(); n; n = n.next_sibling()) {
      if (n.type() != pugi::node_element || n.first_child()) continue;
      std::string own = model::kv::id(n);
      if (!own.empty()) viewless_.insert(own);
    }
    viewlessPage_ = page;
    viewlessRead_ = true;
  }
  return viewless_.count(id) != 0;
}

ElementView* PageIndex::byId(const std::string& id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : live(it->second);
}

void PageIndex::flush(size_t limit) {
  for (size_t n = 0; n < limit && !dirty_.empty(); ++n) {
    int slot = dirty_.back();
    dirty_.pop_back();
    if (slots_[static_cast<size_t>(slot)].dirty) refresh(slot);
  }
}

void PageIndex::refresh(int slot) {
  Entry& e = slots_[static_cast<size_t>(slot)];
  e.dirty = false;
  ++clean_;
  e.dotsRead = false;
  e.dots.clear();
  ElementView* v = live(slot);
  pugi::xml_node el = v ? v->xmlData() : pugi::xml_node();
  // One pass over the element's attributes picks out all that the index keeps.
  const char *x = nullptr, *y = nullptr, *w = nullptr, *h = nullptr, *locked = nullptr, *name = nullptr,
             *start = nullptr, *end = nullptr;
  const char* lockedName = model::Constants::PROP_EDIT_LOCKED.c_str();
  // As a look-up by name does, the first attribute of a name counts.
  auto take = [](const char*& slot, pugi::xml_attribute a) {
    if (!slot) slot = a.value();
  };
  for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
    const char* n = a.name();
    // The first letter sorts out most names before a comparison.
    if (n[0] == 'x' && !n[1]) take(x, a);
    else if (n[0] == 'y' && !n[1]) take(y, a);
    else if (n[0] == 'w' && !std::strcmp(n, "width")) take(w, a);
    else if (n[0] == 'h' && !std::strcmp(n, "height")) take(h, a);
    else if (n[0] == 'n' && !std::strcmp(n, "name")) take(name, a);
    else if (n[0] == 's' && !std::strcmp(n, "startShapeID")) take(start, a);
    else if (n[0] == 'e' && !std::strcmp(n, "endShapeID")) take(end, a);
    else if (n[0] == lockedName[0] && !std::strcmp(n, lockedName)) take(locked, a);
  }
  auto text = [](const char* v) { return v ? v : ""; };
  x = text(x), y = text(y), w = text(w), h = text(h), locked = text(locked), name = text(name);
  start = text(start), end = text(end);
  // The same shapes the glue hit tests have always skipped: no element, locked, connectors.
  e.target = el && std::strcmp(locked, "true") != 0 && !isConnectorKind(name);
  if (e.target) {
    e.x = glue::num(x);
    e.y = glue::num(y);
    e.w = glue::num(w);
    e.h = glue::num(h);
    grid_.place(slot, e.x, e.y, e.w, e.h);
  } else {
    grid_.remove(slot);
  }
  if (e.connector && (e.start != start || e.end != end)) {
    unglue(slot);
    e.start = start;
    e.end = end;
    glue(slot);
  }
}

const std::vector<QPointF>& PageIndex::dotsOf(Entry& e) {
  if (!e.dotsRead) {
    e.dotsRead = true;
    pugi::xml_node el = e.view && e.shape ? e.view->xmlData() : pugi::xml_node();
    e.dots = el ? dotOrigins(attr(el, "gluepoints")) : std::vector<QPointF>();
  }
  return e.dots;
}

void PageIndex::glue(int slot) {
  const Entry& e = slots_[static_cast<size_t>(slot)];
  if (!e.start.empty()) glued_[e.start].push_back(slot);
  if (!e.end.empty() && e.end != e.start) glued_[e.end].push_back(slot);
}

void PageIndex::unglue(int slot) {
  Entry& e = slots_[static_cast<size_t>(slot)];
  for (const std::string* id : {&e.start, &e.end}) {
    if (id->empty()) continue;
    auto it = glued_.find(*id);
    if (it == glued_.end()) continue;
    eraseOne(it->second, slot);
    if (it->second.empty()) glued_.erase(it);
  }
  e.start.clear();
  e.end.clear();
}

std::vector<PageIndex::Target> PageIndex::targetsNear(double px, double py, double slack) {
  flush();
  std::vector<Entry*> found;
  for (int slot : grid_.near(px, py, slack)) {
    Entry& e = slots_[static_cast<size_t>(slot)];
    if (e.target && e.view) found.push_back(&e);
  }
  std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<Target> out;
  out.reserve(found.size());
  for (Entry* e : found) out.push_back({e->view.data(), e->x, e->y, e->w, e->h, &dotsOf(*e)});
  return out;
}

bool PageIndex::dotOrigin(const ElementView* v, int i, QPointF& out) {
  flush();
  auto it = slotOf_.find(v);
  if (it == slotOf_.end()) return false;
  Entry& e = slots_[static_cast<size_t>(it->second)];
  const std::vector<QPointF>& dots = dotsOf(e);
  if (!e.target || i < 0 || static_cast<size_t>(i) >= dots.size()) return false;
  out = dots[static_cast<size_t>(i)];
  return true;
}

Views PageIndex::connectorsOf(const std::string& shapeId) {
  Views out;
  if (shapeId.empty()) return out;
  flush();
  auto it = glued_.find(shapeId);
  if (it == glued_.end()) return out;
  std::vector<const Entry*> found;
  for (int slot : it->second) {
    const Entry& e = slots_[static_cast<size_t>(slot)];
    if (e.view) found.push_back(&e);
  }
  std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  for (const Entry* e : found) out.push_back(e->view.data());
  return out;
}

}  // namespace view
