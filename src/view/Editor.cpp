#include "view/Editor.h"

#include "components/UserAlerts.h"
#include "model/constants/Constants.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/events/UIEvent.h"
#include "model/KVDiagramModel.h"
#include "model/services/CanvasServices.h"
#include "platform/Text.h"
#include "view/EditorSupport.h"
#include "view/GlueGeometry.h"
#include "view/ModelAccess.h"
#include "view/PageDisposal.h"
#include "view/PageIndex.h"
#include "view/ViewAccess.h"
#include "view/ViewCulling.h"
#include "svg/DrawSVG.h"
#include "view/components/EditorHelpBubble.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/gesture/Gesture.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformOperations.h"
#include "view/transform/TransformTool.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace view {

bool editor_support::editPermission() {
  if (auto* shell = Shell::get()) return shell->isEditPermission();
  bool edit = Permission::get() ? Permission::get()->isEdit() : true;
  return edit && model_access::isDocOpen();
}

namespace {

using model::Constants;
using namespace editor_support;

Editor* gEditor = nullptr;

// Input that reaches the page's views or the canvas's handlers of touches and keys.
bool reachesThePage(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::GestureOverride:
    case QEvent::NativeGesture:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
  }
}

// Whether an element's box, grown by what its drawing may reach beyond it (strokes,
// arrowheads, a label), meets the area. A box that cannot be read meets every area.
bool reachesArea(pugi::xml_node e, const QRectF& area) {
  const svg::BoxAttributes box = svg::findBoxAttributes(e);
  auto read = [](pugi::xml_attribute a, double& out) {
    out = 0;
    const char* text = a.value();
    if (!*text) return true;
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
  };
  double bx, by, bw, bh;
  if (!read(box.x, bx) || !read(box.y, by) || !read(box.w, bw) || !read(box.h, bh)) return true;
  const QRectF reach = svg::DrawSVG::reachOfBox(QRectF(bx, by, bw, bh).normalized());
  return reach.left() <= area.right() && reach.right() >= area.left() && reach.top() <= area.bottom() &&
         reach.bottom() >= area.top();
}

class CanvasServicesImpl : public services::CanvasServices {
 public:
  void setFocus() override {
    if (gEditor) gEditor->setFocus();
  }
  pugi::xml_node xmlPage() const override { return gEditor ? gEditor->xmlPage() : pugi::xml_node(); }
};

}  // namespace

void registerCanvasServices() {
  static CanvasServicesImpl impl;
  services::Canvas::set(&impl);
}

const model::SingletonKey& Editor::key() {
  static const model::SingletonKey k;
  return k;
}

Editor& Editor::instance() {
  static Editor* editor = new Editor(key());
  return *editor;
}

bool Editor::exists() { return gEditor != nullptr; }

