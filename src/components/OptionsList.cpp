/*
 * Turns an array of entries into a panel of menu rows and separators and runs the roll-over, tap
 * and sub-menu handling. setDataProvider() makes the widgets, and the layout pass stacks them and
 * derives the panel's height. Roll events go to the list, which closes the previous row's sub-menu
 * and tells the new row to open its own, again an OptionsList but shown as a pop-up. A tap sends
 * the edit event, and a row re-sends such events from its sub-menu. Source and dispatch flag must
 * be set before the entries, because rows copy them when they are made.
 */
#include "components/OptionsList.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "components/framework/Icons.h"
#include "model/constants/Constants.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/events/UIEvent.h"
#include "platform/ui/PopUpManager.h"

#include <numbers>

namespace components {

using platform::Value;
using platform::ui::PopUpManager;
using platform::ui::UIComponent;

// ---- OptionsListItem --------------------------------------------------------------------

OptionsListItem::OptionsListItem(QWidget* parent) : UIComponent(parent) {
  // The row has to receive clicks and rolls itself, whichever of its labels or icons lies under
  // the pointer.
  setMouseChildren(false);
  resize(width(), model::Constants::INT_OPTIONS_ITEM_HEIGHT);
}

// The open sub-menu is a pop-up with a handler that captures this row, so it must be closed before
// the row goes.
OptionsListItem::~OptionsListItem() { removeSubMenuOptions(); }

// The labels start empty; fill() at the end puts in the entry, which may have been set before the
// labels existed.
void OptionsListItem::createChildren() {
  lblName_ = KVDisplayUtils::createLabel("", KVStyleFactory::STYLE_BLACK_CONTENT, 80, 16);
  lblName_->setObjectName("lblName");
  lblName_->setWordWrap(false);
  addChild(lblName_);
  lblShortCut_ = KVDisplayUtils::createLabel("", KVStyleFactory::STYLE_BLACK_CONTENT, 50, 16);
  lblShortCut_->setObjectName("lblShortCut");
  lblShortCut_->setWordWrap(false);
  addChild(lblShortCut_);
  // The address of tapListening_ serves as the listener's owner key, so this click handler can be
  // removed without touching the handlers the list registers under its own key.
  addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) { tapped(); }, &tapListening_);
  tapListening_ = true;
  fill();
}

// Takes a record with optional "label" and "shortcut", or any other value, whose text becomes the
// label with no shortcut. Before initialisation the entry is only stored, and createChildren()
// shows it later.
void OptionsListItem::setDataProvider(const Value& entry) {
  dataProvider_ = entry;
  if (entry.isRecord()) {
    label_ = entry.has("label") ? entry.get("label").toText() : std::string();
    shortCut_ = entry.has("shortcut") ? entry.get("shortcut").toText() : std::string();
  } else {
    label_ = entry.toText();
    shortCut_.clear();
  }
  if (isInitialized()) fill();
}

void OptionsListItem::fill() {
  if (!lblName_) return;
  lblName_->setText(label_);
  lblShortCut_->setText(shortCut_);
  const std::string iconName = dataProvider_.get("icon").toText();
  // The icon is made once, from the first entry that names one, and tinted a uniform grey.
  if (!icon_ && !iconName.empty()) {
    auto* d = new IconDisplay;
    d->setImage(Icons::get(iconName));
    d->sizeToImage();
    platform::ui::setColorTransform(d, platform::ui::ColorTransform::solid(0x676767));
    icon_ = d;
    addChild(d);
  }
  if (hasSubMenu()) {
    if (!shSubMenuIndicator_) {
      shSubMenuIndicator_ = new UIComponent;
      shSubMenuIndicator_->setName("shSubMenuIndicator");
      shSubMenuIndicator_->resize(INT_SUBMENU_INDICATOR_W, INT_SUBMENU_INDICATOR_H);
      addChild(shSubMenuIndicator_);
    }
    platform::Graphics& g = shSubMenuIndicator_->graphics();
    // Clearing first lets fill() run repeatedly without piling up arrows. The points (0,0), (0,8)
    // and (6,4) give a triangle pointing right that fills the 6 by 8 indicator.
    g.clear();
    g.beginFill(0x000000, 1);
    g.moveTo(0, 0);
    g.lineTo(0, 8);
    g.lineTo(6, 4);
    g.lineTo(0, 0);
    g.endFill();
    // A row with a sub-menu is no choice in itself, so it stops listening for taps; the flag keeps
    // the removal from running twice.
    if (tapListening_) {
      removeEventListeners(UIComponent::EVENT_CLICK, &tapListening_);
      tapListening_ = false;
    }
  }
  invalidateDisplayList();
}

