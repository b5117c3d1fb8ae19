/*
 * Shows one entry of the shared list and holds its write and clone flags. Setters and taps both
 * change the flags and then call applyRights(), which derives the role text and the button colours
 * from them. Address changes go through applyAddress(), which picks the picture and hides the
 * rights for group entries. Values set before the children exist are kept and applied once
 * createChildren() has built them. Removal is only requested by an event.
 */
#include "share/SharedListItem.h"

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

using components::KVDisplayUtils;

SharedListItem::SharedListItem(QWidget* parent) : UIComponent(parent) {
  setName("SharedListItem");
  resize(width(), ROW_HEIGHT);
}

void SharedListItem::createChildren() {
  avatar_ = new components::CustomImageLoader(this);
  avatar_->setObjectName("IMG_USER");
  avatar_->setUseDefaultUserIcon(true);
  avatar_->setGeometry(0, 5, 50, 50);
  avatar_->setMouseEnabled(false);
  auto link = [this](const std::string& label, int w, const char* name) {
    components::Button* b = KVDisplayUtils::createButton(label, w, 30);
    b->setStyleName("LinkButton");
    b->setName(name);
    b->setParent(this);
    return b;
  };
  role_ = link(STR_REVIEWER, 80, "btnRole");
  btnWrite_ = link("Write", 40, "btnWrite");
  btnClone_ = link("Clone", 40, "btnClone");
  remove_ = new components::CustomIcon(this);
  remove_->setName("removeIcon");
  remove_->setIcon(uiPicture("delete_option", 20, 20));
  name_ = KVDisplayUtils::createLabel("", components::KVStyleFactory::STYLE_WHITE_CONTENT, 100, 18);
  name_->setParent(this);
  name_->setObjectName("lblName");
  // The shared list is light, so the name is dark.
  name_->setTextColor(NAME_COLOR);
  name_->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (QWidget* w : std::initializer_list<QWidget*>{avatar_, role_, btnWrite_, btnClone_, remove_, name_}) w->show();
  // Catches up with whatever address and rights were set earlier, when the apply methods had no
  // children to work on and returned at once.
  applyAddress();
  applyRights();
  addEvents();
}

void SharedListItem::addEvents() {
  if (listening_ || !role_) return;
  listening_ = true;
  role_->addEventListener(EVENT_CLICK, [this](platform::Event&) { tapRole(); }, this);
  btnWrite_->addEventListener(EVENT_CLICK, [this](platform::Event&) { tapWrite(); }, this);
  btnClone_->addEventListener(EVENT_CLICK, [this](platform::Event&) { tapClone(); }, this);
  // The row does not delete itself. It sends its address with the remove action and leaves the
  // list to the listener.
  remove_->addEventListener(
      EVENT_CLICK,
      [this](platform::Event&) {
        platform::Record r;
        r["mailID"] = mailId_;
        r["action"] = ShareConstants::ACTION_REMOVE;
        dispatchEvent(model::UIEvent(ShareConstants::EVENT_SHARE_CONTACT, true, false, platform::Value(std::move(r))));
      },
      this);
}

void SharedListItem::removeEvents() {
  if (!listening_) return;
  listening_ = false;
  for (platform::EventDispatcher* d : std::initializer_list<platform::EventDispatcher*>{role_, btnWrite_, btnClone_, remove_})
    if (d) d->removeEventListeners(this);
}

void SharedListItem::setContactMailID(const std::string& mailId) {
  // An unchanged address stops here, which avoids loading the same avatar again.
  if (mailId == mailId_) return;
  mailId_ = mailId;
  applyAddress();
}

void SharedListItem::applyAddress() {
  if (!name_) return;
  setElidedText(name_, ShareConstants::displayName(mailId_));
  // Group entries and an empty address have no rights to edit, so the role, Write and Clone
  // buttons are hidden; the remove icon is not affected. An empty address also leaves the current
  // picture in place.
  const bool group = ShareConstants::isGroupKey(mailId_);
  role_->setVisible(!group && !mailId_.empty());
  btnWrite_->setVisible(!group && !mailId_.empty());
  btnClone_->setVisible(!group && !mailId_.empty());
  if (mailId_ == ShareConstants::STR_USER_PUBLIC_ID()) {
    avatar_->setIcon(uiPicture("contacts_public", 44, 44));
  } else if (mailId_ == ShareConstants::STR_USER_REGISTERED_ID) {
    avatar_->setIcon(uiPicture("contacts_registered", 44, 44));
  } else if (!mailId_.empty()) {
    ++avatarLoads_;
    avatar_->setUrl(avatarUrl(mailId_));
  }
}

void SharedListItem::setHasWriteAccess(bool on) {
  write_ = on;
  applyRights();
}

void SharedListItem::setHasCloneAccess(bool on) {
  clone_ = on;
  applyRights();
}

// Either right is enough for the collaborator label, so clone without write counts as well; only a
// row with neither is a reviewer.
std::string SharedListItem::roleLabel() const { return write_ || clone_ ? STR_COLLABORATOR : STR_REVIEWER; }

void SharedListItem::applyRights() {
  if (!role_) return;
  auto colour = [](components::Button* b, bool on) {
    const std::uint32_t c = on ? COLOR_RIGHT_ON : COLOR_RIGHT_OFF;
    b->setStyle("color", static_cast<double>(c));
    b->setStyle("rollOverColor", static_cast<double>(c));
    b->invalidateDisplayList();
  };
  colour(btnWrite_, write_);
  colour(btnClone_, clone_);
  role_->setLabel(roleLabel());
  role_->setStyle("color", static_cast<double>(NAME_COLOR));
  role_->setStyle("rollOverColor", static_cast<double>(NAME_COLOR));
}

void SharedListItem::tapRole() {
  // The label can stand for the state because applyRights() rewrites it after every change. A
  // reviewer gains both rights, while a collaborator loses both: a row with write alone goes to
  // neither, not to both.
  const bool reviewer = role_->label() == STR_REVIEWER;
  write_ = reviewer;
  clone_ = reviewer;
  applyRights();
}

void SharedListItem::tapWrite() {
  write_ = !write_;
  applyRights();
}

void SharedListItem::tapClone() {
  clone_ = !clone_;
  // Turning clone on brings write with it. From neither right, one tap gives both; a second tap
  // takes clone away and leaves write on.
  if (clone_ && !write_) write_ = true;
  applyRights();
}

void SharedListItem::updateDisplayList(double w, double h) {
  // The old drawing is cleared first so that separator lines from earlier sizes do not remain.
  graphics().clear();
  graphics().lineStyle(1, 0xA8A8A8, 1);
  graphics().moveTo(0, h - 1);
  graphics().lineTo(w, h - 1);
  if (role_) {
    // The controls start to the right of the 50 wide avatar. Role sits above, with Write and Clone
    // side by side below it, together as wide as the role button.
    const int x = 50 + GAP;
    role_->setGeometry(x, 5, 80, 30);
    btnWrite_->setGeometry(x, 40, 40, 30);
    btnClone_->setGeometry(x + 40, 40, 40, 30);
    remove_->setGeometry(static_cast<int>(w) - 25, 45, 20, 20);
    name_->setGeometry(4, static_cast<int>(h) - 22, static_cast<int>(w) - 8, 18);
    // The text is shortened again here because the space for it depends on the row's width, which
    // was not settled when the address was applied.
    setElidedText(name_, ShareConstants::displayName(mailId_));
  }
  update();
}

}  // namespace share