Editor::Editor(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use Editor.instance");
  gEditor = this;
  pageIndex_ = std::make_unique<PageIndex>();
  backlog_ = std::make_unique<PageBacklog>([this](pugi::xml_node e, size_t place) { buildAt(e, place); },
                                           [this] { pageWhole(); });
  // Whoever reads the document's content tree sees the whole page, and a tree that goes takes
  // nothing of it along unbuilt.
  model::KVDiagramModel::instance().setContentHold({[this] { completePage(); },
                                                    [this] {
                                                      if (backlog_->empty()) return;
                                                      backlog_->drop();
                                                      pageWhole();
                                                    }});
  transformTool_ = &TransformTool::make(*this);
  connectorSelector_ = &ConnectorSelector::make(*this);
  selection_ = std::make_unique<Selection>(*this, *transformTool_, *connectorSelector_, *pageIndex_);
  connectors_ = std::make_unique<ConnectorDrawing>(*this, xmlPage_, *selection_);
  longPress_ = std::make_unique<LongPressMenu>(*this);
  touch_ = std::make_unique<TouchDispatch>(*this, *connectors_, *longPress_);
  // The long press's held shape and the replace menu open for it.
  selection_->addHolder([this](ElementView* v) {
    if (longPress_->forget(v)) removeListPopup();
  });
  clipboard_ = std::make_unique<CanvasClipboard>(*this);
  setObjectName("ClassEditor");
  disposal_ = std::make_unique<PageDisposal>();
  scene_ = makeScene();
  setScene(scene_);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setResizeAnchor(QGraphicsView::NoAnchor);
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  // The canvas's items set what they draw with (pens and brushes come with each figure, a
  // label saves and restores its clip, an antialiased item sets the hint back): saving the
  // whole painter state around each of the thousands of items painted would only cost.
  setOptimizationFlag(QGraphicsView::DontSavePainterState);
  viewport()->setAttribute(Qt::WA_AcceptTouchEvents, true);
  viewport()->setMouseTracking(false);
  grabGesture(Qt::PinchGesture);
  setSceneRect(0, 0, 1, 1);
  // The page index reads a changed element again; the culling marks the view's run.
  svg::DrawSVG::changeObserver = [](svg::DrawSVG& v, unsigned changes) {
    if (changes & svg::DrawSVG::ElementChanged)
      if (PageIndex* index = PageIndex::current()) index->touch(&v);
    if (changes & (svg::DrawSVG::ReachChanged | svg::DrawSVG::Destroyed))
      ViewCulling::changed(&v, changes & svg::DrawSVG::Destroyed);
  };
  registerCanvasServices();
  createChildren();
}

Editor::~Editor() {
  model::KVDiagramModel::instance().setContentHold({});
  backlog_->drop();
  disposal_.reset();
  svg::DrawSVG::changeObserver = nullptr;
  removeListPopup();
  gesture_.reset();
  if (gEditor == this) gEditor = nullptr;
}

QGraphicsScene* Editor::makeScene() {
  auto* scene = new QGraphicsScene(this);
  // Objects and handles move and redraw at every touch move of a drag; keeping a spatial
  // index up to date costs more than the few hit tests made per touch.
  scene->setItemIndexMethod(QGraphicsScene::NoIndex);
  scene->setSceneRect(-20000, -20000, 40000, 40000);
  return scene;
}

void Editor::createChildren() {
  addCanvasChild(transformTool_);
  transformTool_->deactivate();
  addCanvasChild(connectorSelector_);
  connectorSelector_->deactivate();
  transformOps_ = &TransformOperations::make(*this, *selection_);
  uiHelpBubble_ = new EditorHelpBubble();
  addCanvasChild(uiHelpBubble_);
  uiHelpBubble_->setVisible(false);
  touch_->createBoxDrawing();
  activate();
}

// ---- Canvas children -------------------------------------------------------------

void Editor::addCanvasChild(QGraphicsItem* item) {
  if (item->scene() != scene_) scene_->addItem(item);
  item->setZValue(++topZ_);
  if (auto* obj = item->toGraphicsObject()) {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](const QPointer<QGraphicsObject>& c) { return c.isNull(); }),
                    children_.end());
    if (std::find(children_.begin(), children_.end(), obj) == children_.end()) children_.emplace_back(obj);
  }
}

void Editor::removeCanvasChild(QGraphicsItem* item) {
  auto* obj = item->toGraphicsObject();
  if (!obj) return;
  children_.erase(std::remove(children_.begin(), children_.end(), QPointer<QGraphicsObject>(obj)), children_.end());
}

void Editor::raiseToTop(QGraphicsItem* item) {
  if (item->zValue() < topZ_) item->setZValue(++topZ_);
}

void Editor::exchangeWithTopmost(QGraphicsItem* item) {
  QGraphicsItem* top = nullptr;
  for (const auto& c : children_) {
    QGraphicsItem* it = c.data();
    if (!it || it->scene() != scene_ || it->parentItem()) continue;
    if (!top || it->zValue() > top->zValue()) top = it;
  }
  if (!top || top == item) return;
  double z = item->zValue();
  item->setZValue(top->zValue());
  top->setZValue(z);
}

// ---- Layout ----------------------------------------------------------------------

