/*
 * Turns arrays of data items into rows or buttons, and stacks arbitrary widgets in a scrolling
 * container. New data or a new row factory rebuilds the child widgets from scratch, and the next
 * layout pass places them. In the list, mouse events on rows change three indices (selected,
 * caret, pressed), which are then pushed back to the rows as flags that decide how each one draws.
 * Changes of selection are announced with a change event after the flags are up to date.
 */
#include "components/framework/Lists.h"

#include "components/framework/Icons.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace components {

using platform::Value;

// ---- ItemRenderer -----------------------------------------------------------------------

ItemRenderer::ItemRenderer(QWidget* parent) : UIComponent(parent) { setMouseChildren(false); }

// Runs dataChanged() even when the value equals the old one, so a renderer can be refreshed by
// setting the same data again.
void ItemRenderer::setData(const Value& data) {
  data_ = data;
  dataChanged();
  invalidateDisplayList();
}

// An unchanged flag returns early here and in the two setters below. The list can therefore push
// flags to every row after each mouse event, and only rows that differ react.
void ItemRenderer::setSelected(bool v) {
  if (v == selected_) return;
  selected_ = v;
  flagsChanged();
}

void ItemRenderer::setDown(bool v) {
  if (v == down_) return;
  down_ = v;
  flagsChanged();
}

void ItemRenderer::setShowsCaret(bool v) {
  if (v == caret_) return;
  caret_ = v;
  flagsChanged();
}

std::string ItemRenderer::label() const {
  if (data_.isText()) return data_.toText();
  Value l = data_.get("label");
  return l.isNone() ? std::string() : l.toText();
}

// Selection outranks hover: a pressed row already looks selected before the click completes, and
// the caret row looks hovered without the mouse over it.
std::string ItemRenderer::rowState() const {
  if (selected_ || down_) return "selected";
  if (hovered_ || caret_) return "hovered";
  return "normal";
}

void ItemRenderer::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  flagsChanged();
  UIComponent::enterEvent(e);
}

void ItemRenderer::leaveEvent(QEvent* e) {
  hovered_ = false;
  flagsChanged();
  UIComponent::leaveEvent(e);
}

// ---- List -------------------------------------------------------------------------------

namespace {
class PlainRow : public ItemRenderer {
 public:
  PlainRow() {
    label_ = new Label(this);
    label_->setTextColor(0x000000);
  }
  void dataChanged() override { label_->setText(label()); }
  void updateDisplayList(double w, double h) override {
    // Leaves 5 pixels free on both sides, so a row 200 wide gets a label 190 wide; rows narrower
    // than 10 clamp to 0.
    label_->setGeometry(5, 0, std::max(0, static_cast<int>(w) - 10), static_cast<int>(h));
    graphics().clear();
    graphics().beginFill(rowState() == "normal" ? 0xFFFFFF : 0xCBDDFB, 1);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
  }
  Label* label_;
};
}  // namespace

namespace {
// Thin touch-style scroll indicators.
const char* kScrollBarStyle =
    "QAbstractScrollArea, QWidget#qt_scrollarea_viewport { background: transparent; border: none; }"
    "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
    "QScrollBar:horizontal { height: 6px; background: transparent; margin: 0; }"
    "QScrollBar::handle { background: rgba(150,150,150,180); border-radius: 3px; min-height: 20px; min-width: 20px; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }";
}  // namespace

List::List(QWidget* parent) : SkinnableComponent("List", parent) {
  scroller_ = new QScrollArea(this);
  scroller_->setStyleSheet(kScrollBarStyle);
  scroller_->setObjectName("scroller");
  scroller_->setFrameShape(QFrame::NoFrame);
  // The scroll area must not size the data group, because layoutParts() sets its size from the
  // rows. setWidget() below also hands ownership of the group to the scroll area.
  scroller_->setWidgetResizable(false);
  scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller_->setAttribute(Qt::WA_TranslucentBackground);
  scroller_->viewport()->setAutoFillBackground(false);
  dataGroup_ = new platform::ui::UIComponent;
  dataGroup_->setName("dataGroup");
  scroller_->setWidget(dataGroup_);
  factory_ = [] { return new PlainRow; };
}

void List::setItemRenderer(ItemRendererFactory factory) {
  factory_ = std::move(factory);
  ownRenderer_ = true;
  rebuild();
}

// Does nothing once setItemRenderer() has been called, so the order in which skin and owner set
// their factories does not matter.
void List::setDefaultItemRenderer(ItemRendererFactory factory) {
  if (ownRenderer_) return;
  factory_ = std::move(factory);
  rebuild();
}

