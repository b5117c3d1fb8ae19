#pragma once

// One user of a document's shared list: avatar, role button ("Reviewer" or "Collaborator",
// derived from the rights), the Write and Clone rights, a remove icon and the name. Group
// entries (the public and the registered users) show only their picture, name and remove
// icon. A tap on the remove icon sends the bubbling "shareContact" {mailID, action
// "remove"}; the row itself changes nothing then.

#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <string>

namespace components {
class Button;
class CustomIcon;
class CustomImageLoader;
class Label;
}  // namespace components

namespace share {

class SharedListItem : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int ROW_HEIGHT = 96;
  static constexpr int GAP = 10;
  static inline const std::string STR_REVIEWER = "Reviewer";
  static inline const std::string STR_COLLABORATOR = "Collaborator";
  static constexpr std::uint32_t COLOR_RIGHT_ON = 0x000000;
  static constexpr std::uint32_t COLOR_RIGHT_OFF = 0xB9B9B9;
  static constexpr std::uint32_t NAME_COLOR = 0x2E2E2E;

  explicit SharedListItem(QWidget* parent = nullptr);

  const std::string& contactMailID() const { return mailId_; }
  void setContactMailID(const std::string& mailId);
  bool hasWriteAccess() const { return write_; }
  void setHasWriteAccess(bool on);
  bool hasCloneAccess() const { return clone_; }
  void setHasCloneAccess(bool on);
  std::string roleLabel() const;

  void addEvents() override;
  void removeEvents() override;

  components::Button* roleButton() const { return role_; }
  components::Button* writeButton() const { return btnWrite_; }
  components::Button* cloneButton() const { return btnClone_; }
  components::CustomIcon* removeIcon() const { return remove_; }
  components::CustomImageLoader* avatar() const { return avatar_; }
  components::Label* nameLabel() const { return name_; }
  // How often the avatar was asked to load (a repeated address loads nothing).
  int avatarLoads() const { return avatarLoads_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void applyAddress();
  void applyRights();
  void tapRole();
  void tapWrite();
  void tapClone();

  std::string mailId_;
  bool write_ = false, clone_ = false;
  int avatarLoads_ = 0;
  components::CustomImageLoader* avatar_ = nullptr;
  components::Button* role_ = nullptr;
  components::Button* btnWrite_ = nullptr;
  components::Button* btnClone_ = nullptr;
  components::CustomIcon* remove_ = nullptr;
  components::Label* name_ = nullptr;
  bool listening_ = false;
};

}  // namespace share
