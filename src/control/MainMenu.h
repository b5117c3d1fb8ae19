#pragma once

// The menu bar across the top of the editor screen (40 high); it hosts the properties bar.
// And the view menu: three large buttons along the bottom, "Doc List", "Save", "Export".

#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <QPushButton>

namespace components {
class Button;
}  // namespace components

namespace control {

class MainMenu : public platform::ui::UIComponent {
 public:
  static MainMenu& instance();
  struct Key;
  // Throws std::logic_error "Invalid Singleton access.  Use MainMenu.instance" for any
  // caller but instance().
  explicit MainMenu(const Key* key);

  // The properties bar placed at (0, 0); none until the panels exist.
  void setPropertiesBar(QWidget* bar);
  QWidget* propertiesBar() const { return properties_; }
  // The bar shows no document or user state; these change nothing on the screen.
  void clear() {}
  void setDocName(const std::string&) {}
  void setUserName(const std::string&) {}
  void changeUserStatus() {}
  void enforcePermissions() {}

 protected:
  void updateDisplayList(double width, double height) override;

 private:
  QPointer<QWidget> properties_;
};

class PopupViewMenu : public platform::ui::UIComponent {
 public:
  explicit PopupViewMenu(QWidget* parent = nullptr);
  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override {}
  components::Button* button(const std::string& name) const;

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;

 private:
  void press(const std::string& name);
  std::vector<QPointer<components::Button>> buttons_;
};

}  // namespace control
