#pragma once

// The commands at the right end of the menu bar: "Document" (the pop-up of the commands on
// the whole document: upload or download, an online copy under a new name, a local copy,
// close, close and exit, the document list), "Share" (the owner of a server document),
// "Contacts" (the users of a server document) and "Profile" (the logged-in user's own
// profile). None of them takes the keyboard focus, so the device keys stay with the shell.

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
  static constexpr int BUTTON_WIDTH = 84, DOCUMENT_WIDTH = 100;
  explicit OnlineMenu(QWidget* parent = nullptr);
  struct State {
    bool online = false;    // a server document is open and a user is logged in
    bool owner = false;     // ... and the user owns it
    bool loggedIn = false;
    bool share = true, contacts = true, profile = true;  // the screens exist in this build
  };
  // Shows the commands that apply now; the menu's width follows.
  void refresh(const State& state);
  components::Button* button(const std::string& label) const;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  static int widthOf(const std::string& label);
  std::vector<components::Button*> buttons_;
};

}  // namespace control
