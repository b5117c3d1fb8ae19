#pragma once

// Opening a page in the system browser, and the shell's screens that the sign-up screen
// goes back to. The real browser is the desktop's; tests install doubles.

#include "model/services/ServiceSlot.h"

#include <string>

namespace server::host {

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void openUrl(const std::string& url) = 0;
};

// The browser in use: the installed one, else the desktop's.
Browser& browser();
void setBrowser(Browser* b);

// Served by the shell: leaves the sign-up screen for the login panel.
class AccountScreens {
 public:
  virtual ~AccountScreens() = default;
  virtual void showLoginFromRegister() = 0;
};
using Screens = ::services::ServiceSlot<AccountScreens>;

}  // namespace server::host
