/*
 * Builds the menu-bar buttons once and turns clicks into calls on the shell. The click handler
 * picks its action by label, and the same labels serve as lookup keys and decide the widths. A
 * refresh sets which buttons show and resizes the menu to fit them, then asks for a redraw, in
 * which the visible buttons are placed from left to right.
 */
#include "control/OnlineMenu.h"

#include "components/KVDisplayUtils.h"
#include "control/CreateLayout.h"

namespace control {

OnlineMenu::OnlineMenu(QWidget* parent) : UIComponent(parent) { setName("OnlineMenu"); }

int OnlineMenu::widthOf(const std::string& label) { return label == "Document" ? DOCUMENT_WIDTH : BUTTON_WIDTH; }

void OnlineMenu::createChildren() {
  for (const char* label : {"Document", "Share", "Contacts", "Profile"}) {
    components::Button* b = components::KVDisplayUtils::createButton(label, widthOf(label) - 4, 32);
    b->setName(label);
    b->setParent(this);
    b->setFocusPolicy(Qt::NoFocus);
    b->show();
    const std::string name = label;
    b->addEventListener(
        EVENT_CLICK,
        [name](platform::Event&) {
          CreateLayout& shell = CreateLayout::instance();
          if (name == "Document")
            shell.showDocumentMenu();
          else if (name == "Share")
            shell.createShareView();
          else if (name == "Contacts")
            shell.showContactsPanel();
          else
            shell.showUserProfile();
        },
        this);
    buttons_.push_back(b);
  }
}

components::Button* OnlineMenu::button(const std::string& label) const {
  for (auto* b : buttons_)
    if (b->label() == label) return b;
  return nullptr;
}

void OnlineMenu::refresh(const State& s) {
  // The buttons must exist before the lookups below, whose results are used without a null check.
  initialize();
  show();
  button("Share")->setVisible(s.share && s.online && s.owner);
  button("Contacts")->setVisible(s.contacts && s.online);
  button("Profile")->setVisible(s.profile && s.loggedIn);
  int w = 0;
  // With all four shown the width is 100 + 3 * 84 = 352. Hidden buttons leave no gap.
  for (auto* b : buttons_) w += b->isVisibleTo(this) ? widthOf(b->label()) : 0;
  resize(w, 40);
  invalidateDisplayList();
}

void OnlineMenu::updateDisplayList(double, double h) {
  int x = 0;
  for (auto* b : buttons_) {
    if (!b->isVisibleTo(this)) continue;
    // Each slot is 4 wider than its button, 2 on either side.
    b->setGeometry(x + 2, static_cast<int>((h - 32) / 2), widthOf(b->label()) - 4, 32);
    x += widthOf(b->label());
  }
}

}  // namespace control