void Editor::resizeEvent(QResizeEvent* event) {
  if (event->size() != event->oldSize()) completePage();
  QGraphicsView::resizeEvent(event);
  layoutPass();
}

void Editor::layoutPass() {
  double w = viewport()->width(), h = viewport()->height();
  setSceneRect(0, 0, std::max(1.0, w), std::max(1.0, h));
  if (uiPage_) setPageBounds({uiPage_->x(), uiPage_->y()});
  if (uiHelpBubble_) {
    double stage = Shell::get() ? Shell::get()->appStageWidth() : 0;
    double bw = (stage > 0 ? stage : w + Constants::INT_UILIBRARY_WIDTH) - Constants::INT_UILIBRARY_WIDTH;
    uiHelpBubble_->setStripWidth(bw);
    uiHelpBubble_->setPos(0, h - EditorHelpBubble::HEIGHT);
  }
  if (uiGestureIndicator_) uiGestureIndicator_->setPos(w / 2 - 150, 0);
}

void Editor::paintEvent(QPaintEvent* event) {
  if (!backlog_->empty() && uiPage_) {
    // Only a paint within what the first views cover may show the page partial.
    const QRectF seen = uiPage_->mapRectFromScene(mapToScene(viewport()->rect()).boundingRect());
    if (!builtArea_.contains(seen)) completePage();
  }
  cullFarViews();
  QGraphicsView::paintEvent(event);
  // The page is on screen: the rest of it is built on the turns of the event loop that follow.
  if (!backlog_->empty()) backlog_->startSlices();
}

void Editor::cullFarViews() {
  if (!uiPage_) return;
  // Canvas pixels kept around the viewport, so that a view reaching just inside is never left out.
  constexpr int margin = 32;
  const QRect around = viewport()->rect().adjusted(-margin, -margin, margin, margin);
  ViewCulling::apply(uiPage_, uiPage_->mapRectFromScene(mapToScene(around).boundingRect()));
}

void Editor::revealAllViews() {
  completePage();
  ViewCulling::revealAll(uiPage_);
}

void Editor::drawBackground(QPainter* painter, const QRectF& rect) {
  painter->fillRect(rect, QColor(0xF2, 0xF2, 0xF2));
  // The items are painted right after the background: views about to be painted for the
  // first time draw now (a paint of the viewport and a render of the canvas both come here).
  if (uiPage_) ViewCulling::drawPendingViews(uiPage_, uiPage_->mapRectFromScene(rect));
}

// ---- Page and views ----------------------------------------------------------------

void Editor::initDocumentRendering() {
  // The page shown until now goes: what of it waits is not built.
  backlog_->drop();
  xmlPage_ = model_access::docContent();
  pageSize_ = {};
  createPage(xmlPage_);
  if (auto* shell = services::Shell::get()) shell->hideProgressBar();
  model_access::setDocumentRendered(true);
  if (auto* hooks = Shell::get()) {
    hooks->documentRenderingComplete();
    hooks->removeInitBG();
  }
}

void Editor::createPage(pugi::xml_node pageTree) {
  backlog_->drop();
  setFocus();
  // A page built over an earlier one replaces it rather than stacking a second page.
  if (uiPage_) {
    showTransformTool(nullptr);
    showConnectorSelector(nullptr);
    clearObjects();
  }
  uiPage_ = new PageContainer();
  uiPage_->setScale(zoomPage_);
  addCanvasChild(uiPage_);
  layoutPass();
  if (pageTree) {
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node n = pageTree.first_child(); n; n = n.next_sibling()) nodes.push_back(n);
    pageIndex_->reserve(nodes.size());
    // Each element with content has a view, whose place among the page's views is its order
    // among those elements. Those near the viewport are built now, the others wait.
    const QRectF near = nearArea();
    std::vector<PageBacklog::Waiting> now, later;
    size_t place = 0;
    for (pugi::xml_node n : nodes) {
      if (!n.first_child()) continue;
      (reachesArea(n, near) ? now : later).push_back({n, place++});
    }
    if (later.empty()) {
      for (pugi::xml_node n : nodes) createShapes({n}, false, false, false, false);
    } else {
      places_ = place;
      builtArea_ = near;
      uiPage_->planPlaces(place);
      for (const PageBacklog::Waiting& w : now) buildAt(w.element, w.place);
      backlog_->hold(std::move(later));
      pageIndex_->holdFrameReads(true);
    }
  }
  transformTool_->deactivate();
  connectorSelector_->deactivate();
  updateProperties(nullptr);
}

