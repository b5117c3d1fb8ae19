/*
 * Holds one process-wide list of open pop-ups, ordered from bottom to top, and keeps each above
 * the other children of its root widget. addPopUp appends an entry, with a cover beneath it when
 * modal, and restack turns the list order into Qt's stacking order. An event filter on the
 * application and on the roots resizes covers, restacks when a root gains a child, and detects
 * presses. notifyOutside then decides which pop-ups a press lies outside of and tells them through
 * their handler and an event.
 */
#include "platform/ui/PopUpManager.h"

#include "platform/EventDispatcher.h"
#include "platform/Value.h"
#include "platform/ui/UIComponent.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace platform::ui {

namespace {

// Invisible because it paints nothing and has no system background, so the root shows through.
// Accepting the mouse and wheel events keeps Qt from propagating them to the root, which is the
// cover's parent.
class ModalCover : public QWidget {
 public:
  explicit ModalCover(QWidget* root) : QWidget(root) {
    setObjectName("modalWindow");
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(root->rect());
  }

 protected:
  void paintEvent(QPaintEvent*) override {}
  // Everything that reaches the cover stops here.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void wheelEvent(QWheelEvent* e) override { e->accept(); }
};

// The guarded pointers turn null when their widget is destroyed elsewhere; prune() later drops
// entries whose pop-up is gone. `cover` stays null for a pop-up that is not modal.
struct Entry {
  QPointer<QWidget> popup;
  QPointer<QWidget> cover;
  QPointer<QWidget> root;
  bool modal = false;
  std::function<void(QWidget*)> outside;
  bool swallowOutside = false;
};

class Manager : public QObject {
 public:
  static Manager& get() {
    // Created on first use and never deleted, so the installed event filter stays valid while
    // widgets are torn down at exit.
    static Manager* m = new Manager;
    return *m;
  }

  std::vector<Entry> entries;
  QPointer<QWidget> appRoot;
  bool filtering = false;
  bool restacking = false;