// Sends the label and source as one record, unless dispatching is switched off; the sub-menu is
// closed in either case.
void OptionsListItem::tapped() {
  if (boolDispatchEvent_) {
    platform::Record payload{{"label", label_}, {"source", source_}};
    dispatchEvent(model::UIEvent(model::KVDiagramEventConstants::EVENT_EDIT_OPTIONS, true, false, Value(std::move(payload))));
  }
  removeSubMenuOptions();
}

// Centres the icon, or without one the label, vertically: a 16 high label in a row 24 high gets y
// = (24 - 16) / 2 = 4. With an icon, the label follows 10 pixels after its right edge.
void OptionsListItem::updateDisplayList(double w, double h) {
  if (!lblName_) return;
  if (icon_) {
    icon_->move(5, static_cast<int>((h - icon_->height()) / 2));
    lblName_->move(icon_->x() + icon_->width() + 10, icon_->y() + 2);
  } else {
    lblName_->move(5, static_cast<int>((h - lblName_->height()) / 2));
  }
  lblShortCut_->setGeometry(lblName_->x() + lblName_->width() + 5, lblName_->y(),
                            std::max(0, static_cast<int>(w) - lblName_->width() - 5), lblShortCut_->height());
  // The arrow is 6 wide, so starting 8 from the right leaves a margin of 2: in a row 110 wide it
  // covers 102 to 108.
  if (shSubMenuIndicator_) shSubMenuIndicator_->move(static_cast<int>(w) - 8, static_cast<int>((h - 8) / 2));
  drawBG(highlighted_);
}

// Remembers the state so that a layout pass repaints the same look. An unlit row is filled with
// alpha 0, which shows the panel's gradient through it.
void OptionsListItem::drawBG(bool highlight) {
  highlighted_ = highlight;
  platform::Graphics& g = graphics();
  g.clear();
  g.beginFill(0x6093F2, highlight ? 0.5 : 0);
  g.drawRect(0, 0, width(), height());
  g.endFill();
  update();
}

// Closes a sub-menu that is still open before making a new one, so a row has at most one.
void OptionsListItem::showSubMenuOptions() {
  removeSubMenuOptions();
  if (!hasSubMenu()) return;
  auto* sub = new OptionsList;
  sub->setName("subMenu");
  // Source, flag and width go in before the entries: rows copy the first two when they are made,
  // and separators take their first width from the list.
  sub->setSource(source_);
  sub->setBoolDispatchEvent(boolDispatchEvent_);
  sub->resize(110, sub->height());
  const Value entries = dataProvider_.get("subMenu");
  // A "subMenu" that is not an array becomes an empty array rather than none, so the list stays an
  // empty panel and is not torn down.
  sub->setDataProvider(entries.isArray() ? std::optional<platform::Array>(*entries.array()) : platform::Array{});
  PopUpManager::addPopUp(sub, this, false);
  QWidget* root = sub->parentWidget();
  // The sub-menu's left top corner goes to the row's right top corner, in the coordinates of the
  // pop-up's parent, or in global ones if it has none.
  const QPoint topRight = root ? mapTo(root, QPoint(width(), 0)) : mapToGlobal(QPoint(width(), 0));
  sub->move(topRight);
  uiSubMenuOptions_ = sub;
  // Events of the sub-menu's rows bubble to this row's menu as well.
  sub->addEventListener(model::KVDiagramEventConstants::EVENT_EDIT_OPTIONS, [this](platform::Event& e) {
    dispatchEvent(e);
  }, this);
  PopUpManager::setOutsidePressHandler(sub, [this](QWidget*) { removeSubMenuOptions(); });
}

// Does nothing when no sub-menu is open, so it can be called freely.
void OptionsListItem::removeSubMenuOptions() {
  if (!uiSubMenuOptions_) return;
  OptionsList* sub = uiSubMenuOptions_;
  // Cleared before the teardown, so that a nested call during it finds nothing left to close.
  uiSubMenuOptions_ = nullptr;
  PopUpManager::setOutsidePressHandler(sub, nullptr);
  sub->removeAllItems();
  PopUpManager::removePopUp(sub);
}

// Closes the sub-menu and drops the tap handler before the children go, then clears the child
// pointers; fill() and updateDisplayList() return early while lblName_ is null.
void OptionsListItem::removeAllItems() {
  removeSubMenuOptions();
  removeEventListeners(UIComponent::EVENT_CLICK, &tapListening_);
  tapListening_ = false;
  UIComponent::removeAllItems();
  lblName_ = lblShortCut_ = nullptr;
  icon_ = nullptr;
  shSubMenuIndicator_ = nullptr;
}