QRectF Editor::nearArea() const {
  const QRectF view = uiPage_->mapRectFromScene(mapToScene(viewport()->rect()).boundingRect());
  return view.adjusted(-view.width(), -view.height(), view.width(), view.height());
}

void Editor::buildAt(pugi::xml_node element, size_t place) {
  if (!uiPage_) return;
  uiPage_->placeNext(place);
  pageIndex_->setNextOrder(static_cast<long long>(place));
  createShapes({element}, false, false, false, false);
}

void Editor::pageWhole() {
  if (!uiPage_) return;
  uiPage_->endPlan();
  // Views added from now on go above every view of the page.
  pageIndex_->setNextOrder(static_cast<long long>(places_));
  pageIndex_->holdFrameReads(false);
}

Views Editor::pageViews() const {
  completePage();
  Views out;
  if (!uiPage_) return out;
  for (QGraphicsItem* child : uiPage_->views())
    if (auto* v = qgraphicsitem_cast<ElementView*>(child)) out.push_back(v);
  return out;
}

ElementView* Editor::viewById(const std::string& id) const {
  completePage();
  if (!uiPage_ || id.empty()) return nullptr;
  // Every view of the page is in the index from the moment it enters the page.
  ElementView* v = pageIndex_->byId(id);
  return isOnPage(v) ? v : nullptr;
}

bool Editor::pageHoldsId(const std::string& id) const {
  completePage();
  if (id.empty() || !xmlPage_) return false;
  return viewById(id) || pageIndex_->holdsViewlessId(xmlPage_, id);
}

Views Editor::getChildrenByID(const Ids& ids) const {
  completePage();
  Views out;
  if (!xmlPage_ || !xmlPage_.first_child()) return out;
  for (const auto& id : ids)
    if (auto* v = viewById(id)) out.push_back(v);
  return out;
}

int Editor::numTotalControls() const {
  int n = 0;
  for (pugi::xml_node c = xmlPage_.first_child(); c; c = c.next_sibling()) ++n;
  return n;
}

ElementView* Editor::createShape(pugi::xml_node element, const Attributes& defaults) {
  if (!element) return nullptr;
  ElementView* v = va::createView(element, defaults);
  if (!v) return nullptr;
  // The box in one walk over the attributes.
  const svg::BoxAttributes box = svg::findBoxAttributes(element);
  const char* x = box.x ? box.x.value() : nullptr;
  const char* y = box.y ? box.y.value() : nullptr;
  const char* w = box.w ? box.w.value() : nullptr;
  const char* h = box.h ? box.h.value() : nullptr;
  // All read before the view is placed: the placing writes the element's box.
  auto num = [](const char* text) {
    const double v = platform::parseNumber(text);
    return std::isfinite(v) ? v : 0.0;
  };
  const double wn = w ? num(w) : 0, hn = h ? num(h) : 0;
  const bool hasW = w && *w && std::string_view(w) != "0", hasH = h && *h && std::string_view(h) != "0";
  const bool hasX = x && *x, hasY = y && *y;
  const double xn = hasX ? num(x) : 0, yn = hasY ? num(y) : 0;
  if (hasW) v->setWidth(wn);
  if (hasH) v->setHeight(hn);
  if (hasX && hasY) v->setPos(xn, yn);
  else if (hasX) v->setX(xn);
  else if (hasY) v->setY(yn);
  v->setBoxForCreation(Box::full(v->x(), v->y(), wn, hn));
  QPointer<ElementView> guard(v);
  v->whenCreationCompletes([this, guard] {
    if (!guard) return;
    pageIndex_->touch(guard.data());
    dispatchEvent(model::UIEvent(model::KVDiagramEventConstants::EVENT_SHAPE_CREATED, false, false,
                                 platform::Value::object(static_cast<ElementView*>(guard.data()))));
  });
  v->whenLabelUpdated([this, guard](const std::string& text) {
    if (!guard || !Operations::get()) return;
    OperationPtr op = Operations::get()->textChange({guard->id()}, text);
    op->setUndoable(true);
    op->setCollaboration(true);
    op->doOperation();
  });
  uiPage_->addView(v);
  pageIndex_->add(v);
  return v;
}