void List::setDataProvider(const platform::Array& items) {
  items_ = items;
  // The old indices mean nothing for new items, so all three are reset. No change event is sent
  // for this.
  selected_ = caret_ = pressed_ = -1;
  rebuild();
}

void List::rebuild() {
  for (ItemRenderer* r : rows_) {
    r->hide();
    r->setParent(nullptr);
    // Deletion is deferred because a row's own click can lead here, through a change listener that
    // sets new data; deleting it at once would destroy a widget still handling its event. Hiding
    // and unparenting take it off the screen immediately.
    r->deleteLater();
  }
  rows_.clear();
  if (!factory_) return;
  for (size_t i = 0; i < items_.size(); ++i) {
    ItemRenderer* r = factory_();
    r->itemIndex = static_cast<int>(i);
    dataGroup_->addChild(r);
    r->setData(items_[i]);
    // Each listener captures its own copy of the index, which stays valid because any change of
    // items rebuilds all rows.
    const int index = static_cast<int>(i);
    r->addEventListener(platform::ui::UIComponent::EVENT_MOUSE_DOWN, [this, index](platform::Event&) {
      pressed_ = index;
      refreshFlags();
    }, this);
    r->addEventListener(platform::ui::UIComponent::EVENT_MOUSE_UP, [this](platform::Event&) {
      pressed_ = -1;
      refreshFlags();
    }, this);
    r->addEventListener(platform::ui::UIComponent::EVENT_CLICK, [this, index](platform::Event&) {
      // The caret is set first, so the refresh inside setSelectedIndex() covers both and change
      // listeners already see the new caret.
      caret_ = index;
      setSelectedIndex(index);
    }, this);
    rows_.push_back(r);
  }
  refreshFlags();
  invalidateDisplayList();
}

void List::refreshFlags() {
  for (ItemRenderer* r : rows_) {
    r->setSelected(r->itemIndex == selected_);
    r->setShowsCaret(r->itemIndex == caret_);
    r->setDown(r->itemIndex == pressed_);
  }
}

// An index outside the items becomes -1, meaning no selection: with 3 items, 3 gives -1. Flags are
// refreshed even when the index stays the same, since a click may have moved the caret.
void List::setSelectedIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  const bool changed = index != selected_;
  selected_ = index;
  refreshFlags();
  if (changed) dispatchEvent(EVENT_CHANGE);
}

Value List::selectedItem() const {
  return selected_ >= 0 && selected_ < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(selected_)] : Value();
}

// Assumes every row is as high as the first, or 24 when there are none. With no rows, the default
// minimum of 5 and a gap of 2, the result is 5 * 24 + 4 * 2 = 128.
double List::measuredRowsHeight() const {
  int rowH = rows_.empty() ? 24 : rows_.front()->rowHeight();
  int n = std::max<int>(requestedMinRowCount, static_cast<int>(rows_.size()));
  return n * rowH + std::max(0, n - 1) * gap;
}

void List::layoutParts(double w, double h) {
  // Without a skin the list is bare: its scroller covers it, with no border and nothing
  // drawn behind the rows. A skin places the scroller inside its own chrome afterwards.
  if (!skin()) scroller_->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h));
  // The scroller's left inset is taken to apply on the right too: at x 3 in a list 200 wide, rows
  // are 194 wide.
  const int vw = std::max(0, static_cast<int>(w) - 2 * static_cast<int>(scroller_->x()));
  int y = 0;
  for (ItemRenderer* r : rows_) {
    r->setGeometry(0, y, vw, r->rowHeight());
    y += r->rowHeight() + gap;
  }
  // Drops the gap added after the last row; with no rows, the clamp keeps the height from going
  // negative.
  dataGroup_->resize(vw, std::max(y - gap, 0));
}

// ---- SkinnableContainer -----------------------------------------------------------------

SkinnableContainer::SkinnableContainer(QWidget* parent) : SkinnableComponent("SkinnableContainer", parent) {
  background_ = new platform::ui::UIComponent(this);
  background_->setName("background");
  background_->setMouseEnabled(false);
  scroller_ = new QScrollArea(this);
  scroller_->setStyleSheet(kScrollBarStyle);
  scroller_->setObjectName("scroller");
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(false);
  scroller_->viewport()->setAutoFillBackground(false);
  scroller_->setAttribute(Qt::WA_TranslucentBackground);
  content_ = new platform::ui::UIComponent;
  content_->setName("contentGroup");
  scroller_->setWidget(content_);
  // Watching the content group itself reports children that leave it without going through
  // removeElement(), such as deleted ones.
  content_->installEventFilter(this);
}

void SkinnableContainer::addElement(QWidget* e) { addElementAt(e, numElements()); }