// ---- OptionsList ------------------------------------------------------------------------

OptionsList::OptionsList(QWidget* parent) : UIComponent(parent) {
  setFilters({platform::ui::Filter::dropShadow(2, 45, 0xA8A8A8, 0.4, 1, 1)});
}

void OptionsList::setDataProvider(const std::optional<platform::Array>& entries) {
  if (!entries) {
    removeAllItems();
    return;
  }
  // Entries are appended, so a second call extends the menu. A text equal to the delimiter
  // constant makes a separator, and anything else makes a row.
  for (const Value& e : *entries) {
    dataProvider_.push_back(e);
    if (e.isText() && e.toText() == model::Constants::STR_LIST_DELIMITER) {
      auto* sep = new UIComponent;
      sep->setName(model::Constants::STR_LIST_DELIMITER);
      sep->resize(width(), INT_DELIMITER_HEIGHT);
      addChild(sep);
      arrOptions_.push_back(sep);
      continue;
    }
    auto* row = new OptionsListItem;
    row->setSource(source_);
    row->setBoolDispatchEvent(boolDispatchEvent_);
    // Registered with the list as owner, which lets removeAllItems() detach both handlers in one
    // call.
    row->addEventListener(UIComponent::EVENT_ROLL_OVER, [this, row](platform::Event&) { rollOver(row); }, this);
    row->addEventListener(UIComponent::EVENT_ROLL_OUT, [this, row](platform::Event&) { rollOut(row); }, this);
    addChild(row);
    row->setDataProvider(e);
    arrOptions_.push_back(row);
  }
  invalidateDisplayList();
}

// Rows are compared by label. Moving to a differently labelled row unlights the last one and
// closes its sub-menu; the row's own sub-menu is then opened afresh.
void OptionsList::rollOver(OptionsListItem* row) {
  OptionsListItem* last = uiRollOverListItem_;
  if (last && last->label() != row->label()) {
    last->drawBG(false);
    last->removeSubMenuOptions();
  }
  row->showSubMenuOptions();
  row->drawBG(true);
  uiRollOverListItem_ = row;
}

// Leaving the row that is still the current one changes nothing, so its highlight and sub-menu
// stay while the pointer crosses into the sub-menu. They end when another row is rolled over.
void OptionsList::rollOut(OptionsListItem* row) {
  OptionsListItem* last = uiRollOverListItem_;
  if (!last || last->label() == row->label()) return;
  last->removeSubMenuOptions();
  last->drawBG(false);
}

// Detaches and empties the rows first, which also closes open sub-menus, then forgets the widgets
// before the container is emptied.
void OptionsList::removeAllItems() {
  for (QWidget* w : arrOptions_) {
    if (auto* row = qobject_cast<OptionsListItem*>(w)) {
      row->removeEventListeners(this);
      row->removeAllItems();
    }
  }
  arrOptions_.clear();
  dataProvider_.clear();
  uiRollOverListItem_ = nullptr;
  KVDisplayUtils::removeAllItems(this);
}

// Stacks the widgets from y = 1 and ignores the height passed in. A row of 20, a separator of 8
// and a row of 20 start at 1, 21 and 29, so the panel becomes 49 high.
void OptionsList::updateDisplayList(double w, double) {
  int y = 1;
  for (QWidget* c : arrOptions_) {
    if (!qobject_cast<OptionsListItem*>(c)) {
      c->setGeometry(5, y, std::max(0, static_cast<int>(w) - 10), INT_DELIMITER_HEIGHT);
      auto* sep = static_cast<UIComponent*>(c);
      platform::Graphics& g = sep->graphics();
      g.clear();
      g.lineStyle(1, 0xA8A8A8);
      g.moveTo(0, 4);
      g.lineTo(sep->width(), 4);
      sep->update();
    } else {
      c->setGeometry(1, y, std::max(0, static_cast<int>(w) - 2), c->height());
    }
    y += c->height();
  }
  // The height comes from the content; the gradient below uses the same y, so it spans the new
  // height and not the old one.
  resize(width(), y);
  platform::Graphics& g = graphics();
  g.clear();
  platform::GradientStyle gs;
  gs.colors = {0xFDFDFD, 0xD3D3D3};
  gs.alphas = {1, 1};
  gs.ratios = {0, 255};
  // The quarter turn makes the gradient run from light at the top to darker at the bottom.
  gs.matrix = platform::Matrix::gradientBox(w, y, std::numbers::pi / 2);
  g.beginGradientFill(gs);
  g.drawRect(0, 0, w, y);
  g.endFill();
  update();
}

}  // namespace components