OperationPtr Editor::createShapes(const std::vector<pugi::xml_node>& elements, bool undoable, bool collaboration,
                                  bool isNew, bool /*connector*/, bool isDuplicate) {
  auto* f = Operations::get();
  if (!f) return nullptr;
  // The user's own additions (a paste or duplicate of thousands among them) must leave a
  // page that opens again once saved; page building, undo and replays bring back what the
  // page held or what was checked where it came from.
  if (isNew && xmlPage_) {
    if (std::string reason = pageSize_.check(xmlPage_, elements); !reason.empty()) {
      components::UserAlertsController::instance().addNewTip("Document", "Nothing was added, because " + reason + ".");
      return nullptr;
    }
  }
  OperationPtr op = f->addShapes(elements, {undoable, collaboration, isNew, isDuplicate});
  op->setUndoable(undoable);
  op->setCollaboration(collaboration);
  op->doOperation();
  return op;
}

void Editor::deleteShapes(pugi::xml_node page, const Ids& ids, bool undoable, bool collaboration) {
  auto* f = Operations::get();
  if (!f) return;
  OperationPtr op = f->deleteShapes(page, ids);
  op->setUndoable(undoable);
  op->setCollaboration(collaboration);
  op->doOperation();
}

void Editor::clearObjects() {
  // The page goes: what of it waits is not built.
  backlog_->drop();
  if (!uiPage_) return;
  // Taking a page of thousands of views out of a scene costs far more than a close may take,
  // and freeing them more still. The canvas moves to a fresh scene instead: its own children
  // (everything outside the page is added through addCanvasChild) step over, each with its
  // own z value, so their stacking stays as it was, and the old scene with nothing but the
  // page in it goes to the disposal, which frees it on later turns of the event loop. The
  // views live on until then, so nothing of the canvas may keep pointing at them.
  std::vector<QGraphicsItem*> own;
  for (const auto& c : children_)
    if (c && c.data() != uiPage_ && c->scene() == scene_ && !c->parentItem()) own.push_back(c.data());
  if (QGraphicsItem* sketch = gesture_ ? gesture_->item() : nullptr;
      sketch && sketch->scene() == scene_ && !sketch->parentItem() &&
      std::find(own.begin(), own.end(), sketch) == own.end())
    own.push_back(sketch);
  QGraphicsScene* old = scene_;
  for (QGraphicsItem* item : own) old->removeItem(item);
  children_.erase(std::remove(children_.begin(), children_.end(), QPointer<QGraphicsObject>(uiPage_)), children_.end());
  selection_->pageClosed();
  longPress_->clear();
  // The page's index is freed with the page.
  std::vector<std::unique_ptr<Leftovers>> leftovers;
  leftovers.push_back(pageIndex_->takeContents());
  // Handed over first: its views are retired before the old scene hears that the canvas
  // leaves it (a label being edited loses its focus then, and must not report an edit).
  disposal_->take(old, uiPage_, std::move(leftovers));
  uiPage_ = nullptr;
  // An active view tells the scene it leaves to deactivate, news the scene passes to every
  // item of the page; counted active once more, the old scene never hears of it (no view
  // ever shows it again).
  if (old->isActive()) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(old, &activate);
  }
  scene_ = makeScene();
  setScene(scene_);
  for (QGraphicsItem* item : own) scene_->addItem(item);
}

