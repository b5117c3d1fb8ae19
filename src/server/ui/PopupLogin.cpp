/*
 * Shows the login form, fills it with a remembered login and runs one attempt at a time through
 * the shared ValidateLogin object. createChildren builds the controls, prefill takes the name from
 * an ini file and asks the credential store for the password, and login sends the fields and waits
 * for a success or failure event. Either event stops the listening and unlocks the button before
 * the outcome is passed on or shown. remembered_ tracks whether the fields still stand for the
 * stored login, and it goes along with the request.
 */
#include "server/ui/PopupLogin.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "platform/Text.h"
#include "platform/net/CredentialStore.h"
#include "server/RequestResult.h"
#include "server/ValidateLogin.h"
#include "server/ValidateResponse.h"
#include "server/services/Browser.h"
#include "server/ui/ScreenTips.h"

#include <QLineEdit>

#include <cmath>
#include <QSettings>

namespace server {

using components::KVDisplayUtils;
using model::KVEventConstants;

namespace {

QSettings store() {
  // QSettings can be neither copied nor moved, so it is built directly in the return statement;
  // returning a named local would not compile. The folder is read from the model on each call.
  return QSettings(platform::toQString(model::ManageModel::instance().appStorageDirectory()) + "/" +
                       platform::toQString(PopupLogin::STORE_NAME) + ".ini",
                   QSettings::IniFormat);
}

constexpr int LOGIN_WIDTH = 50;
constexpr int AUTHENTICATING_WIDTH = 106;

// The control's width: the given one, or more when its label needs it.
int fitted(components::Button* b, int width) {
  return std::max(width, static_cast<int>(std::ceil(b->measuredWidth())));
}

}  // namespace

std::string PopupLogin::rememberedUserName() {
  QSettings s = store();
  // A missing entry reads as an empty string, which prefill takes as no remembered login.
  return platform::fromQString(s.value("userName").toString());
}

void PopupLogin::setRememberedUserName(const std::string& userName) {
  QSettings s = store();
  s.setValue("userName", platform::toQString(userName));
  // Writes the file now instead of at some later time. An empty name reads back as nothing
  // remembered.
  s.sync();
}

PopupLogin::PopupLogin(QWidget* parent) : CustomPanel(parent) {
  setName("PopupLogin");
  setTitle("Login");
}

PopupLogin::~PopupLogin() {
  *alive_ = false;
  // The handlers added in login() capture this, and ValidateLogin does not belong to the panel, so
  // they must be gone before the panel is.
  stopListening();
}

void PopupLogin::createChildren() {
  CustomPanel::createChildren();
  const std::string white = components::KVStyleFactory::STYLE_WHITE_CONTENT;
  lblUserId_ = KVDisplayUtils::createLabel("User Id", white, 50, 14);
  lblUserId_->setObjectName("lblUserId");
  lblPassword_ = KVDisplayUtils::createLabel("Password", white, 50, 14);
  lblPassword_->setObjectName("lblPassword");
  txtUserId_ = KVDisplayUtils::createTextInput(300, 22);
  txtUserId_->setName("txtUserId");
  txtPassword_ = KVDisplayUtils::createTextInput(300, 22);
  txtPassword_->setName("txtPassword");
  txtPassword_->textDisplay()->setEchoMode(QLineEdit::Password);
  // The fields lie on the panel's dark ground: typed text in the theme's light font colour.
  for (components::TextInput* t : {txtUserId_, txtPassword_}) t->setTextColor(model::ManageModel::instance().objTheme.fontColor);
  chkRemember_ = KVDisplayUtils::createCheckBox("Remember my ID and Password", 200, 22);
  chkRemember_->setName("chkRemember");
  btnLogin_ = KVDisplayUtils::createButton("Login", LOGIN_WIDTH, 24);
  btnLogin_->setName("btnLogin");
  btnForgot_ = KVDisplayUtils::createButton("Forgot Password?", 120, 24);
  btnForgot_->setName("btnForgot");
  btnRegister_ = KVDisplayUtils::createButton("Register", 65, 24);
  btnRegister_->setName("btnRegister");
  // fitted() measures a real button, so the buttons are made at a nominal width and widened here.
  // A Login button measuring 57.2 gets 58; one measuring 44 stays at 50.
  btnLogin_->resize(fitted(btnLogin_, LOGIN_WIDTH), 24);
  btnForgot_->resize(fitted(btnForgot_, 120), 24);
  btnRegister_->resize(fitted(btnRegister_, 65), 24);
  // The box, a gap and the whole label.
  chkRemember_->resize(std::max(fitted(chkRemember_, 200), chkRemember_->labelDisplay()->sizeHint().width() + 40), 22);
  // The order of the list is the tab order: user id 0, password 1, check box 2, Login 3, Forgot 4,
  // Register 5.
  int index = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{txtUserId_, txtPassword_, chkRemember_, btnLogin_, btnForgot_,
                                                     btnRegister_})
    KVDisplayUtils::setTabProperties(w, true, w == txtUserId_ || w == txtPassword_, index++);
  for (QWidget* w : std::initializer_list<QWidget*>{lblUserId_, lblPassword_, txtUserId_, txtPassword_, chkRemember_,
                                                     btnLogin_, btnForgot_, btnRegister_})
    addChild(w);
  // Needs the text fields and the check box, so it follows their creation.
  prefill();
  addEvents();
  txtUserId_->setFocus();
}

