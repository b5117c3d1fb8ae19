#pragma once

// A contact card of the share screen's picker: avatar, a delete icon (real addresses only)
// and the name. A tap on the card flips `selected` and sends the bubbling "shareContact"
// {mailID, action "add" or "remove"}; a tap on the delete icon sends action "delete" and
// leaves the card as it is.

#include "platform/ui/UIComponent.h"

#include <string>

namespace components {
class CustomIcon;
class CustomImageLoader;
class Label;
}  // namespace components

namespace share {

class ShareContactItem : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr std::uint32_t COLOR_NAME_SELECTED = 0x878787;

  explicit ShareContactItem(QWidget* parent = nullptr);

  const std::string& contactMailID() const { return mailId_; }
  void setContactMailID(const std::string& mailId);
  bool selected() const { return selected_; }
  void setSelected(bool on);
  void removeAllItems() override;

  components::CustomIcon* deleteIcon() const { return delete_; }
  components::CustomImageLoader* avatar() const { return avatar_; }
  components::Label* nameLabel() const { return name_; }
  QWidget* veil() const { return veil_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void apply();
  void applyPicture();
  void send(const std::string& action);

  std::string mailId_;
  bool selected_ = false;
  components::CustomImageLoader* avatar_ = nullptr;
  components::CustomIcon* delete_ = nullptr;
  components::Label* name_ = nullptr;
  platform::ui::UIComponent* veil_ = nullptr;
  std::uint64_t tapListener_ = 0;
};

}  // namespace share