void Editor::freeReleasedPages() { disposal_->freeAll(); }

void Editor::removeListPopup() {
  connectors_->menuClosed();
  longPress_->closeMenu();
}

void Editor::clear() {
  removeListPopup();
  // The selections let go of their views before the views go.
  showTransformTool(nullptr);
  showConnectorSelector(nullptr);
  transformTool_->deactivate();
  connectorSelector_->deactivate();
  clearObjects();
  // The model drops the content tree right after; holding on to it would leave a dangling node.
  xmlPage_ = pugi::xml_node();
  zoomPage_ = 1;
  if (auto* p = Properties::get()) {
    p->enablePasteProperty(false);
    p->enableLockProperty(false);
  }
  connectors_->clear();
}

void Editor::forgetView(ElementView* v) {
  pageIndex_->remove(v);
  selection_->forget(v);
}

// ---- Zoom and pan ------------------------------------------------------------------

void Editor::setZoomPage(double z) {
  if (!uiPage_) return;
  if (!(z >= Constants::INT_ZOOM_MIN && z <= Constants::INT_ZOOM_MAX)) return;
  if (z != uiPage_->scale()) completePage();
  zoomPage_ = z;
  if (uiPage_->scale() != z) {
    uiPage_->setScale(z);
    setFocus();
  }
  layoutPass();
}

std::optional<QRectF> Editor::rectPageContent() const {
  if (!uiPage_) return std::nullopt;
  QRectF box;
  bool any = false;
  for (ElementView* v : pageViews()) {
    pugi::xml_node e = v->xmlData();
    if (!e) continue;
    auto pick = [&](const char* actual, const char* plain) {
      std::string a = attrText(e, actual);
      return glue::num(a.empty() ? attrText(e, plain) : a);
    };
    glue::unite(box, any,
                glue::elementBox(pick("actualX", kAttrX), pick("actualY", kAttrY), pick("actualW", kAttrW),
                                 pick("actualH", kAttrH)));
  }
  if (!any) box = QRectF(0, 0, 0, 0);
  double x = std::max(0.0, box.x() - 10), y = std::max(0.0, box.y() - 10);
  return QRectF(x, y, box.width() + 20, box.height() + 20);
}

void Editor::zoomToContent() {
  auto r = rectPageContent();
  if (!r) return;
  double w = viewport()->width(), h = viewport()->height();
  double z = std::min(w / (r->x() + r->width()), h / (r->y() + r->height()));
  if (!(z >= Constants::INT_ZOOM_MIN)) {
    // Content too large to fit even at the smallest zoom: show as much of it as that zoom
    // allows, centred on it (the page bounds still keep the page over the canvas).
    setZoomPage(Constants::INT_ZOOM_MIN);
    QPointF c = r->center();
    setPageBounds({w / 2 - c.x() * zoomPage_, h / 2 - c.y() * zoomPage_});
    showShapeSelectionAgain();
    return;
  }
  setZoomPage(z);
  resetPagePosition();
}

platform::Point Editor::pagePosition() const {
  if (!uiPage_) return {0, 0};
  return {uiPage_->x(), uiPage_->y()};
}

void Editor::resetPagePosition() {
  if (uiPage_ && uiPage_->pos() != QPointF(0, 0)) completePage();
  if (uiPage_) uiPage_->setPos(0, 0);
  showShapeSelectionAgain();
}

void Editor::showShapeSelectionAgain() {
  const Views* t = transformTool_->targets();
  if (t) {
    Views copy = *t;
    showTransformTool(&copy);
  } else {
    showTransformTool(nullptr);
  }
}

void Editor::setPageBounds(platform::Point p) {
  if (!uiPage_) return;
  double s = PageContainer::SIZE * uiPage_->scale();
  double w = viewport()->width(), h = viewport()->height();
  const QPointF to(std::min(0.0, std::max(p.x, w - s)), std::min(0.0, std::max(p.y, h - s)));
  if (to != uiPage_->pos()) completePage();
  uiPage_->setPos(to);
}

