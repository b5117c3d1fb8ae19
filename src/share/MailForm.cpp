/*
 * Collects an address and a message, checks them and sends them as one request whose answer closes
 * the form. The same close event leaves the form on cancel and after an answer, so the owner needs
 * a single listener to take the panel away. The request handle is kept as a member: it blocks a
 * second send while busy and lets removeAllItems cancel a pending one.
 */
#include "share/MailForm.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/util/StringUtils.h"
#include "platform/net/UrlEncoding.h"
#include "server/RequestResult.h"
#include "share/ShareAssets.h"
#include "share/ShareConstants.h"

#include <QPlainTextEdit>

namespace share {

using components::KVDisplayUtils;
using model::ManageModel;

MailForm::MailForm(QWidget* parent) : UIComponent(parent) { setName("MailForm"); }

MailForm::~MailForm() = default;

void MailForm::createChildren() {
  title_ = KVDisplayUtils::createLabel("Email to Friend", components::KVStyleFactory::STYLE_NORMAL_TITLE, 200, 20);
  title_->setParent(this);
  title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  title_->setTextColor(ManageModel::instance().objTheme.fontColor);
  txtAddress_ = KVDisplayUtils::createTextInput(200, 40);
  txtAddress_->setParent(this);
  txtAddress_->setName("txtEmails");
  txtAddress_->setPrompt("Enter Email Address");
  txtMessage_ = KVDisplayUtils::createTextArea(200, 60);
  txtMessage_->setParent(this);
  txtMessage_->setName("txtMessage");
  txtMessage_->textDisplay()->setPlaceholderText("Enter Message");
  btnSend_ = KVDisplayUtils::createButton("Send", 55, 40);
  btnSend_->setName("btnSend");
  btnSend_->setParent(this);
  btnCancel_ = KVDisplayUtils::createButton("Cancel", 60, 40);
  btnCancel_->setName("btnCancelMail");
  btnCancel_->setParent(this);
  for (QWidget* w : std::initializer_list<QWidget*>{title_, txtAddress_, txtMessage_, btnSend_, btnCancel_}) w->show();
  addEvents();
}

// Can be called repeatedly: listening_ keeps each button at one handler, and before the buttons
// exist the call does nothing. createChildren calls it once they do.
void MailForm::addEvents() {
  if (listening_ || !btnSend_) return;
  listening_ = true;
  btnSend_->addEventListener(EVENT_CLICK, [this](platform::Event&) { send(); }, this);
  btnCancel_->addEventListener(EVENT_CLICK, [this](platform::Event&) { dispatchEvent(ShareConstants::EVENT_CLOSE_MAIL_PANEL); },
                               this);
}

void MailForm::removeEvents() {
  if (!listening_) return;
  listening_ = false;
  if (btnSend_) btnSend_->removeEventListeners(this);
  if (btnCancel_) btnCancel_->removeEventListeners(this);
}

void MailForm::clearForm() {
  if (txtAddress_) txtAddress_->setText("");
  if (txtMessage_) txtMessage_->setText("");
}

void MailForm::send() {
  if (request_.isBusy()) return;  // one invitation at a time
  const std::string emails = txtAddress_->text();
  const std::string message = txtMessage_->text();
  // Trimming serves only the test for blank input; the address is validated and sent as typed.
  if (model::StringUtils::trim(emails).empty() || !model::StringUtils::validateEmailReg(emails)) {
    sendUserAlert(*this, "Share", AlertMessageConstants::STR_INVALID_EMAIL);
    return;
  }
  // The length is counted on the Qt string, in UTF-16 units and not in UTF-8 bytes, so accented
  // letters don't use up the limit faster. 500 units pass, 501 are refused, and the form keeps its
  // text.
  if (txtMessage_->textDisplay()->toPlainText().size() > MAX_MESSAGE_LENGTH) {
    sendUserAlert(*this, "Share", AlertMessageConstants::STR_MESSAGE_TOO_LONG);
    return;
  }
  // Each value is percent-encoded, because an "&" or "#" in the message would otherwise end the
  // parameter early.
  request_ = services::requestOnce(
      ManageModel::instance().appBaseURL + ShareOptionsConstants::STR_URL_INVITE + "?emails=" +
          platform::net::percentEncode(emails) + "&docId=" + platform::net::percentEncode(docId_) +
          "&message=" + platform::net::percentEncode(message),
      {}, [this](const server::RequestResultPtr& r) {
        if (r && r->result == model::ManageConstants::STR_SUCCESS)
          sendUserAlert(*this, "Share", AlertMessageConstants::STR_MESSAGE_DELIVERED);
        else
          sendUserAlert(*this, r);
        // Sent after a failure too; the alert goes out first, while the form is still in place.
        dispatchEvent(ShareConstants::EVENT_CLOSE_MAIL_PANEL);
      });
}

// The pending request is cancelled before the fields are dropped, so its answer can't dispatch
// from a form that is being taken down.
void MailForm::removeAllItems() {
  removeEvents();
  request_.cancel();
  UIComponent::removeAllItems();
  title_ = nullptr;
  txtAddress_ = nullptr;
  txtMessage_ = nullptr;
  btnSend_ = btnCancel_ = nullptr;
}

void MailForm::updateDisplayList(double w, double h) {
  if (!title_) return;
  const int W = static_cast<int>(w), H = static_cast<int>(h);
  title_->setGeometry(5, 4, W - 10, 20);
  txtAddress_->setGeometry(10, 28, W - 20, 40);
  btnCancel_->setGeometry(W - 10 - 60, H - 45, 60, 40);
  btnSend_->setGeometry(btnCancel_->x() - 5 - 55, H - 45, 55, 40);
  // The message fills the gap between address and buttons. At a height of 210 the buttons start at
  // 165, so it gets 165 - 4 - 72 = 89; a low form still gets 20.
  txtMessage_->setGeometry(10, 72, W - 20, std::max(20, btnSend_->y() - 4 - 72));
}

}  // namespace share
