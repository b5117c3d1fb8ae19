/*
 * Base widget that creates its children once, batches layout requests, manages its child list by
 * index and turns Qt input events into dispatched ones. invalidateDisplayList() marks the
 * component and registers it both with the clock and with a flusher that runs before a window
 * paints. Whichever comes first calls validateNow(), which initializes the component if needed,
 * runs updateDisplayList() and sends the completion event. Child indexes follow Qt's stacking
 * order, so changing an index means raising widgets.
 */
#include "platform/ui/UIComponent.h"

#include "platform/Clock.h"
#include "platform/Text.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QApplication>
#include <QPointer>

#include <utility>

namespace platform::ui {

namespace {

// In a running application the pending layout passes also run just before a window
// paints, so that no frame shows a component that is not laid out yet. Under a manual
// clock (tests) only the clock runs them, so that their moment stays deterministic.
class LayoutFlusher : public QObject {
 public:
  static LayoutFlusher& get() {
    static LayoutFlusher* f = new LayoutFlusher;
    return *f;
  }
  void add(UIComponent* c) {
    // Components may be invalidated before the application object exists; the filter is then
    // installed by a later call.
    if (!installed_ && qApp) {
      qApp->installEventFilter(this);
      installed_ = true;
    }
    pending_.push_back(c);
    if (pending_.size() > 4096) {
      // Passes that the clock ran already leave stale entries behind.
      std::erase_if(pending_, [](const QPointer<UIComponent>& p) { return !p || !p->isDisplayListInvalid(); });
    }
  }
  // Returns false on every path, so the window still receives its update request and paints after
  // the layouts have run.
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::UpdateRequest || pending_.empty() || Clock::instance().isManual()) return false;
    auto* window = qobject_cast<QWidget*>(obj);
    if (!window) return false;
    // A layout pass may invalidate further components, which the next round picks up. The limit of
    // three keeps components that invalidate each other from holding up the paint forever; what
    // remains waits for the clock or the next paint.
    for (int round = 0; round < 3 && !pending_.empty(); ++round) {
      std::vector<QPointer<UIComponent>> batch;
      // validateNow() can call add(), so the batch is detached first and new entries do not
      // disturb the loop.
      batch.swap(pending_);
      for (auto& c : batch) {
        if (!c || !c->isDisplayListInvalid()) continue;
        // Components of other windows go back on the list, as only this window is about to paint.
        if (c->window() == window) c->validateNow();
        else pending_.push_back(c);
      }
    }
    return false;
  }
  std::vector<QPointer<UIComponent>> takePending() { return std::exchange(pending_, {}); }

 private:
  std::vector<QPointer<UIComponent>> pending_;
  bool installed_ = false;
};

}  // namespace

UIComponent::UIComponent(QWidget* parent) : QWidget(parent) {}

UIComponent::~UIComponent() {
  if (layoutTimer_) Clock::instance().clear(layoutTimer_);
}

// Reached from show, addChildAt, addPopUp or a layout pass, whichever is first. `initializing_`
// blocks a nested call while createChildren() runs, and `initialized_` makes later calls do
// nothing.
void UIComponent::initialize() {
  if (initialized_ || initializing_) return;
  initializing_ = true;
  createChildren();
  initialized_ = true;
  initializing_ = false;
  invalidateDisplayList();
  dispatchEvent(EVENT_CREATION_COMPLETE);
}

// Requests are merged: ten calls before the next pass still give one pass.
void UIComponent::invalidateDisplayList() {
  if (layoutPending_) return;
  layoutPending_ = true;
  LayoutFlusher::get().add(this);
  QPointer<UIComponent> self(this);
  layoutTimer_ = Clock::instance().callLater([self] {
    if (!self) return;
    // The call has already fired, so its id is dropped before validateNow() would try to clear it.
    self->layoutTimer_ = 0;
    self->validateNow();
  });
}

// Cancels the waiting passes without running them. Clearing the pending flag matters as much as
// clearing the timer, since a component still marked as pending would ignore later invalidations.
void UIComponent::forgetPendingLayouts() {
  for (auto& c : LayoutFlusher::get().takePending()) {
    if (!c || !c->layoutPending_) continue;
    if (c->layoutTimer_) Clock::instance().clear(c->layoutTimer_);
    c->layoutTimer_ = 0;
    c->layoutPending_ = false;
  }
}

// Does nothing unless a pass is pending, so it can be called early to force the layout; the
// scheduled call is then cancelled.
void UIComponent::validateNow() {
  if (!layoutPending_) return;
  if (layoutTimer_) {
    Clock::instance().clear(layoutTimer_);
    layoutTimer_ = 0;
  }
  layoutPending_ = false;
  if (!initialized_) initialize();
  // initialize() has just requested a pass of its own. That request is withdrawn because the
  // layout follows right here. With the flag down before updateDisplayList(), an invalidation made
  // during the layout schedules a fresh pass.
  layoutPending_ = false;
  if (layoutTimer_) {
    Clock::instance().clear(layoutTimer_);
    layoutTimer_ = 0;
  }
  updateDisplayList(width(), height());
  update();
  dispatchEvent(EVENT_UPDATE_COMPLETE);
}