platform::Point Editor::toPage(platform::Point stage) const {
  auto o = pagePosition();
  return {(stage.x - o.x) / zoomPage_, (stage.y - o.y) / zoomPage_};
}

platform::Point Editor::toStage(platform::Point page) const {
  auto o = pagePosition();
  return {page.x * zoomPage_ + o.x, page.y * zoomPage_ + o.y};
}

// ---- Input -------------------------------------------------------------------------

void Editor::addEvents() {
  longPress_->attach(true);
  touch_->addEvents();
}

void Editor::removeEvents() {
  longPress_->attach(false);
  touch_->removeEvents();
}

void Editor::mousePressEvent(QMouseEvent* event) {
  if (touch_->mousePress(event)) QGraphicsView::mousePressEvent(event);
}

void Editor::mouseMoveEvent(QMouseEvent* event) {
  touch_->mouseMove(event);
  QGraphicsView::mouseMoveEvent(event);
}

void Editor::mouseReleaseEvent(QMouseEvent* event) {
  if (touch_->mouseRelease(event)) QGraphicsView::mouseReleaseEvent(event);
}

void Editor::mouseDoubleClickEvent(QMouseEvent* event) {
  if (touch_->mouseDoubleClick(event)) QGraphicsView::mouseDoubleClickEvent(event);
}

void Editor::leaveEvent(QEvent* event) {
  touch_->leave();
  QGraphicsView::leaveEvent(event);
}

void Editor::wheelEvent(QWheelEvent* event) { touch_->wheel(event); }

bool Editor::viewportEvent(QEvent* event) {
  if (reachesThePage(event->type())) completePage();
  return touch_->viewportEvent(event) || QGraphicsView::viewportEvent(event);
}

bool Editor::event(QEvent* event) {
  if (reachesThePage(event->type())) completePage();
  return QGraphicsView::event(event);
}

void Editor::enforcePermissions() {
  bool visible = model_access::isDocOpen();
  setVisible(visible);
  if (visible) {
    bool edit = Permission::get() ? Permission::get()->isEdit() : true;
    if (edit)
      addEvents();
    else
      removeEvents();
    // Without the edit right the views take no touches either (no label editing).
    setInteractive(edit);
    layoutPass();
  }
}

void Editor::setXmlSelectedControl(pugi::xml_node entry) {
  static pugi::xml_document pickDoc;
  if (entry) {
    pickDoc.reset();
    xmlSelectedControl_ = pickDoc.append_copy(entry);
    uiHelpBubble_->setTitle("Add '" + std::string(xmlSelectedControl_.attribute("name").as_string()) + "'");
    uiHelpBubble_->setMessage(model_access::alertMessage("tapeditoradd"));
    showHelpBubble(true);
  } else {
    xmlSelectedControl_ = pugi::xml_node();
    showHelpBubble(false);
  }
}

void Editor::showHelpBubble(bool visible) {
  helpVisible_ = visible;
  if (!uiHelpBubble_) return;
  if (visible) raiseToTop(uiHelpBubble_);
  uiHelpBubble_->setVisible(visible);
}

const std::string& Editor::helpTitle() const { return uiHelpBubble_->title(); }
const std::string& Editor::helpMessage() const { return uiHelpBubble_->message(); }

