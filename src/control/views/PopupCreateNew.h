#pragma once

// The name dialog: asks for a document name for a new document, a rename or a duplicate.
// It only collects and checks the typed name; its owner decides whether the name is free.

#include "platform/device/HardwareKeys.h"
#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace control {

class PopupCreateNew : public platform::ui::UIComponent, public platform::device::DeviceKeyTaker {
 public:
  explicit PopupCreateNew(QWidget* parent = nullptr);
  // Escape closes the dialog.
  bool takesDeviceKey(int key) const override { return key == Qt::Key_Escape; }

  void setType(const std::string& type);
  const std::string& type() const { return type_; }
  // The name field's text up to its first ".".
  std::string fileName() const;
  void setErrorMessage(const std::string& message);
  void closePopup();

  QLineEdit* nameField() const { return field_; }
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* errorLabel() const { return error_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void confirm();
  std::string type_ = "new";
  QPointer<QLineEdit> field_;
  QPointer<QPushButton> confirm_, cancel_;
  QPointer<QLabel> title_, error_;
};

}  // namespace control