void SkinnableContainer::addElementAt(QWidget* e, int index) {
  content_->addChildAt(e, index);
  e->installEventFilter(this);
  invalidateDisplayList();
}

void SkinnableContainer::removeElement(QWidget* e) {
  content_->removeChild(e);
  invalidateDisplayList();
}

void SkinnableContainer::removeElementAt(int index) { removeElement(getElementAt(index)); }

int SkinnableContainer::numElements() const { return content_->numChildren(); }

QWidget* SkinnableContainer::getElementAt(int index) const { return content_->getChildAt(index); }

bool SkinnableContainer::eventFilter(QObject* o, QEvent* e) {
  // An element that changes its height re-stacks a vertical content group.
  if (o != content_ && e->type() == QEvent::Resize && contentLayout == "vertical") invalidateDisplayList();
  if (o == content_ && e->type() == QEvent::ChildRemoved) invalidateDisplayList();
  return SkinnableComponent::eventFilter(o, e);
}

void SkinnableContainer::layoutParts(double w, double h) {
  background_->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h));
  scroller_->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h));
  layoutContent();
}

// Vertical layout overrides element positions and skips hidden elements; otherwise positions are
// left alone and only the extent is measured. With heights 20 and 30 and a gap of 5, the elements
// land at y 0 and 25, and maxB is 60, including the gap after the last.
void SkinnableContainer::layoutContent() {
  int maxR = 0, maxB = 0;
  if (contentLayout == "vertical") {
    int y = 0;
    const int vw = scroller_->viewport()->width();
    for (int i = 0; i < content_->numChildren(); ++i) {
      QWidget* c = content_->getChildAt(i);
      if (c->isHidden()) continue;
      c->move(0, y);
      // Only a zero width is filled in, so an element with its own width keeps it.
      if (c->width() == 0) c->resize(vw, c->height());
      y += c->height() + static_cast<int>(contentGap);
      maxR = std::max(maxR, c->x() + c->width());
    }
    maxB = y;
  } else {
    for (int i = 0; i < content_->numChildren(); ++i) {
      QWidget* c = content_->getChildAt(i);
      maxR = std::max(maxR, c->x() + c->width());
      maxB = std::max(maxB, c->y() + c->height());
    }
  }
  // The group is never smaller than the viewport, and grows beyond it when the elements need
  // scrolling.
  content_->resize(std::max(maxR, scroller_->viewport()->width()), std::max(maxB, scroller_->viewport()->height()));
}

// ---- ButtonBar --------------------------------------------------------------------------

ButtonBar::ButtonBar(QWidget* parent) : SkinnableComponent("ButtonBar", parent) {}

void ButtonBar::createChildren() {
  SkinnableComponent::createChildren();
  rebuild();
}

// Before initialization the items are only stored; createChildren() then builds the buttons from
// them.
void ButtonBar::setDataProvider(const platform::Array& items) {
  items_ = items;
  selected_ = -1;
  if (isInitialized()) rebuild();
}

void ButtonBar::rebuild() {
  for (ToggleButton* b : buttons_) removeChild(b);
  buttons_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    ToggleButton* b = buttonFactory ? buttonFactory() : new ToggleButton;
    const Value& item = items_[i];
    b->setLabel(item.isText() ? item.toText() : item.get("label").toText());
    b->setIcon(Icons::get(item.get("icon").toText()));
    const int index = static_cast<int>(i);
    b->addEventListener(platform::ui::UIComponent::EVENT_CLICK, [this, index](platform::Event&) { setSelectedIndex(index); }, this);
    addChild(b);
    buttons_.push_back(b);
  }
  invalidateDisplayList();
}

// Sends the change event on every call, even for the same index, unlike the list. An index
// matching no button, such as -1, deselects them all.
void ButtonBar::setSelectedIndex(int i) {
  selected_ = i;
  for (size_t k = 0; k < buttons_.size(); ++k) buttons_[k]->setSelected(static_cast<int>(k) == i);
  dispatchEvent(EVENT_CHANGE);
}

void ButtonBar::layoutParts(double w, double h) {
  if (buttons_.empty()) return;
  const double n = static_cast<double>(buttons_.size());
  const double bw = (w - gap * (n - 1)) / n;
  for (size_t k = 0; k < buttons_.size(); ++k) {
    const double x = k * (bw + gap);
    // Both edges are rounded and the width is their difference, so rounding errors do not add up.
    // Three buttons in 100 pixels without a gap get edges 0, 33, 67 and 100, thus widths 33, 34
    // and 33.
    buttons_[k]->setGeometry(static_cast<int>(std::lround(x)), 0,
                             static_cast<int>(std::lround(x + bw)) - static_cast<int>(std::lround(x)),
                             static_cast<int>(h));
  }
}

}  // namespace components