void Editor::setSketchMode(bool on) {
  sketchMode_ = on;
  if (auto* p = Properties::get()) p->resetSketchMode(on);
  if (auto* s = Shell::get()) s->setSketchMode(on);
  if (on) {
    showTransformTool(nullptr);
    if (UILibrary::exists()) {
      UILibrary::instance().resetControlListIndex();
      UILibrary::instance().showControlList(false, true);
    } else {
      setXmlSelectedControl({});
    }
    if (!spAnnotate_) {
      spAnnotate_ = new DrawItem("spAnnotate");
      spAnnotate_->setTouchable(false);
      addCanvasChild(spAnnotate_);
    }
    if (!gesture_) {
      gesture_ = std::make_unique<Gesture>(0, 6);
      gesture_->init(this, spAnnotate_);
      gesture_->addEvents();
      addCanvasChild(gesture_->item());
    }
  } else {
    // The sketch layer lets go of the ink layer before that goes.
    if (gesture_) {
      gesture_->removeAllItems();
      if (gesture_->item()->scene()) scene_->removeItem(gesture_->item());
      gesture_.reset();
    }
    if (spAnnotate_) {
      scene_->removeItem(spAnnotate_);
      delete spAnnotate_;
      spAnnotate_ = nullptr;
    }
    if (uiGestureIndicator_) {
      scene_->removeItem(uiGestureIndicator_);
      delete uiGestureIndicator_;
      uiGestureIndicator_ = nullptr;
    }
    if (auto* f = Operations::get()) f->enablePropertiesUndoRedo();
  }
}

void Editor::showGestureIndicator() {
  if (uiGestureIndicator_) return;
  uiGestureIndicator_ = new DrawItem("uiGestureIndicator");
  auto& g = uiGestureIndicator_->graphics();
  g.beginFill(0x2C2C2C, 1);
  g.moveTo(0, 0);
  g.lineTo(20, 30);
  g.lineTo(280, 30);
  g.lineTo(300, 0);
  g.lineTo(0, 0);
  g.endFill();
  uiGestureIndicator_->graphicsChanged();
  auto* label = new QGraphicsSimpleTextItem(QStringLiteral("Exit Gesture mode"), uiGestureIndicator_);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  label->setBrush(QColor(0xB8, 0xB8, 0xB8));
  label->setAcceptedMouseButtons(Qt::NoButton);
  QRectF lb = label->boundingRect();
  label->setPos((300 - lb.width()) / 2, (30 - lb.height()) / 2);
  addCanvasChild(uiGestureIndicator_);
  layoutPass();
}

// ---- "Z" stroke ---------------------------------------------------------------------------

void Editor::deleteGestureShapes(QRectF r) {
  completePage();
  if (!uiPage_) return;
  auto o = pagePosition();
  QRectF s((r.x() - o.x) / zoomPage_, (r.y() - o.y) / zoomPage_, r.width() / zoomPage_, r.height() / zoomPage_);
  auto inside = [](const QRectF& box, double x, double y) {
    return x >= box.left() && x < box.left() + box.width() && y >= box.top() && y < box.top() + box.height();
  };
  ElementView* hit = nullptr;
  for (ElementView* v : pageViews()) {
    double x = v->x(), y = v->y(), w = v->boxWidth(), h = v->boxHeight();
    // A view still to draw whose waiting box (which holds all it will draw) misses the stroke
    // cannot overlap it.
    if (v->isDrawPending() && !uiPage_->mapRectFromItem(v, v->boundingRect()).intersects(s) &&
        !inside(s, x, y) && !inside(s, x + w, y) && !inside(s, x, y + h) && !inside(s, x + w, y + h))
      continue;
    QRectF drawn = uiPage_->mapRectFromItem(v, v->drawnBounds());
    bool overlap = inside(s, x, y) || inside(s, x + w, y) || inside(s, x, y + h) || inside(s, x + w, y + h) ||
                   inside(drawn, s.left(), s.top()) || inside(drawn, s.right(), s.top()) ||
                   inside(drawn, s.left(), s.bottom()) || inside(drawn, s.right(), s.bottom());
    if (overlap) hit = v;
  }
  if (hit) deleteShapes(xmlPage_, {hit->id()}, true, true);
}

void Editor::moveShapes(const Views& views) {
  connectors_->noteDragViews(views);
  transformOps_->moveTargets(views);
}

void Editor::scaleShapes(const Views& views, const std::string& handle, bool undoable) {
  connectors_->noteScaleType(handle);
  connectors_->noteDragViews(views);
  transformOps_->scaleTargets(views, handle, undoable);
}

}  // namespace view
