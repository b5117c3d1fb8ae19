#pragma once

// One user of the contacts panel: picture, address, a chat icon (reported only for an
// online user) and a view-profile icon that opens the user's profile read-only beside the
// row. In remote mode the row of an online user can be dragged out.

#include "platform/ui/UIComponent.h"

#include "contacts/UserProfile.h"

#include <QPointer>

#include <string>

namespace components {
class CustomImageLoader;
class Label;
class PropertyIcon;
}  // namespace components

namespace contacts {

class UserProfile;

class ContactItems : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int ROW_HEIGHT = 52;
  explicit ContactItems(QWidget* parent = nullptr);
  ~ContactItems() override;
  const std::string& contactMail() const { return mail_; }
  void setContactMail(const std::string& mail);
  const std::string& mode() const { return mode_; }
  void setMode(const std::string& mode);
  void removeEvents() override;

  components::PropertyIcon* chatIcon() const { return chat_; }
  components::PropertyIcon* profileIcon() const { return profile_; }
  components::CustomImageLoader* picture() const { return picture_; }
  components::Label* mailLabel() const { return label_; }
  UserProfile* profilePopup() const { return popup_; }
  // The formats of the last drag started from the row (for hosts that accept it).
  bool dragStarted() const { return dragStarted_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool isOnline(bool requireNoInvitation) const;
  void openProfile();
  void closeProfile();
  void startDrag();
  std::string mail_;
  std::string mode_ = "normalMode";
  components::CustomImageLoader* picture_ = nullptr;
  components::Label* label_ = nullptr;
  components::PropertyIcon* chat_ = nullptr;
  components::PropertyIcon* profile_ = nullptr;
  QPointer<UserProfile> popup_;
  bool waitingForMove_ = false;
  bool dragStarted_ = false;
};

}  // namespace contacts