void UIComponent::updateDisplayList(double, double) {}

// The name is Qt's object name, which is also what getChildByName compares.
std::string UIComponent::name() const { return fromQString(objectName()); }

void UIComponent::setName(const std::string& n) { setObjectName(toQString(n)); }

namespace {
// Lists direct children from the bottom of the stack to the top, leaving out those that are
// windows of their own, such as dialogs. Every index in this class refers to this list.
std::vector<QWidget*> childWidgets(const QWidget* w) {
  std::vector<QWidget*> r;
  for (QObject* o : w->children()) {
    if (auto* cw = qobject_cast<QWidget*>(o); cw && !cw->isWindow()) r.push_back(cw);
  }
  return r;
}
}  // namespace

// Looks at direct children only; with duplicate names the lowest in the stack wins.
QWidget* UIComponent::getChildByName(const std::string& n) const {
  const QString q = toQString(n);
  for (QWidget* c : childWidgets(this))
    if (c->objectName() == q) return c;
  return nullptr;
}

int UIComponent::numChildren() const { return static_cast<int>(childWidgets(this).size()); }

QWidget* UIComponent::getChildAt(int index) const {
  auto c = childWidgets(this);
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return c[static_cast<size_t>(index)];
}

int UIComponent::getChildIndex(const QWidget* child) const {
  auto c = childWidgets(this);
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i] == child) return static_cast<int>(i);
  return -1;
}

// For a new child the old count is exactly the last index: with three children it gets index 3 of
// four. A widget that is already a child is moved to the top, as setChildIndex clamps the index.
void UIComponent::addChild(QWidget* child) { addChildAt(child, numChildren()); }

void UIComponent::addChildAt(QWidget* child, int index) {
  if (!child || child == this) return;
  // Read before setParent(), which hides the widget. A fresh widget is hidden too, but without the
  // explicit flag, so it is shown at the end while a deliberately hidden one stays hidden.
  const bool hiddenOnPurpose = child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden();
  if (child->parentWidget() != this) child->setParent(this);
  setChildIndex(child, index);
  applyMouseChildren(child);
  if (auto* comp = qobject_cast<UIComponent*>(child)) comp->initialize();
  if (!hiddenOnPurpose) child->show();
}

void UIComponent::setChildIndex(QWidget* child, int index) {
  auto c = childWidgets(this);
  int n = static_cast<int>(c.size());
  if (n == 0 || child->parentWidget() != this) return;
  index = std::clamp(index, 0, n - 1);
  // Restack: raise every child in the wanted order.
  std::vector<QWidget*> order;
  for (QWidget* w : c)
    if (w != child) order.push_back(w);
  order.insert(order.begin() + index, child);
  // Only raise from the changed position on, to keep the cost small.
  for (size_t i = 0; i < order.size(); ++i) {
    // raise() puts a widget on top, so raising the rest in order rebuilds the tail. Moving D to
    // index 1 in A, B, C, D first differs at index 1; raising D, B and C gives A, D, B, C.
    if (order[i] != c[i]) {
      for (size_t j = i; j < order.size(); ++j) order[j]->raise();
      break;
    }
  }
}

// Widgets that are not direct children are ignored. The child is deleted, not just detached, so
// callers must not keep it; deletion is deferred so that a handler of the child may remove it.
void UIComponent::removeChild(QWidget* child) {
  if (!child || child->parentWidget() != this) return;
  child->hide();
  child->setParent(nullptr);
  child->deleteLater();
}

// An index out of range gives a null child, which removeChild ignores.
void UIComponent::removeChildAt(int index) { removeChild(getChildAt(index)); }

void UIComponent::removeAllItems() {
  removeEvents();
  QWidget* group = contentGroup();
  if (!group) return;
  auto* comp = qobject_cast<UIComponent*>(group);
  // The list is read afresh each round. Detaching the first child is what shortens it and ends the
  // loop, since the deletion itself happens later.
  for (;;) {
    QWidget* first = comp ? comp->getChildAt(0) : nullptr;
    if (!comp) {
      auto c = childWidgets(group);
      first = c.empty() ? nullptr : c.front();
    }
    if (!first) break;
    first->hide();
    first->setParent(nullptr);
    first->deleteLater();
  }
}

void UIComponent::setMouseEnabled(bool enabled) {
  mouseEnabled_ = enabled;
  // Qt's attribute covers the children as well, so with the mouse disabled the whole subtree lets
  // events through to what lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

namespace {
// Marks a child made transparent by its container's mouseChildren, so that turning it back on
// clears exactly those and leaves a child that is transparent of its own accord alone.
constexpr char kTransparentByContainer[] = "diagramsTransparentByContainer";
}  // namespace

void UIComponent::setMouseChildren(bool enabled) {
  mouseChildren_ = enabled;
  for (QWidget* c : childWidgets(this)) applyMouseChildren(c);
}

void UIComponent::applyMouseChildren(QWidget* child) {
  if (!mouseChildren_) {
    // A child that is already transparent gets no mark, so turning mouseChildren back on does not
    // touch its own setting.
    if (child->testAttribute(Qt::WA_TransparentForMouseEvents)) return;
    child->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    child->setProperty(kTransparentByContainer, true);
  } else if (child->property(kTransparentByContainer).toBool()) {
    child->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    child->setProperty(kTransparentByContainer, QVariant());
  }
}

// The search starts at the parent, so a component is never its own result; plain widgets in
// between are skipped.
UIComponent* UIComponent::componentOf(const QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* c = qobject_cast<UIComponent*>(p)) return c;
  return nullptr;
}

