/*
 * Builds and runs a form whose checks happen on the spot before anything goes to the shared
 * ValidateLogin object. A click on the register button leads to registerUser, which locks both
 * buttons, subscribes to the login outcome and starts the request; either outcome unsubscribes and
 * unlocks again. Because ValidateLogin is shared, the subscription lasts only while an attempt is
 * running and is also dropped on teardown. The child pointers are null before createChildren and
 * after removeAllItems, so layout and event methods test them first.
 */
#include "server/ui/RegisterView.h"

#include "components/KVDisplayUtils.h"
#include "model/ManageModel.h"
#include "model/constants/Constants.h"
#include "model/constants/KVEventConstants.h"
#include "server/ValidateLogin.h"
#include "server/services/Browser.h"
#include "server/ui/ScreenTips.h"

#include <QLineEdit>

namespace server {

using components::KVDisplayUtils;
using model::KVEventConstants;

namespace {

constexpr int INPUT_W = 340;
constexpr int INPUT_H = 45;
constexpr int LOGO_W = 120;
constexpr int LOGO_H = 80;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAlnum(char c) { return isLetter(c) || (c >= '0' && c <= '9'); }

// The application's mark: three linked boxes, drawn in code.
void drawLogo(platform::Graphics& g) {
  g.clear();
  g.lineStyle(3, 0x2B5EA4);
  g.moveTo(30, 24);
  g.lineTo(60, 24);
  g.lineTo(60, 56);
  g.lineTo(90, 56);
  g.beginFill(0x2B5EA4);
  g.drawRect(4, 10, 28, 28);
  g.endFill();
  g.beginFill(0x4C8ED8);
  g.drawRect(88, 42, 28, 28);
  g.endFill();
  g.beginFill(0xFFFFFF);
  g.lineStyle(2, 0x2B5EA4);
  g.drawRect(46, 2, 28, 20);
  g.endFill();
}

}  // namespace

// Works on the whole text without trimming, so a leading or trailing blank makes it fail. For
// example, "a_b-c" passes as the part before "@", while "a..b" and "-ab" do not.
bool RegisterView::isValidEmail(const std::string& s) {
  // Linear scan of: runs of letters and digits joined by at most one of "-", ".", "_";
  // "@"; labels of letters and digits with single inner hyphens, each followed by ".";
  // a closing run of letters only.
  const size_t at = s.find('@');
  // Refusing an "@" at position 0 also guarantees that the local part is not empty, which front()
  // and back() below require.
  if (at == std::string::npos || at == 0 || s.find('@', at + 1) != std::string::npos) return false;
  const std::string local = s.substr(0, at);
  if (!isAlnum(local.front()) || !isAlnum(local.back())) return false;
  for (size_t i = 0; i < local.size(); ++i) {
    const char c = local[i];
    if (isAlnum(c)) continue;
    if (c != '-' && c != '.' && c != '_') return false;
    // The index i + 1 stays inside the text: the last character was checked above to be a letter
    // or digit, so a separator always has a successor.
    if (!isAlnum(local[i + 1])) return false;  // two separators in a row
  }
  const std::string domain = s.substr(at + 1);
  const size_t lastDot = domain.rfind('.');
  if (lastDot == std::string::npos) return false;
  const std::string last = domain.substr(lastDot + 1);
  if (last.empty()) return false;
  for (char c : last)
    if (!isLetter(c)) return false;
  // Every label before the last: non-empty, letters and digits with single inner hyphens.
  size_t start = 0;
  // For the domain "ab.cd.ef" lastDot is 5: the passes take "ab" (start 0) and "cd" (start 3),
  // then start becomes 6 and the loop ends. While start is at most lastDot, find always meets a
  // dot, so dot is never npos here.
  while (start <= lastDot) {
    size_t dot = domain.find('.', start);
    const std::string label = domain.substr(start, dot - start);
    if (label.empty() || !isAlnum(label.front()) || !isAlnum(label.back())) return false;
    for (size_t i = 0; i < label.size(); ++i) {
      if (isAlnum(label[i])) continue;
      if (label[i] != '-' || !isAlnum(label[i + 1])) return false;
    }
    start = dot + 1;
  }
  return true;
}

RegisterView::RegisterView(QWidget* parent) : UIComponent(parent) { setName("RegisterView"); }

// The listeners capture this view, so they must leave the shared login object before the view is
// gone.
RegisterView::~RegisterView() { stopListening(); }

void RegisterView::createChildren() {
  logo_ = new platform::ui::UIComponent;
  logo_->setName("logo");
  logo_->resize(LOGO_W, LOGO_H);
  drawLogo(logo_->graphics());
  logo_->setFilters({platform::ui::Filter::dropShadow(2, 45, 0x000000, 0.2, 3, 3)});
  addChild(logo_);

  // Creates one field and adds it to the view; masked fields hide the typed characters through the
  // inner QLineEdit.
  auto input = [this](const char* name, const char* prompt, bool masked) {
    components::TextInput* t = KVDisplayUtils::createTextInput(INPUT_W, INPUT_H);
    t->setName(name);
    t->setFontSize(18);
    t->setPrompt(prompt);
    if (masked) t->textDisplay()->setEchoMode(QLineEdit::Password);
    addChild(t);
    return t;
  };
  txtEmail_ = input("txtEmail", "Email ID", false);
  // The pattern allows "-" in addresses, so the field must take it.
  txtEmail_->setRestrict(EMAIL_RESTRICT);
  txtPassword_ = input("txtPassword", "Password", true);
  txtRepeat_ = input("txtRepeat", "Re-Enter Password", true);

  // Each button gets 160 of the 340 units, which leaves a gap of 20 between them when they are
  // aligned to the outer edges of the fields.
  btnRegister_ = KVDisplayUtils::createButton("Register", INPUT_W / 2 - 10, INPUT_H);
  btnRegister_->setName("btnRegister");
  addChild(btnRegister_);
  btnBack_ = KVDisplayUtils::createButton("<< Back To Login", INPUT_W / 2 - 10, INPUT_H);
  btnBack_->setName("btnBack");
  btnBack_->setStyleName("LinkButton");
  btnBack_->setStyle("fontSize", 18);
  btnBack_->setStyle("color", 0x2B5EA4);
  addChild(btnBack_);
  // Must follow the creation of both buttons, because addEvents returns at once while btnRegister_
  // is null.
  addEvents();
}

void RegisterView::drawBG(double w, double h) {
  platform::Graphics& g = graphics();
  g.clear();
  // A full-screen view: the root's own ground, so that the document list beneath it in the
  // shell's container does not show through.
  g.beginFill(0xE4E4E4, 1.0);
  g.drawRect(0, 0, w, h);
  g.endFill();
  // The spacing has to be greater than zero, or the two loops below would never end.
  const double space = model::Constants::INT_UNSCALED_GRID_SPACE;
  g.lineStyle(1, 0xA8A8A8, 0.1);
  for (double x = 0; x <= w; x += space) {
    g.moveTo(x, 0);
    g.lineTo(x, h);
  }
  for (double y = 0; y <= h; y += space) {
    g.moveTo(0, y);
    g.lineTo(w, y);
  }
}

void RegisterView::updateDisplayList(double w, double h) {
  UIComponent::updateDisplayList(w, h);
  drawBG(w, h);
  if (!txtEmail_) return;
  const int left = (static_cast<int>(w) - INPUT_W) / 2;
  logo_->move((static_cast<int>(w) - LOGO_W) / 2, 50);
  // The fields start at 50 + 80 + 20 = 150 and follow at 215 and 280, a step of 65 each.
  int y = 50 + LOGO_H + 20;
  for (components::TextInput* t : {txtEmail_, txtPassword_, txtRepeat_}) {
    t->move(left, y);
    y += INPUT_H + 20;
  }
  // After the loop y is 345 and already includes a gap of 20; the correction makes that gap 40, so
  // the buttons sit at 365.
  y += 40 - 20;
  btnBack_->move(left, y);
  btnRegister_->move(left + INPUT_W - btnRegister_->width(), y);
}

void RegisterView::addEvents() {
  if (!btnRegister_) return;
  btnRegister_->addEventListener(platform::ui::UIComponent::EVENT_CLICK, [this](platform::Event&) { registerUser(); }, this);
  btnBack_->addEventListener(
      platform::ui::UIComponent::EVENT_CLICK,
      [this](platform::Event&) {
        // Leaving the screen is refused while a registration is still waiting for its outcome.
        if (registering_) return;
        if (host::AccountScreens* screens = host::Screens::get()) screens->showLoginFromRegister();
      },
      this);
}

void RegisterView::removeEvents() {
  if (btnRegister_) btnRegister_->removeEventListeners(this);
  if (btnBack_) btnBack_->removeEventListeners(this);
}

void RegisterView::stopListening() { ValidateLogin::instance().removeEventListeners(this); }

// Listeners are removed while the pointers still lead to the buttons; the pointers are cleared
// last, so that later calls stop at their null checks.
void RegisterView::removeAllItems() {
  stopListening();
  removeEvents();
  UIComponent::removeAllItems();
  logo_ = nullptr;
  txtEmail_ = txtPassword_ = txtRepeat_ = nullptr;
  btnRegister_ = btnBack_ = nullptr;
}

// The flag is set even when the buttons do not exist, since registerUser relies on it to refuse a
// second attempt.
void RegisterView::setRegistering(bool on) {
  registering_ = on;
  if (!btnRegister_) return;
  btnRegister_->setEnabled(!on);
  btnBack_->setEnabled(!on);
  btnRegister_->setLabel(on ? "Registering" : "Register");
}

void RegisterView::registerUser() {
  if (registering_ || !txtEmail_) return;
  const std::string email = txtEmail_->text();
  const std::string password = txtPassword_->text();
  const std::string repeat = txtRepeat_->text();
  // The checks stop at the first problem, so one click shows one tip; the address format is tested
  // last, after the two passwords are known to match.
  if (email.empty()) return ui::showTip("emailempty");
  if (password.empty()) return ui::showTip("passwordempty");
  if (repeat.empty()) return ui::showTip("confirmpasswordempty");
  if (repeat != password) return ui::showTip("passwordmatch");
  if (!isValidEmail(email)) return ui::showTip("invalidemail");

  setRegistering(true);
  ValidateLogin& account = ValidateLogin::instance();
  // Both listeners are in place before the request starts, so an outcome reported during the call
  // itself would not be missed.
  account.addEventListener(
      KVEventConstants::EVENT_LOGIN_SUCCESS,
      [this](platform::Event&) {
        // Unsubscribing comes first, so that a later login through the shared object is not taken
        // for the result of this form.
        stopListening();
        setRegistering(false);
        ui::showTip("Success", "User registered successfully");
        dispatchEvent(KVEventConstants::EVENT_LOGIN_SUCCESS);
      },
      this);
  account.addEventListener(
      KVEventConstants::EVENT_LOGIN_FAILURE,
      [this](platform::Event&) {
        stopListening();
        if (!model::ManageModel::instance().isNetStatus)
          ui::showTip("nointernetconnection");
        else
          ui::showTip("Notification", "Login Failed");
        setRegistering(false);
      },
      this);
  account.registerUser(email, password, false, false);
}

}  // namespace server
