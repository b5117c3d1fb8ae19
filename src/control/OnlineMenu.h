#pragma once

// The online commands at the right end of the menu bar: "Share" (the owner of a server
// document), "Contacts" (the users of a server document) and "Profile" (the logged-in
// user's own profile). Shown only while a server document is open and a user is logged in.

#include "platform/ui/UIComponent.h"

#include <string>
#include <vector>

namespace components {
class Button;
}

namespace control {

class OnlineMenu : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int BUTTON_WIDTH = 84;
  explicit OnlineMenu(QWidget* parent = nullptr);
  // Shows the commands that apply now; the menu's width follows.
  void refresh(bool online, bool owner);
  components::Button* button(const std::string& label) const;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  std::vector<components::Button*> buttons_;
};

}  // namespace control
