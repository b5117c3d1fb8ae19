#pragma once

// The invitation form of the share options: an address, a message, "Send" and "Cancel".
// "Send" checks the address and the message length, posts the invitation and, once it is
// answered, reports the outcome and asks to be closed ("closeMailPanel").

#include "model/services/RequestOnce.h"
#include "platform/ui/UIComponent.h"

#include <memory>
#include <string>

namespace components {
class Button;
class Label;
class TextArea;
class TextInput;
}  // namespace components

namespace share {

class MailForm : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int MAX_MESSAGE_LENGTH = 500;
  explicit MailForm(QWidget* parent = nullptr);
  ~MailForm() override;
  const std::string& docId() const { return docId_; }
  void setDocId(const std::string& id) { docId_ = id; }
  void addEvents() override;
  void removeEvents() override;
  void clearForm();
  void removeAllItems() override;

  components::TextInput* addressField() const { return txtAddress_; }
  components::TextArea* messageArea() const { return txtMessage_; }
  components::Button* sendButton() const { return btnSend_; }
  components::Button* cancelButton() const { return btnCancel_; }
  bool isSending() const { return request_.isBusy(); }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void send();
  std::string docId_;
  components::Label* title_ = nullptr;
  components::TextInput* txtAddress_ = nullptr;
  components::TextArea* txtMessage_ = nullptr;
  components::Button* btnSend_ = nullptr;
  components::Button* btnCancel_ = nullptr;
  bool listening_ = false;
  services::RequestHandle request_;
};

}  // namespace share