void PopupLogin::prefill() {
  const std::string userName = rememberedUserName();
  if (userName.empty()) return;
  txtUserId_->setText(userName);
  chkRemember_->setSelected(true);
  // Set before the read, because the callback tests it and would drop an answer given within the
  // call.
  remembered_ = true;
  // The answer can come after the panel is gone, and the callback must find that out before it
  // touches this. A shared pointer in the lambda would keep the flag alive and defeat the test.
  std::weak_ptr<bool> alive = alive_;
  platform::net::credentialStore().readPassword(userName, [this, alive, userName](std::optional<std::string> password) {
    // closePopup nulls the fields while the panel itself may live on, so both are tested.
    if (alive.expired() || !txtPassword_ || !txtUserId_) return;
    // Only while the user has not started typing something else.
    if (!remembered_ || txtUserId_->text() != userName || !txtPassword_->text().empty()) return;
    if (password) {
      txtPassword_->setText(*password);
    } else {
      // The user has to type a password now, and login() must not send it as the remembered one.
      remembered_ = false;
    }
  });
}

void PopupLogin::updateDisplayList(double w, double h) {
  CustomPanel::updateDisplayList(w, h);
  if (!txtUserId_) return;
  const int right = static_cast<int>(w) - paddingRight;
  // The labels are 50 wide unless their text needs more.
  const int labelW = std::max({50, lblUserId_->sizeHint().width(), lblPassword_->sizeHint().width()});
  lblUserId_->resize(labelW, 14);
  lblPassword_->resize(labelW, 14);
  const int inputX = paddingLeft + labelW + gap;
  const int inputW = std::max(40, right - inputX);
  // Each row steps down by its height plus the gap. With a header of 30, a top padding of 10 and a
  // gap of 8, the inputs lie at 40 and 70, Login at 100 and the lower buttons at 132.
  int y = headerHeight + paddingTop;
  lblUserId_->move(paddingLeft, y + 5);
  txtUserId_->move(inputX, y);
  txtUserId_->resize(inputW, 22);
  y += 22 + gap;
  lblPassword_->move(paddingLeft, y + 5);
  txtPassword_->move(inputX, y);
  txtPassword_->resize(inputW, 22);
  y += 22 + gap;
  // Login is moved first because the check box position is worked out from its x().
  btnLogin_->move(right - btnLogin_->width(), y);
  // Under the password input, or from the left padding when its text would run under Login.
  const int checkX = inputX + chkRemember_->width() + gap <= btnLogin_->x() ? inputX : paddingLeft;
  chkRemember_->move(checkX, y);
  y += 24 + gap;
  btnRegister_->move(right - btnRegister_->width(), y);
  // Placed from the left edge of Register, which therefore has to be moved before it.
  btnForgot_->move(btnRegister_->x() - gap - btnForgot_->width(), y);
}

void PopupLogin::addEvents() {
  CustomPanel::addEvents();
  if (!btnLogin_) return;
  btnLogin_->addEventListener(platform::ui::UIComponent::EVENT_CLICK, [this](platform::Event&) { login(); }, this);
  // The base URL is read at the click, not when the listener is added, so a later change of it is
  // followed.
  btnForgot_->addEventListener(
      platform::ui::UIComponent::EVENT_CLICK,
      [](platform::Event&) {
        host::browser().openUrl(model::ManageModel::instance().appBaseURL + model::ManageConstants::STR_URL_FORGOT_PASSWORD);
      },
      this);
  btnRegister_->addEventListener(
      platform::ui::UIComponent::EVENT_CLICK,
      [](platform::Event&) {
        host::browser().openUrl(model::ManageModel::instance().appBaseURL + model::ManageConstants::STR_URL_REGISTER_USER);
      },
      this);
  // QLineEdit emits textEdited for the user's edits and not for setText. One edit in either field
  // is enough to clear the flag, even if the old text is typed again.
  for (components::TextInput* input : {txtUserId_, txtPassword_})
    QObject::connect(input->textDisplay(), &QLineEdit::textEdited, this, [this] { remembered_ = false; });
}