  void prune() {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.popup; }),
                  entries.end());
  }

  Entry* find(const QWidget* w) {
    for (Entry& e : entries)
      if (e.popup == w) return &e;
    return nullptr;
  }

  // Without an application object nothing is installed and `filtering` stays false, so the next
  // addPopUp tries again.
  void ensureFilter() {
    if (!filtering && qApp) {
      qApp->installEventFilter(this);
      filtering = true;
    }
  }

  // Keeps covers and pop-ups above the root's other children, in the order they opened.
  void restack(QWidget* root) {
    if (restacking) return;
    restacking = true;
    for (Entry& e : entries) {
      // Raising in list order leaves the last entry on top, and each cover directly beneath its
      // own pop-up: for a modal A and then a plain B the order becomes cover of A, A, B.
      if (e.root != root) continue;
      if (e.cover) e.cover->raise();
      if (e.popup) e.popup->raise();
    }
    restacking = false;
  }

  // A widget counts as inside itself, since the walk starts at `w` and not at its parent.
  static bool isInside(const QWidget* w, const QWidget* container) {
    for (const QWidget* p = w; p; p = p->parentWidget())
      if (p == container) return true;
    return false;
  }

  // A root's events arrive here twice, once through the application filter and once through the
  // filter on the root. Both passes must therefore be harmless to repeat: setting the cover's
  // geometry is, and a repeated press is recognised by its timestamp and position.
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() == QEvent::Resize) {
      for (Entry& e : entries)
        if (e.root == obj && e.cover) e.cover->setGeometry(e.root->rect());
    } else if (ev->type() == QEvent::ChildAdded && !restacking) {
      auto* w = qobject_cast<QWidget*>(obj);
      if (w && std::any_of(entries.begin(), entries.end(), [w](const Entry& e) { return e.root == w; })) {
        QObject* child = static_cast<QChildEvent*>(ev)->child();
        // A new ordinary child lands on top of its siblings, so covers and pop-ups have to be
        // raised over it again. Widgets that are registered pop-ups themselves need no such
        // correction.
        if (!find(qobject_cast<QWidget*>(child))) restack(w);
      }
    } else if (ev->type() == QEvent::MouseButtonPress) {
      // Application filters see a press once per receiver while it propagates to the
      // parents; only the first (innermost) receiver counts.
      auto* pressed = qobject_cast<QWidget*>(obj);
      auto* me = static_cast<QMouseEvent*>(ev);
      // (a new press ends a swallowed one whose release went elsewhere)
      if (pressed) swallowing_ = false;
      if (pressed && !entries.empty()) {
        const auto stamp = me->timestamp();
        const QPointF global = me->globalPosition();
        // The position is compared as well as the timestamp, so two presses within the same
        // millisecond at different places still count as two.
        if (!(haveLast_ && stamp == lastStamp_ && global == lastGlobal_)) {
          haveLast_ = true;
          lastStamp_ = stamp;
          lastGlobal_ = global;
          if (notifyOutside(pressed)) {
            swallowing_ = true;
            return true;
          }
        }
      }
    } else if (swallowing_ && qobject_cast<QWidget*>(obj)) {
      // The rest of a swallowed press: its moves, a double click and the release.
      switch (ev->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
          return true;
        case QEvent::MouseButtonRelease:
          // With several buttons down, releasing one leaves the others in buttons(), and
          // swallowing goes on until the last is up.
          if (static_cast<QMouseEvent*>(ev)->buttons() == Qt::NoButton) swallowing_ = false;
          return true;
        default:
          break;
      }
    }
    return false;
  }

  // Tells every pop-up the press lies outside of; true when one of them swallows it.
  bool notifyOutside(QWidget* pressed) {
    bool swallow = false;
    prune();
    // Work on a copy: handlers may open or remove pop-ups.
    std::vector<Entry> snapshot = entries;
    for (size_t i = 0; i < snapshot.size(); ++i) {
      Entry& e = snapshot[i];
      // A pop-up that an earlier handler removed is hidden at once but deleted later, so its
      // pointer can still be set here; the visibility test skips it.
      if (!e.popup || !e.popup->isVisible()) continue;
      if (isInside(pressed, e.popup)) continue;
      // Inside a pop-up opened later (a sub-menu) is not outside.
      bool inLater = false;
      // "Later" means further along the list, so bringToFront changes the outcome. With A, modal B
      // and then C open, a press on B's cover reaches B and C but not A, while a press inside C
      // reaches none of them.
      for (size_t j = i + 1; j < snapshot.size(); ++j)
        if (snapshot[j].popup && isInside(pressed, snapshot[j].popup)) inLater = true;
      if (inLater) continue;
      // A press beneath a later modal cover does not reach this pop-up at all.
      bool blocked = false;
      for (size_t j = i + 1; j < snapshot.size(); ++j)
        if (snapshot[j].modal && snapshot[j].cover && snapshot[j].popup && snapshot[j].popup->isVisible() &&
            !isInside(pressed, snapshot[j].cover) && !isInside(pressed, snapshot[j].popup))
          blocked = true;
      if (blocked) continue;
      // Presses on a later cover go to that cover's own pop-up only.
      for (size_t j = i + 1; j < snapshot.size(); ++j)
        if (snapshot[j].cover && isInside(pressed, snapshot[j].cover)) blocked = true;
      if (blocked) continue;
      QPointer<QWidget> popup = e.popup;
      // Taken from the snapshot before the handler runs, so a handler that removes its own pop-up
      // still has the press swallowed.
      if (e.swallowOutside) swallow = true;
      if (e.outside) e.outside(pressed);
      // The handler may have destroyed the pop-up outright. After removePopUp the object still
      // exists until the event loop deletes it, so the event is still sent.
      if (!popup) continue;
      if (auto* d = dynamic_cast<EventDispatcher*>(popup.data())) {
        Record r{{"relatedObject", Value::object<QWidget*>(pressed)}};
        d->dispatchEvent(PopUpManager::EVENT_MOUSE_DOWN_OUTSIDE, Value(std::move(r)), false);
      }
    }
    return swallow;
  }

  bool swallowing_ = false;
  bool haveLast_ = false;
  quint64 lastStamp_ = 0;
  QPointF lastGlobal_;
};

}  // namespace

void PopUpManager::setRoot(QWidget* root) { Manager::get().appRoot = root; }

// The registered root is held by a guarded pointer; once it is destroyed, the window of `near` is
// used again.
QWidget* PopUpManager::root(QWidget* near) {
  Manager& m = Manager::get();
  if (m.appRoot) return m.appRoot;
  if (near) return near->window();
  return QApplication::activeWindow();
}

