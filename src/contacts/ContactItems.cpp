/*
 * Draws one contact row and turns its mouse input into three actions: a chat event, a read-only
 * profile popup, or a drag carrying the address. The stored address is the key for all of them: it
 * picks the picture, is looked up among the online users and names the profile to show. A drag
 * takes two steps, since a press only arms it and the next move starts it. The row keeps at most
 * one profile popup, which closeProfile detaches and removes.
 */
#include "contacts/ContactItems.h"

#include "components/CustomImageLoader.h"
#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "components/PropertyIcon.h"
#include "contacts/UserProfile.h"
#include "control/CreateLayout.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Text.h"
#include "platform/ui/PopUpManager.h"
#include "share/ShareAssets.h"
#include "share/ShareConstants.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

namespace contacts {

namespace {
// Used both to size the popup and to place it, so the two stay in step.
constexpr int PROFILE_W = 510, PROFILE_H = 240;
}

ContactItems::ContactItems(QWidget* parent) : UIComponent(parent) {
  setName("ContactItems");
  resize(width(), ROW_HEIGHT);
}

// The popup's outside-press handler and alert listener are tied to this row, so the popup must go
// before the row does.
ContactItems::~ContactItems() { closeProfile(); }

// Builds the children once; until then setContactMail only stores the address, and the end of this
// method applies it to the label and picture. Picture and label let mouse events through, so a
// press on them reaches the row and can arm a drag.
void ContactItems::createChildren() {
  picture_ = new components::CustomImageLoader(this);
  picture_->setObjectName("IMG_USER");
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
  picture_->setGeometry(2, 2, ROW_HEIGHT - 6, ROW_HEIGHT - 6);
  label_ = components::KVDisplayUtils::createLabel(mail_, components::KVStyleFactory::STYLE_WHITE_CONTENT, 100, 18);
  label_->setParent(this);
  label_->setObjectName("lblMail");
  label_->setTextColor(model::ManageModel::instance().objTheme.fontColor);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  chat_ = components::KVDisplayUtils::createPropertyIcon(share::uiPicture("contact_chat", 17, 17), 21, 21);
  chat_->setParent(this);
  chat_->setName("chatIcon");
  chat_->setToolTip("chat");
  profile_ = components::KVDisplayUtils::createPropertyIcon(share::uiPicture("document_sort_author", 17, 17), 21, 21);
  profile_->setParent(this);
  profile_->setName("profileIcon");
  profile_->setToolTip("View Profile");
  for (QWidget* w : std::initializer_list<QWidget*>{picture_, label_, chat_, profile_}) w->show();
  chat_->addEventListener(
      EVENT_CLICK,
      [this](platform::Event&) {
        // Asked at the click, so a user who went offline after the row was built gets no chat
        // event. A pending invitation does not block chat.
        if (!isOnline(false)) return;
        platform::Record r;
        r["userName"] = mail_;
        dispatchEvent(model::UIEvent(share::ShareConstants::EVENT_SHOW_CHAT_WINDOW, true, false, platform::Value(std::move(r))));
      },
      this);
  profile_->addEventListener(EVENT_CLICK, [this](platform::Event&) { openProfile(); }, this);
  if (!mail_.empty()) {
    const std::string m = mail_;
    mail_.clear();
    setContactMail(m);
  }
}

void ContactItems::setContactMail(const std::string& mail) {
  mail_ = mail;
  if (!label_) return;
  label_->setText(mail);
  label_->setToolTip(Qt::convertFromPlainText(platform::toQString(mail)));
  picture_->setUrl(share::avatarUrl(mail));
}

void ContactItems::setMode(const std::string& mode) {
  if (mode == mode_) return;
  mode_ = mode;
  // Disarms a press made before the switch, so the next move cannot start a drag in normal mode.
  if (mode_ == "normalMode") waitingForMove_ = false;
}

// Looks the address up in the shared online list; an address that is not listed counts as offline.
// With requireNoInvitation, a user with a pending invitation is refused too, and an unset
// invitation flag counts as not pending.
bool ContactItems::isOnline(bool requireNoInvitation) const {
  const auto& users = model::ManageModel::instance().arrOnlineUsers;
  auto it = users.find(mail_);
  if (it == users.end()) return false;
  if (requireNoInvitation) return it->second.online && !it->second.invitationPending.value_or(false);
  return it->second.online;
}

void ContactItems::removeEvents() {
  if (chat_) chat_->removeEventListeners(this);
  if (profile_) profile_->removeEventListeners(this);
  closeProfile();
}

// Closes an earlier popup first, so repeated clicks replace the form rather than stack it.
void ContactItems::openProfile() {
  closeProfile();
  QWidget* stage = platform::ui::PopUpManager::root(this);
  auto* form = new UserProfile;
  popup_ = form;
  form->setIsEdit(false);
  form->resize(PROFILE_W, PROFILE_H);
  form->addEventListener(
      model::KVEventConstants::EVENT_USER_ALERT,
      [](platform::Event& e) {
        control::CreateLayout::instance().showUserAlert(e.data().get("type").toText(), e.data().get("message").toText());
      },
      this);
  platform::ui::PopUpManager::addPopUp(form, stage, false);
  // Both points are taken in window coordinates; their difference is the row's position within the
  // stage, which is what the move below needs.
  const QPoint top = stage ? mapTo(stage->window(), QPoint(0, 0)) : QPoint(0, 0);
  const QPoint stageTop = stage ? stage->mapTo(stage->window(), QPoint(0, 0)) : QPoint(0, 0);
  const int rowX = top.x() - stageTop.x(), rowY = top.y() - stageTop.y();
  const int stageH = stage ? stage->height() : 0;
  // The popup ends one pixel left of the row: a row at x 900 puts it at 389. It shares the row's
  // top if it fits, else it is lifted to the stage's bottom edge: on a stage 600 high, row y 300
  // stays 300, but 400 becomes 360.
  form->move(rowX - PROFILE_W - 1, rowY + PROFILE_H < stageH ? rowY : stageH - PROFILE_H);
  platform::ui::PopUpManager::setOutsidePressHandler(form, [this](QWidget*) { closeProfile(); });
  form->show();
  form->setUserName(mail_);
}

void ContactItems::closeProfile() {
  if (!popup_) return;
  // The member is cleared before the form is torn down, so a nested call during removal finds
  // nothing to close and returns.
  UserProfile* form = popup_;
  popup_ = nullptr;
  form->removeEventListeners(this);
  form->removeEvents();
  platform::ui::PopUpManager::removePopUp(form);
}

void ContactItems::mousePressEvent(QMouseEvent* e) {
  UIComponent::mousePressEvent(e);
  if (mode_ == "normalMode") return;
  QWidget* hit = childAt(e->position().toPoint());
  // The icons have their own click actions, so a press on one, or on a widget inside it, must not
  // arm a drag.
  const bool onIcon = hit && (hit == chat_ || hit == profile_ || chat_->isAncestorOf(hit) || profile_->isAncestorOf(hit));
  waitingForMove_ = !onIcon && isOnline(true);
}

void ContactItems::mouseMoveEvent(QMouseEvent* e) {
  UIComponent::mouseMoveEvent(e);
  if (!waitingForMove_) return;
  // Cleared first, so one press starts at most one drag however many moves follow.
  waitingForMove_ = false;
  startDrag();
}

void ContactItems::mouseReleaseEvent(QMouseEvent* e) {
  UIComponent::mouseReleaseEvent(e);
}

void ContactItems::startDrag() {
  dragStarted_ = true;
  // The width is kept at 1 or more because a zero-width image is null and cannot be painted on.
  QImage snap(std::max(1, width() - 10), ROW_HEIGHT, QImage::Format_ARGB32_Premultiplied);
  snap.fill(Qt::transparent);
  {
    QPainter p(&snap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Leaving out the window background flag keeps the snapshot transparent where the row paints
    // nothing.
    render(&p, QPoint(), QRegion(0, 0, snap.width(), ROW_HEIGHT), QWidget::DrawChildren);
  }
  auto* data = new QMimeData;
  data->setData("value", "contact");
  data->setData("email", QByteArray::fromStdString(mail_));
  // The drag object is also the context of the queued call below, so if the row is destroyed
  // first, its child drag goes with it and the call is dropped.
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(QPixmap::fromImage(snap));
  // Nothing in the editor accepts the drop; the drag runs when the event loop is free.
  QMetaObject::invokeMethod(drag, [drag] { drag->exec(Qt::CopyAction); }, Qt::QueuedConnection);
}

// Lays the row out from left to right, with the fill stopping 2 pixels short of the bottom as a
// gap to the next row. For a width of 200 and a picture 46 wide at x 2, the label starts at 53 and
// is 142 wide, which leaves 5 pixels at the right. The icons then stand at x 73 and 98.
void ContactItems::updateDisplayList(double w, double h) {
  const auto& theme = model::ManageModel::instance().objTheme;
  graphics().clear();
  graphics().beginFill(theme.borderColor, 0.3);
  graphics().drawRect(0, 0, w, h - 2);
  graphics().endFill();
  update();
  if (!label_) return;
  const int pw = picture_->width();
  label_->setGeometry(picture_->x() + pw + 5, 5, std::max(0, static_cast<int>(w) - pw - 5 - picture_->x() - 5), 18);
  chat_->setGeometry(label_->x() + 20, static_cast<int>(h) - 25, 21, 21);
  profile_->setGeometry(chat_->x() + 21 + 4, chat_->y(), 21, 21);
}

}  // namespace contacts