void PopupLogin::removeEvents() {
  CustomPanel::removeEvents();
  // The null tests let this run when there are no controls, as after closePopup.
  for (components::Button* b : {btnLogin_, btnForgot_, btnRegister_})
    if (b) b->removeEventListeners(this);
  for (components::TextInput* input : {txtUserId_, txtPassword_})
    if (input) QObject::disconnect(input->textDisplay(), &QLineEdit::textEdited, this, nullptr);
}

void PopupLogin::keyDownHandler(platform::Event& e) {
  const int key = static_cast<int>(e.data()["keyCode"].toNumber());
  // login() returns at once while an attempt is running, so a held key does not send a second
  // request.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) login();
}

void PopupLogin::setAuthenticating(bool on) {
  authenticating_ = on;
  if (!btnLogin_) return;
  // The right edge is kept while the width changes: a button at x 230 and 50 wide ends at 280, so
  // at 106 wide it moves to x 174.
  const int right = btnLogin_->x() + btnLogin_->width();
  btnLogin_->setEnabled(!on);
  btnLogin_->setLabel(on ? "Authenticating..." : "Login");
  btnLogin_->resize(fitted(btnLogin_, on ? AUTHENTICATING_WIDTH : LOGIN_WIDTH), 24);
  btnLogin_->move(right - btnLogin_->width(), btnLogin_->y());
}

void PopupLogin::stopListening() { ValidateLogin::instance().removeEventListeners(this); }

void PopupLogin::login() {
  // Listeners are added for each attempt, so a second call before the answer would have the
  // outcome handled twice.
  if (authenticating_ || !txtUserId_) return;
  const std::string user = txtUserId_->text();
  const std::string password = txtPassword_->text();
  // The text is not trimmed, so spaces count as input.
  if (user.empty() || password.empty()) {
    ui::showTip("Validation", "UserID/Password can not be empty");
    return;
  }
  setAuthenticating(true);
  ValidateLogin& account = ValidateLogin::instance();
  // Both listeners are attached before loginUser runs, so an outcome dispatched within that call
  // is not missed. They share this as owner, and whichever fires removes the pair.
  account.addEventListener(
      KVEventConstants::EVENT_LOGIN_SUCCESS,
      [this](platform::Event&) {
        stopListening();
        setAuthenticating(false);
        // Sent last, with the button unlocked and the listeners gone, so a receiver that closes
        // the panel leaves no step to run after it.
        dispatchEvent(KVEventConstants::EVENT_LOGIN_SUCCESS);
      },
      this);
  account.addEventListener(
      KVEventConstants::EVENT_LOGIN_FAILURE,
      [this](platform::Event& e) {
        stopListening();
        setAuthenticating(false);
        loginFailed(e.data());
      },
      this);
  // The last argument is loginUser's isEncrypted: true while the remembered login is untouched,
  // false after an edit or when the store had no password.
  account.loginUser(user, password, chkRemember_->selected(), remembered_);
}

void PopupLogin::loginFailed(const platform::Value& payload) {
  // Each kind of failure has its own words: a refused login is not a broken connection.
  RequestResultPtr r = resultOf(payload);
  // Null stands for a payload that holds no RequestResult.
  if (!r) {
    ui::showTip("Validation", "Invalid UserID/Password");
  } else if (r->type == ValidateResponse::STR_INTERNET_FAILURE) {
    ui::showTip("nointernetconnection");
  } else {
    // The text the result brings is preferred; the fixed sentence covers a result without one.
    ui::showTip("Failure", r->message.empty() ? std::string("Server failure. Please try after some time") : r->message);
  }
}

void PopupLogin::closePopup() {
  // Comes first, so the outcome of a login still under way is not reported by a closed panel.
  stopListening();
  removeEvents();
  removeAllItems();
  // login, updateDisplayList and the callback in prefill take a null pointer as the sign that the
  // controls are gone.
  lblUserId_ = lblPassword_ = nullptr;
  txtUserId_ = txtPassword_ = nullptr;
  chkRemember_ = nullptr;
  btnLogin_ = btnForgot_ = btnRegister_ = nullptr;
}

}  // namespace server