void PopUpManager::addPopUp(QWidget* popup, QWidget* parent, bool modal) {
  if (!popup) return;
  Manager& m = Manager::get();
  m.prune();
  QWidget* r = root(parent);
  if (!r) return;
  if (m.find(popup)) removePopUp(popup);
  m.ensureFilter();
  r->removeEventFilter(&m);
  r->installEventFilter(&m);
  Entry e;
  e.popup = popup;
  e.root = r;
  e.modal = modal;
  // Attaching the cover and the pop-up makes the root send ChildAdded before the entry is in the
  // list. The flag keeps the filter from restacking during that time; restack() runs once the list
  // is complete.
  m.restacking = true;
  if (modal) {
    auto* cover = new ModalCover(r);
    cover->show();
    cover->raise();
    e.cover = cover;
  }
  // A widget that was never shown is hidden too, so only the explicit flag tells a deliberate
  // hide() from a fresh widget. It is read before setParent(), which itself hides the widget.
  const bool hiddenOnPurpose = popup->testAttribute(Qt::WA_WState_ExplicitShowHide) && popup->isHidden();
  popup->setParent(r);
  m.entries.push_back(e);
  m.restacking = false;
  m.restack(r);
  // Children are created before the pop-up becomes visible. The later show event calls
  // initialize() again, which then does nothing.
  if (auto* c = qobject_cast<UIComponent*>(popup)) c->initialize();
  if (!hiddenOnPurpose) popup->show();
  popup->raise();
}

void PopUpManager::centerPopUp(QWidget* popup) {
  if (!popup) return;
  QWidget* r = popup->parentWidget() ? popup->parentWidget() : root(popup);
  if (!r) return;
  // Uses the present size, so a pop-up resized afterwards must be centred again. A 300x200 pop-up
  // on an 800x600 root goes to (250, 200); one wider than the root gets a negative x.
  popup->move((r->width() - popup->width()) / 2, (r->height() - popup->height()) / 2);
}

void PopUpManager::bringToFront(QWidget* popup) {
  Manager& m = Manager::get();
  m.prune();
  auto it = std::find_if(m.entries.begin(), m.entries.end(), [popup](const Entry& e) { return e.popup == popup; });
  if (it == m.entries.end()) return;
  Entry e = *it;
  // Moving the entry to the end changes both the stacking and which pop-ups count as opened later
  // for outside presses.
  m.entries.erase(it);
  m.entries.push_back(e);
  m.restack(e.root);
}

void PopUpManager::removePopUp(QWidget* popup) {
  Manager& m = Manager::get();
  auto it = std::find_if(m.entries.begin(), m.entries.end(), [popup](const Entry& e) { return e.popup == popup; });
  if (it == m.entries.end()) return;
  Entry e = *it;
  // The entry leaves the list before anything is hidden, so a nested call for the same pop-up
  // finds nothing and returns.
  m.entries.erase(it);
  if (e.cover) {
    e.cover->hide();
    e.cover->deleteLater();
  }
  if (e.popup) {
    e.popup->hide();
    e.popup->setParent(nullptr);
    // Deferred deletion lets a handler of the pop-up remove it and still return into a living
    // object.
    e.popup->deleteLater();
  }
}

bool PopUpManager::isPopUp(const QWidget* popup) { return Manager::get().find(popup) != nullptr; }

bool PopUpManager::isModal(const QWidget* popup) {
  Entry* e = Manager::get().find(popup);
  return e && e->modal;
}

QWidget* PopUpManager::coverOf(const QWidget* popup) {
  Entry* e = Manager::get().find(popup);
  return e ? e->cover.data() : nullptr;
}

std::vector<QWidget*> PopUpManager::popUps() {
  Manager& m = Manager::get();
  m.prune();
  std::vector<QWidget*> r;
  for (Entry& e : m.entries) r.push_back(e.popup);
  return r;
}

void PopUpManager::setOutsidePressHandler(QWidget* popup, std::function<void(QWidget*)> handler, OutsidePress press) {
  if (Entry* e = Manager::get().find(popup)) {
    e->outside = std::move(handler);
    e->swallowOutside = press == OutsidePress::Swallow;
  }
}

}  // namespace platform::ui
