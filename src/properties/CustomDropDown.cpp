/*
 * Pairs a toggle button with a pop-up list that exists only while the control is open. The
 * button's change event leads to setOpen(), which builds the list in showList() or takes it down
 * in removeList(); a row chosen in the list passes through onListChange(), which stores it, closes
 * the list and reports it. The open flag, the list pointer and the button's selected state
 * describe the same thing and must change together. Settings made before the button exists are
 * stored and applied when it is created.
 */
#include "properties/CustomDropDown.h"

#include "components/framework/Icons.h"
#include "model/constants/Constants.h"
#include "model/events/UIEvent.h"
#include "model/util/GUID.h"
#include "platform/Text.h"
#include "platform/ui/PopUpManager.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace properties {

using platform::ui::PopUpManager;

CustomDropDown::CustomDropDown(QWidget* parent) : UIComponent(parent) { setName("CustomDropDown"); }

CustomDropDown::~CustomDropDown() {
  // The list stands on the application root rather than under this control, so it would outlive
  // the control, and its listener holds this pointer.
  if (list_) {
    list_->removeEventListeners(this);
    PopUpManager::removePopUp(list_);
  }
}

void CustomDropDown::createChildren() {
  button_ = new components::ToggleButton(this);
  button_->setStyleName("DropDownToggleButton");
  button_->resize(width(), static_cast<int>(model::Constants::INT_PROP_BUTTON_SIZE));
  // A fresh id, so that a press on this control's own button can be told from others.
  button_->setName(model::GUID::create());
  if (labelColor_) button_->labelDisplay()->setTextColor(*labelColor_);
  addChild(button_);
  // What was set before the button existed: the prompt, then the index (0 unless set), so
  // that a control given only its items shows the first one.
  if (!prompt_.empty()) button_->setLabel(prompt_);
  setSelectedIndex(selectedIndex_);
  button_->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) { setOpen(button_->selected()); },
                            this);
}

void CustomDropDown::updateDisplayList(double w, double h) {
  if (button_) button_->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h));
  platform::Graphics& g = graphics();
  g.clear();
  g.noLine();
  g.beginFill(0xFFFFFF, 1);
  g.drawRoundRectComplex(0.5, 0.5, w - 1, h - 1, 2, 2, 0, 0);
  g.endFill();
  update();
}

// The selection is left alone: the button keeps showing the earlier item until an index or item is
// set again. An open list is rebuilt with the new rows.
void CustomDropDown::setDataProvider(const platform::Array& items) {
  items_ = items;
  if (open_) showList();
}

void CustomDropDown::setSelectedIndex(int index) {
  selectedIndex_ = index;
  // An index outside the rows is still stored, but no item is selected and the button shows the
  // prompt. With three items, both -1 and 3 do this.
  if (index >= 0 && index < static_cast<int>(items_.size()))
    selectedItem_ = items_[static_cast<size_t>(index)];
  else
    selectedItem_ = platform::Value();
  showSelection();
}

// Since the index stays as it was, a list opened afterwards still marks the row of selectedIndex_,
// not this item.
void CustomDropDown::setSelectedItem(const platform::Value& item) {
  selectedItem_ = item;
  showSelection();
}

void CustomDropDown::setLabelField(const std::string& field) {
  labelField_ = field;
  showSelection();
}

void CustomDropDown::setPrompt(const std::string& prompt) {
  prompt_ = prompt;
  if (!prompt_.empty() && button_) button_->setLabel(prompt_);
}

void CustomDropDown::setLabelColor(std::uint32_t rgb) {
  labelColor_ = rgb;
  if (button_) button_->labelDisplay()->setTextColor(rgb);
}

// A labelFunc overrides everything; otherwise the label field of a record is used, and any other
// item is shown as its own text.
std::string CustomDropDown::labelOf(const platform::Value& item) const {
  if (labelFunc) return labelFunc(item);
  if (item.isRecord() && item.has(labelField_)) return item.get(labelField_).toText();
  return item.toText();
}

