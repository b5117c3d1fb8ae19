/*
 * Shows one contact as a card and turns taps into share events. The card flips its own state first
 * and then reports it; the listener decides what happens and may set the state back through
 * setSelected, which sends nothing and so can't loop. Address and selection may be set before the
 * children exist, since createChildren applies both at its end.
 */
#include "share/ShareContactItem.h"

#include "components/CustomIcon.h"
#include "components/CustomImageLoader.h"
#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "model/ManageModel.h"
#include "model/events/UIEvent.h"
#include "platform/Text.h"
#include "share/ShareAssets.h"
#include "share/ShareConstants.h"

namespace share {

ShareContactItem::ShareContactItem(QWidget* parent) : UIComponent(parent) {
  setName("ShareContactItem");
  resize(ShareOptionsConstants::INT_SHARE_CONTACTITEMS_WIDTH, ShareOptionsConstants::INT_SHARE_CONTACTITEMS_HEIGHT);
}

void ShareContactItem::createChildren() {
  avatar_ = new components::CustomImageLoader(this);
  avatar_->setObjectName("IMG_USER");
  avatar_->setUseDefaultUserIcon(true);
  avatar_->setMouseEnabled(false);
  avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The veil is a child of the avatar, so it covers the picture alone and moves with it.
  veil_ = new platform::ui::UIComponent(avatar_);
  veil_->setObjectName("veil");
  veil_->setAttribute(Qt::WA_TransparentForMouseEvents);
  veil_->hide();
  delete_ = new components::CustomIcon(this);
  delete_->setName("deleteIcon");
  delete_->setIcon(uiPicture("delete_option", 18, 18));
  name_ = components::KVDisplayUtils::createLabel("", components::KVStyleFactory::STYLE_WHITE_CONTENT, 116, 18);
  name_->setParent(this);
  name_->setObjectName("lblName");
  name_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  name_->setAttribute(Qt::WA_TransparentForMouseEvents);
  avatar_->show();
  delete_->show();
  name_->show();
  delete_->addEventListener(
      EVENT_CLICK,
      [this](platform::Event&) { send(ShareConstants::ACTION_DELETE); },
      this);
  // The avatar and the name let presses through, so a tap anywhere but on the delete icon
  // is the card's own.
  tapListener_ = addEventListener(EVENT_CLICK, [this](platform::Event& e) {
    // Clicks on the delete icon bubble up to the card with the icon as target; without this test a
    // delete would also flip the selection.
    if (e.target() != this) return;
    // The flip comes before the event, so the action names the new state: a tap on an unselected
    // card sends "add".
    setSelected(!selected_);
    send(selected_ ? ShareConstants::ACTION_ADD : ShareConstants::ACTION_REMOVE);
  });
  applyPicture();
  apply();
}

void ShareContactItem::send(const std::string& action) {
  platform::Record r;
  r["mailID"] = mailId_;
  r["action"] = action;
  dispatchEvent(model::UIEvent(ShareConstants::EVENT_SHARE_CONTACT, true, false, platform::Value(std::move(r))));
}

void ShareContactItem::setContactMailID(const std::string& mailId) {
  if (mailId == mailId_) return;
  mailId_ = mailId;
  applyPicture();
  apply();
}

void ShareContactItem::applyPicture() {
  if (!avatar_) return;
  // The two group keys have no profile picture on the server and get built-in ones. An empty
  // address leaves the picture as it is.
  if (mailId_ == ShareConstants::STR_USER_PUBLIC_ID())
    avatar_->setIcon(uiPicture("contacts_public", 44, 44));
  else if (mailId_ == ShareConstants::STR_USER_REGISTERED_ID)
    avatar_->setIcon(uiPicture("contacts_registered", 44, 44));
  else if (!mailId_.empty())
    avatar_->setUrl(avatarUrl(mailId_));
}

void ShareContactItem::setSelected(bool on) {
  if (on == selected_) return;
  selected_ = on;
  apply();
}

void ShareContactItem::apply() {
  // Called by the setters before createChildren too; the values are stored by then and are applied
  // later.
  if (!name_) return;
  const std::string shown = ShareConstants::displayName(mailId_);
  setElidedText(name_, shown);
  name_->setTextColor(selected_ ? COLOR_NAME_SELECTED : model::ManageModel::instance().objTheme.fontColor);
  delete_->setVisible(!mailId_.empty() && !ShareConstants::isGroupKey(mailId_));
  veil_->setVisible(selected_);
}

void ShareContactItem::removeAllItems() {
  // The tap listener was added without an owner, so it must be removed by its id; the icon's
  // listener goes by owner.
  if (tapListener_) removeEventListener(EVENT_CLICK, tapListener_);
  tapListener_ = 0;
  if (delete_) delete_->removeEventListeners(this);
  UIComponent::removeAllItems();
  avatar_ = nullptr;
  delete_ = nullptr;
  name_ = nullptr;
  veil_ = nullptr;
}

void ShareContactItem::updateDisplayList(double w, double h) {
  if (!avatar_) return;
  // At the default width of 120 the avatar starts at (120 - 50) / 2 = 35 and the delete icon at
  // 89, ending at 107, inside the card.
  const int ax = static_cast<int>((w - 50) / 2);
  avatar_->setGeometry(ax, 4, 50, 50);
  veil_->setGeometry(0, 0, 50, 50);
  veil_->graphics().clear();
  veil_->graphics().beginFill(0x000000, 0.5);
  veil_->graphics().drawRect(0, 0, 50, 50);
  veil_->graphics().endFill();
  veil_->update();
  delete_->setGeometry(ax + 54, 4, 18, 18);
  name_->setGeometry(2, static_cast<int>(h) - 22, static_cast<int>(w) - 4, 18);
  // The cut depends on the label's width, so it is made again from the full name after each
  // layout.
  setElidedText(name_, ShareConstants::displayName(mailId_));
}

}  // namespace share
