#pragma once

// The login panel: user id and password, "Remember my ID and Password", Login, and links
// to the server's password-reminder and registration pages. Prefills the remembered login
// (the user name from the local store "KVUserData", the password from the secure
// credential store). Sends "loginSuccess" once the account has logged in; "close" from the
// header.

#include "components/CustomPanel.h"

#include <memory>
#include <string>

namespace components {
class Label;
class Button;
class CheckBox;
class TextInput;
}  // namespace components

namespace server {

class PopupLogin : public components::CustomPanel {
 public:
  static inline const std::string STORE_NAME = "KVUserData";

  explicit PopupLogin(QWidget* parent = nullptr);
  ~PopupLogin() override;

  std::string action;
  bool isRemembered() const { return remembered_; }
  bool isAuthenticating() const { return authenticating_; }

  void closePopup();

  components::TextInput* txtUserId() const { return txtUserId_; }
  components::TextInput* txtPassword() const { return txtPassword_; }
  components::CheckBox* chkRemember() const { return chkRemember_; }
  components::Button* btnLogin() const { return btnLogin_; }
  components::Button* btnForgot() const { return btnForgot_; }
  components::Button* btnRegister() const { return btnRegister_; }

  // The user name of the remembered login, or empty.
  static std::string rememberedUserName();
  // Writes the user name into the local store (the panel itself never does).
  static void setRememberedUserName(const std::string& userName);

  void addEvents() override;
  void removeEvents() override;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;
  void keyDownHandler(platform::Event& e) override;

 private:
  void prefill();
  void login();
  void loginFailed(const platform::Value& payload);
  void setAuthenticating(bool on);
  void stopListening();

  components::Label* lblUserId_ = nullptr;
  components::Label* lblPassword_ = nullptr;
  components::TextInput* txtUserId_ = nullptr;
  components::TextInput* txtPassword_ = nullptr;
  components::CheckBox* chkRemember_ = nullptr;
  components::Button* btnLogin_ = nullptr;
  components::Button* btnForgot_ = nullptr;
  components::Button* btnRegister_ = nullptr;
  bool remembered_ = false;
  bool authenticating_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace server