EventDispatcher* UIComponent::parentDispatcher() const { return componentOf(this); }

bool UIComponent::event(QEvent* e) {
  // Covers children that are parented directly instead of through addChildAt.
  if (e->type() == QEvent::ChildAdded && !mouseChildren_) {
    if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) applyMouseChildren(w);
  }
  return QWidget::event(e);
}

// The flag decides where the filters are kept: in the widget's own state or in an installed
// effect. They are therefore removed under the old setting and put back under the new one;
// flipping the flag first would leave them behind in the old place.
void UIComponent::setPaintFiltersItself(bool on) {
  if (on == paintFiltersItself_) return;
  std::vector<Filter> current = filters();
  platform::ui::setFilters(this, {});
  paintFiltersItself_ = on;
  platform::ui::setFilters(this, std::move(current));
}

void UIComponent::paintEvent(QPaintEvent*) {
  if (graphics_.empty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  paintWithEffects(p, size(), [this](QPainter& q) { graphics_.paint(q); });
}

void UIComponent::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Before initialization no pass is needed, because initialize() requests one itself.
  if (initialized_) invalidateDisplayList();
}

void UIComponent::showEvent(QShowEvent* e) {
  initialize();
  QWidget::showEvent(e);
}

// Local coordinates keep their fractions, while stage coordinates are relative to the window and
// rounded. For a component at (50, 20), a local point (10.4, 5.6) gives stage (60, 26).
void UIComponent::dispatchMouse(const std::string& type, const QPointF& local, bool bubbles) {
  QPointF stage = mapTo(window(), local.toPoint());
  Record r{{"localX", local.x()}, {"localY", local.y()}, {"stageX", stage.x()}, {"stageY", stage.y()}};
  dispatchEvent(type, Value(std::move(r)), bubbles);
}

void UIComponent::mousePressEvent(QMouseEvent* e) {
  pressedInside_ = true;
  QPointer<UIComponent> self(this);
  dispatchMouse(EVENT_MOUSE_DOWN, e->position());
  if (self) e->accept();
}

void UIComponent::mouseReleaseEvent(QMouseEvent* e) {
  QPointer<UIComponent> self(this);
  const bool wasPressed = pressedInside_;
  pressedInside_ = false;
  const QPointF pos = e->position();
  dispatchMouse(EVENT_MOUSE_UP, pos);
  // A click needs a press that began here, a release within the bounds and a component that is
  // still alive and enabled after the mouse-up handlers. Releasing at x = 120 on a component 100
  // wide sends only the mouse-up.
  if (self && wasPressed && rect().contains(pos.toPoint()) && isEnabled()) dispatchMouse(EVENT_CLICK, pos);
  e->accept();
}

void UIComponent::mouseMoveEvent(QMouseEvent* e) {
  dispatchMouse(EVENT_MOUSE_MOVE, e->position());
  e->accept();
}

// A full double click thus yields down, up, click, down, double click, up, click.
void UIComponent::mouseDoubleClickEvent(QMouseEvent* e) {
  // The runtime reports the second press of a double click as a press as well.
  mousePressEvent(e);
  dispatchMouse(EVENT_DOUBLE_CLICK, e->position());
}

void UIComponent::enterEvent(QEnterEvent* e) {
  dispatchMouse(EVENT_ROLL_OVER, e->position(), false);
  QWidget::enterEvent(e);
}

void UIComponent::leaveEvent(QEvent* e) {
  // A leave event carries no position, so the cursor's is used; it can lie outside the component.
  dispatchMouse(EVENT_ROLL_OUT, mapFromGlobal(QCursor::pos()), false);
  QWidget::leaveEvent(e);
}

// Accepting the event stops Qt from passing it to the parent widget, which would otherwise report
// the key a second time next to the bubbling event. The key code is Qt's own key number.
void UIComponent::keyPressEvent(QKeyEvent* e) {
  Record r{{"keyCode", e->key()}, {"charCode", fromQString(e->text())}};
  dispatchEvent(EVENT_KEY_DOWN, Value(std::move(r)), true);
  e->accept();
}

void UIComponent::keyReleaseEvent(QKeyEvent* e) {
  Record r{{"keyCode", e->key()}, {"charCode", fromQString(e->text())}};
  dispatchEvent(EVENT_KEY_UP, Value(std::move(r)), true);
  e->accept();
}

void UIComponent::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  dispatchEvent(EVENT_FOCUS_IN);
}

void UIComponent::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  dispatchEvent(EVENT_FOCUS_OUT);
}

}  // namespace platform::ui
