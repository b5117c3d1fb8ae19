#pragma once

// The component life cycle of the toolkit on top of QWidget:
//  - createChildren() runs once, the first time the component is initialised (when it is
//    added through addChild/addChildAt, opened as a pop-up, shown, or initialize() is called);
//  - invalidateDisplayList() asks for a layout pass: updateDisplayList(width, height) runs at
//    the clock's next frame (several invalidations make one pass), also while hidden, and
//    is followed by the "updateComplete" notice; a size change invalidates by itself;
//  - addEvents()/removeEvents() attach and detach a component's own listeners;
//    removeAllItems() detaches them and empties the component.
// A component is also an EventDispatcher whose parentDispatcher() is the nearest ancestor
// component, so that bubbling events reach the containers. Mouse and key input arrive as
// the runtime's events: "mouseDown", "mouseUp", "click", "doubleClick", "mouseMove",
// "rollOver", "rollOut", "keyDown", "keyUp", "focusIn", "focusOut" (mouse and key events
// bubble). Each component draws its own Graphics recording under its children and
// carries its display name as objectName.

#include "platform/EventDispatcher.h"
#include "platform/Graphics.h"
#include "platform/ui/DisplayEffect.h"

#include <QWidget>

#include <string>
#include <vector>

namespace platform::ui {

class UIComponent : public QWidget, public EventDispatcher, public SelfEffects {
  Q_OBJECT
 public:
  static inline const std::string EVENT_UPDATE_COMPLETE = "updateComplete";
  static inline const std::string EVENT_CREATION_COMPLETE = "creationComplete";
  static inline const std::string EVENT_MOUSE_DOWN = "mouseDown";
  static inline const std::string EVENT_MOUSE_UP = "mouseUp";
  static inline const std::string EVENT_MOUSE_MOVE = "mouseMove";
  static inline const std::string EVENT_CLICK = "click";
  static inline const std::string EVENT_DOUBLE_CLICK = "doubleClick";
  static inline const std::string EVENT_ROLL_OVER = "rollOver";
  static inline const std::string EVENT_ROLL_OUT = "rollOut";
  static inline const std::string EVENT_KEY_DOWN = "keyDown";
  static inline const std::string EVENT_KEY_UP = "keyUp";
  static inline const std::string EVENT_FOCUS_IN = "focusIn";
  static inline const std::string EVENT_FOCUS_OUT = "focusOut";

  explicit UIComponent(QWidget* parent = nullptr);
  ~UIComponent() override;

  // Runs createChildren() once; later calls do nothing.
  void initialize();
  bool isInitialized() const { return initialized_; }

  void invalidateDisplayList();
  bool isDisplayListInvalid() const { return layoutPending_; }
  // Runs a pending layout pass at once.
  void validateNow();
  // Forgets every queued layout pass, for when the clock's queue that would have run them
  // is dropped: a component that outlives the window (the menu bar, the palette) then
  // queues its next pass anew instead of waiting for one that never comes.
  static void forgetPendingLayouts();

  // The component's own drawing surface, painted under its children.
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  // Display name and child list (children are the direct child widgets, bottom first).
  std::string name() const;
  void setName(const std::string& name);
  QWidget* getChildByName(const std::string& name) const;
  int numChildren() const;
  QWidget* getChildAt(int index) const;
  int getChildIndex(const QWidget* child) const;
  // Adds on top (or at the index); initialises a component child and shows the child
  // unless it was hidden on purpose.
  void addChild(QWidget* child);
  void addChildAt(QWidget* child, int index);
  void setChildIndex(QWidget* child, int index);
  // Detaches the child and deletes it later.
  void removeChild(QWidget* child);
  void removeChildAt(int index);

  // Touch input: mouseEnabled off lets presses pass through the component itself;
  // mouseChildren off makes every child transparent, so that the component gets them.
  void setMouseEnabled(bool enabled);
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseChildren(bool enabled);
  bool mouseChildren() const { return mouseChildren_; }

  void setAlpha(double a) { platform::ui::setAlpha(this, a); }
  double alpha() const { return platform::ui::alpha(this); }
  void setFilters(std::vector<Filter> f) { platform::ui::setFilters(this, std::move(f)); }
  std::vector<Filter> filters() const { return platform::ui::filters(this); }

  // With this on, filters apply to the component's own drawing while it paints (within
  // its bounds) instead of to the component and its children as one layer; it lets a
  // filtered part sit inside a faded or filtered container.
  void setPaintFiltersItself(bool on);
  bool paintsAlphaItself() const override { return false; }
  bool paintsFiltersItself() const override { return paintFiltersItself_; }
  bool paintsColorItself() const override { return false; }
  void effectsChanged() override { update(); }

  void setX(int x) { move(x, y()); }
  void setY(int y) { move(x(), y); }
  void setWidth(int w) { resize(w, height()); }
  void setHeight(int h) { resize(width(), h); }
  void setSize(int w, int h) { resize(w, h); }

  virtual void addEvents() {}
  virtual void removeEvents() {}
  // removeEvents(), then removes every element of the content group (see contentGroup()).
  virtual void removeAllItems();
  // Where the component keeps its content elements; a skinnable container answers its
  // content group so that emptying it keeps the container's own chrome.
  virtual QWidget* contentGroup() { return this; }

  EventDispatcher* parentDispatcher() const override;
  // The nearest ancestor that is a component (or none).
  static UIComponent* componentOf(const QWidget* w);

 protected:
  virtual void createChildren() {}
  virtual void updateDisplayList(double width, double height);

  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

  // Sends a mouse-style event with localX/localY/stageX/stageY.
  void dispatchMouse(const std::string& type, const QPointF& local, bool bubbles = true);

 private:
  void applyMouseChildren(QWidget* child);
  Graphics graphics_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool layoutPending_ = false;
  std::uint64_t layoutTimer_ = 0;
  bool mouseEnabled_ = true;
  bool mouseChildren_ = true;
  bool pressedInside_ = false;
  bool paintFiltersItself_ = false;
};

}  // namespace platform::ui
