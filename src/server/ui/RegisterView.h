#pragma once

// The sign-up screen: e-mail address and password twice. Registers the user, which logs
// the new user in at once, and sends "loginSuccess"; "<< Back To Login" hands over to the
// shell's login panel.

#include "platform/ui/UIComponent.h"

#include <string>

namespace components {
class Button;
class TextInput;
}  // namespace components

namespace server {

class RegisterView : public platform::ui::UIComponent {
 public:
  // The characters the address field takes: letters, digits, "_", "@", "." and "-".
  static inline const std::string EMAIL_RESTRICT = "A-Za-z0-9_@.\\-";

  explicit RegisterView(QWidget* parent = nullptr);
  ~RegisterView() override;

  void removeAllItems() override;
  bool isRegistering() const { return registering_; }

  // The address rule of the sign-up screen, applied to the whole text.
  static bool isValidEmail(const std::string& text);

  components::TextInput* txtEmail() const { return txtEmail_; }
  components::TextInput* txtPassword() const { return txtPassword_; }
  components::TextInput* txtRepeat() const { return txtRepeat_; }
  components::Button* btnRegister() const { return btnRegister_; }
  components::Button* btnBack() const { return btnBack_; }
  platform::ui::UIComponent* logo() const { return logo_; }

  void addEvents() override;
  void removeEvents() override;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void registerUser();
  void setRegistering(bool on);
  void stopListening();
  void drawBG(double w, double h);

  platform::ui::UIComponent* logo_ = nullptr;
  components::TextInput* txtEmail_ = nullptr;
  components::TextInput* txtPassword_ = nullptr;
  components::TextInput* txtRepeat_ = nullptr;
  components::Button* btnRegister_ = nullptr;
  components::Button* btnBack_ = nullptr;
  bool registering_ = false;
};

}  // namespace server