void CustomDropDown::showSelection() {
  if (!button_) return;
  if (!selectedItem_.isNone()) {
    button_->setLabel(labelOf(selectedItem_));
    const std::string icon = selectedItem_.get("icon").toText();
    if (!icon.empty()) button_->setIcon(components::Icons::get(icon));
  } else {
    button_->setLabel(prompt_);
  }
}

std::string CustomDropDown::buttonLabel() const { return button_ ? button_->label() : std::string(); }

void CustomDropDown::setControlEnabled(bool enabled) {
  enabled_ = enabled;
  // Closed first, so that no list stays up for a control that no longer takes presses.
  if (!enabled && open_) setOpen(false);
  // Qt then delivers mouse events as if the control and its children were not there, so presses
  // reach whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
  if (button_) button_->setEnabled(enabled);
  setAlpha(enabled ? 1 : 0.5);
}

void CustomDropDown::setOpen(bool open) {
  if (open && items_.empty()) open = false;  // nothing to choose from: the button pops back
  if (open == open_) {
    // The button has already toggled itself when its listener gets here, so it may disagree with
    // an unchanged state and has to be set back.
    if (button_ && button_->selected() != open_) button_->setSelected(open_);
    return;
  }
  open_ = open;
  if (open_)
    showList();
  else
    removeList();
}

void CustomDropDown::showList() {
  removeList();
  // Set again after removeList(), because popping the button back may run its change listener,
  // which would mark the control closed.
  open_ = true;
  QWidget* root = PopUpManager::root(this);
  if (!root) return;
  if (button_) button_->setSelected(true);
  auto* list = new components::List();
  list->setName("dropDownList");
  list->setStyleName(buttonStyleName);
  if (renderer_) list->setItemRenderer(renderer_);
  list->setDataProvider(items_);
  list->setSelectedIndex(selectedIndex_);
  list_ = list;

  const int count = static_cast<int>(items_.size());
  const int rows = std::min(rowCount, count);
  const int listH = ROW_HEIGHT * rows;
  const QPoint corner = mapTo(root, QPoint(0, 0));
  int y = corner.y() + height() + 5;
  // Opens upwards when the space below is too short. With a root 600 high, a control at y 500 of
  // height 30 and eight items, five rows need 175: 535 + 175 passes 600, so the list starts at 325
  // and ends at 500.
  if (y + listH > root->height()) y = corner.y() - listH;
  list->setGeometry(corner.x(), y, width(), listH);
  list->scroller()->setVerticalScrollBarPolicy(count > rowCount ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  list->scroller()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setFilters({platform::ui::Filter::dropShadow(5, 90, 0x000000, 0.85, 15, 15)});
  PopUpManager::addPopUp(list, root, false);
  list->setGeometry(corner.x(), y, width(), listH);

  PopUpManager::setOutsidePressHandler(list, [this](QWidget* pressed) {
    // A press on this control's own button closes the list through the button itself.
    for (QWidget* w = pressed; w; w = w->parentWidget())
      if (w == button_) return;
    setOpen(false);
  });
  list->addEventListener(components::List::EVENT_CHANGE, [this](platform::Event&) { onListChange(); }, this);
  listening_ = true;
}

void CustomDropDown::removeList() {
  if (!list_) {
    if (button_) button_->setSelected(false);
    return;
  }
  components::List* list = list_;
  // Cleared before anything else, so that a call arriving while the list is taken down finds no
  // list and does not remove it twice.
  list_ = nullptr;
  // Must come before the rows are emptied below, or that could be reported as a change of choice.
  if (listening_) list->removeEventListeners(this);
  listening_ = false;
  PopUpManager::setOutsidePressHandler(list, nullptr);
  if (button_) button_->setSelected(false);
  list->setDataProvider({});
  PopUpManager::removePopUp(list);
}

void CustomDropDown::onListChange() {
  if (!list_) return;
  // Read before setOpen(false), which takes the list away. The event goes out last, so its
  // listeners find the control closed and the new item selected; losing the selection (-1) sends
  // none.
  const int index = list_->selectedIndex();
  setSelectedIndex(index);
  setOpen(false);
  if (index != -1) dispatchEvent(model::UIEvent(EVENT_DROPDOWN_SELECTED, true, false, selectedItem_));
}

}  // namespace properties
