#pragma once

// The panel in which the user names a new server document or the copy of one. Sends
// "createNew" {type, fileName} on Create or the Enter key; "close" from the header.

#include "components/CustomPanel.h"

#include <string>

namespace components {
class Label;
class Button;
class TextInput;
}  // namespace components

namespace server {

class PopupFileNew : public components::CustomPanel {
 public:
  explicit PopupFileNew(QWidget* parent = nullptr);

  // "new" gives the title "Create File"; any other type "Clone File".
  void setType(const std::string& type);
  const std::string& type() const { return type_; }
  // The typed text up to its first ".".
  std::string fileName() const;
  void closePopup();

  components::TextInput* txtFileName() const { return txtFileName_; }
  components::Button* btnCreate() const { return btnCreate_; }

  void addEvents() override;
  void removeEvents() override;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;
  void keyDownHandler(platform::Event& e) override;

 private:
  void create();

  std::string type_;
  components::Label* lblFileName_ = nullptr;
  components::TextInput* txtFileName_ = nullptr;
  components::Button* btnCreate_ = nullptr;
};

}  // namespace server
