/*
 * Draws a rounded panel with one button per item and turns a press into a close followed by the
 * item's command. The items are fixed at construction, which also sets the panel's size;
 * createChildren builds the buttons from them and updateDisplayList stacks them. The pop-up does
 * not remove itself: it sends "close" and relies on a listener to take it down.
 */
#include "control/DocumentMenu.h"

#include "components/KVDisplayUtils.h"
#include "components/framework/Controls.h"
#include "model/events/UIEvent.h"
#include "platform/Clock.h"

namespace control {

PopupDocumentMenu::PopupDocumentMenu(std::vector<Item> items, QWidget* parent)
    : UIComponent(parent), items_(std::move(items)) {
  setName("PopupDocumentMenu");
  // Each row takes 36 + 4 = 40, so three items give 220 by 126, with 5 left above the first button
  // and 5 below the last.
  resize(ITEM_WIDTH + 10, static_cast<int>(items_.size()) * (ITEM_HEIGHT + 4) + 6);
}

void PopupDocumentMenu::createChildren() {
  for (const Item& item : items_) {
    components::Button* b = components::KVDisplayUtils::createButton(item.label, ITEM_WIDTH, ITEM_HEIGHT);
    b->setName(item.label);
    b->setParent(this);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(item.enabled);
    // Copied so that the handler, and the call queued from it, own the command even after the
    // items are gone.
    auto press = item.press;
    b->addEventListener(
        EVENT_CLICK,
        [this, press](platform::Event&) {
          // The command runs once the pop-up has gone (closing it drops this handler): it may
          // open a screen or a dialog.
          if (press) platform::Clock::instance().callLater(press);
          dispatchEvent(model::UIEvent("close"));
        },
        this);
    b->show();
    buttons_.push_back(b);
  }
}

components::Button* PopupDocumentMenu::button(const std::string& label) const {
  for (const auto& b : buttons_)
    if (b && b->label() == label) return b;
  return nullptr;
}

void PopupDocumentMenu::removeAllItems() {
  for (auto& b : buttons_)
    if (b) b->removeEventListeners(this);
  buttons_.clear();
  UIComponent::removeAllItems();
}

void PopupDocumentMenu::updateDisplayList(double width, double height) {
  graphics().clear();
  graphics().lineStyle(1, 0x505050, 1);
  graphics().beginFill(0x2E2E2E, 1);
  graphics().drawRoundRect(0, 0, width, height, 8, 8);
  graphics().endFill();
  int y = 5;
  for (auto& b : buttons_) {
    if (!b) continue;
    b->setGeometry(5, y, ITEM_WIDTH, ITEM_HEIGHT);
    y += ITEM_HEIGHT + 4;
  }
  update();
}

}  // namespace control
