/*
 * Builds a themed box that can be dragged by its header, and places and repaints its parts at each
 * layout. createChildren makes the parts and takes the focus, addEvents connects them, and
 * removeAllItems undoes both so that the panel can be built again. The close icon only sends
 * EVENT_CLOSE; what happens to the panel then is up to the listener.
 */
#include "components/CustomPanel.h"

#include "components/CustomIcon.h"
#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "components/Theme.h"
#include "components/framework/Icons.h"

#include <QApplication>


namespace components {

using platform::ui::Filter;
using platform::ui::UIComponent;

CustomPanel::CustomPanel(QWidget* parent) : UIComponent(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFilters({Filter::dropShadow(2, 90, 0x000000, 0.1, 4, 4, 1, 1, false, false)});
}

void CustomPanel::setTitle(const std::string& title) {
  title_ = title;
  if (lblTitle_) lblTitle_->setText(title);
}

void CustomPanel::setIsClose(bool v) {
  isClose_ = v;
  if (ciClose_) ciClose_->setVisible(v);
}

void CustomPanel::createChildren() {
  if (!lblTitle_) {
    lblTitle_ = KVDisplayUtils::createLabel("", KVStyleFactory::STYLE_NORMAL_TITLE, 60, 18);
    lblTitle_->setObjectName("lblTitle");
    // Lets presses on the title fall through to the drag strip beneath it.
    lblTitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblTitle_->setTextColor(0xFFFFFF);
    lblTitle_->setFontSize(16);
    platform::ui::setFilters(lblTitle_, {Filter::dropShadow(1, 270, 0x000000, 1, 0, 0, 1, 1, false, false)});
    addChild(lblTitle_);
  }
  if (!spDrag_) {
    spDrag_ = new UIComponent;
    spDrag_->setName("spDrag");
    // At the bottom of the stack, so that the close icon above it gets its own presses.
    addChildAt(spDrag_, 0);
  }
  if (!ciClose_) {
    ciClose_ = new CustomIcon;
    ciClose_->setName("ciClose");
    ciClose_->setIsDefaultIconWidth(false);
    ciClose_->resize(30, 40);
    ciClose_->setIsBG(false);
    ciClose_->setIcon(Icons::get(Icons::CLOSE));
    ciClose_->hide();
    addChild(ciClose_);
  }
  ciClose_->setVisible(isClose_);
  lblTitle_->setText(title_);
  setFocus(Qt::OtherFocusReason);
}

void CustomPanel::updateDisplayList(double w, double h) {
  (void)h;
  if (ciClose_) {
    ciClose_->resize(ciClose_->width(), headerHeight - 2);
    ciClose_->move(static_cast<int>(w) - 30 - 4, 2);
  }
  if (lblTitle_) {
    const int lh = lblTitle_->height();
    // With a panel width of 300 the label runs from 10 to 261 and the close icon starts at 266, so
    // a long title stays clear of it. A label 18 high sits at y 13.
    lblTitle_->setGeometry(intPad, 2 + (headerHeight - lh) / 2, std::max(0, static_cast<int>(w) - 49), lh);
  }
  drawBG();
}

void CustomPanel::drawBG() {
  const double W = width(), H = height(), r = radius_;
  const ThemeColors& t = theme();
  platform::Graphics& g = graphics();
  g.clear();
  // Three layers, back to front: a faint rim over the full box, the body inset by 2, and the
  // header, which must come after the body because the two overlap.
  g.beginFill(t.headerColor, 0.4);
  g.drawRoundRectComplex(0, 0, W, H, r, r, r, r);
  g.endFill();
  g.beginFill(t.bgColor, 1);
  g.drawRoundRectComplex(2, 2, W - 4, H - 4, r, r, r, r);
  g.endFill();
  g.beginFill(t.headerColor, 1);
  g.drawRoundRectComplex(1, 1, W - 2, headerHeight, r, r, 0, 0);
  g.endFill();
  update();
  if (spDrag_) {
    spDrag_->setGeometry(0, 0, static_cast<int>(W), headerHeight + 2);
    platform::Graphics& d = spDrag_->graphics();
    d.clear();
    d.beginFill(0x000000, 0);
    d.drawRoundRectComplex(2, 2, W - 4, headerHeight, r, r, 0, 0);
    d.endFill();
    spDrag_->update();
  }
}

// Walks Qt's focus chain from the focused control until another one in the panel takes Tab, or
// until it is back at the start. Returning true in both cases tells Qt that the key is used up, so
// the focus does not leave the panel. Controls with a focus proxy are skipped, since the proxy
// stands in the chain itself.
bool CustomPanel::focusNextPrevChild(bool next) {
  auto takesTab = [this](QWidget* w) {
    return w != this && isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           w->isEnabled() && w->isVisibleTo(this);
  };
  QWidget* start = QApplication::focusWidget();
  if (!start || (start != this && !isAncestorOf(start))) start = this;
  // The window's focus chain holds the tab order set on the controls; the panel's loop
  // is that order with everything outside the panel left out.
  QWidget* w = start;
  for (;;) {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == start) break;
    if (takesTab(w)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  // No other control in the panel: the focus stays where it is.
  return true;
}

void CustomPanel::addEvents() {
  if (listening_) return;
  listening_ = true;
  addEventListener(UIComponent::EVENT_KEY_DOWN, [this](platform::Event& e) { keyDownHandler(e); }, this);
  if (ciClose_)
    ciClose_->addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) { dispatchEvent(EVENT_CLOSE); }, this);
  if (spDrag_) {
    spDrag_->addEventListener(UIComponent::EVENT_MOUSE_DOWN, [this](platform::Event& e) {
      if (dragging_) return;
      dragging_ = true;
      QPointF stage(e.data()["stageX"].toNumber(), e.data()["stageY"].toNumber());
      QWidget* p = parentWidget();
      const QPointF pointer = p ? QPointF(p->mapFrom(window(), stage.toPoint())) : stage;
      // The grip point inside the panel stays fixed during the drag: a panel at (100, 50) pressed
      // at (130, 60) gives (30, 10), so a pointer at (150, 90) moves the panel to (120, 80).
      dragOffset_ = pointer - QPointF(pos());
    }, this);
    spDrag_->addEventListener(UIComponent::EVENT_MOUSE_MOVE, [this](platform::Event& e) {
      if (!dragging_) return;
      // Stage coordinates of the strip's window; the panel's parent is the root.
      QPointF stage(e.data()["stageX"].toNumber(), e.data()["stageY"].toNumber());
      QWidget* p = parentWidget();
      QPointF inParent = p ? QPointF(p->mapFrom(window(), stage.toPoint())) : stage;
      move((inParent - dragOffset_).toPoint());
    }, this);
    spDrag_->addEventListener(UIComponent::EVENT_MOUSE_UP, [this](platform::Event&) { dragging_ = false; }, this);
  }
}

void CustomPanel::removeEvents() {
  if (!listening_) return;
  listening_ = false;
  // The mouse-up would no longer be heard, so a drag in progress ends here.
  dragging_ = false;
  removeEventListeners(this);
  if (ciClose_) ciClose_->removeEventListeners(this);
  if (spDrag_) spDrag_->removeEventListeners(this);
}

void CustomPanel::removeAllItems() {
  // Must come first: removeEvents uses the child pointers, and the next call gives the widgets up
  // for deletion.
  removeEvents();
  KVDisplayUtils::removeAllItems(this);
  lblTitle_ = nullptr;
  spDrag_ = nullptr;
  ciClose_ = nullptr;
}

}  // namespace components
