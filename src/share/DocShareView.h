#pragma once

// The share screen of the open server document: a header with "Share", the document's
// name and the More Options header, the permission editor as its body, and "Update" /
// "Cancel". "Update" sends the shared list and closes the screen once the server has
// answered; a failed update is told and the screen stays open with the user's edits.

#include "platform/ui/UIComponent.h"

#include <string>

namespace components {
class Button;
class Label;
}  // namespace components

namespace share {

class ShareDocument;
class ShareMoreOptions;

class DocShareView : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int HEADER_HEIGHT = 48;
  explicit DocShareView(QWidget* parent = nullptr);
  ~DocShareView() override;
  const std::string& docId() const { return docId_; }
  void setDocId(const std::string& id);
  const std::string& docName() const { return docName_; }
  void setDocName(const std::string& name);
  void removeAllItems() override;

  ShareDocument* body() const { return body_; }
  ShareMoreOptions* moreOptions() const { return more_; }
  components::Button* updateButton() const { return btnUpdate_; }
  components::Button* cancelButton() const { return btnCancel_; }
  components::Label* nameLabel() const { return name_; }
  bool isUpdating() const { return updating_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void sendUpdate();
  void updated(platform::Event& e);
  std::string docId_, docName_;
  components::Label* title_ = nullptr;
  components::Label* name_ = nullptr;
  ShareMoreOptions* more_ = nullptr;
  ShareDocument* body_ = nullptr;
  components::Button* btnUpdate_ = nullptr;
  components::Button* btnCancel_ = nullptr;
  bool updating_ = false;
};

}  // namespace share
