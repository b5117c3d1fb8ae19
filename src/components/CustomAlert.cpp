/*
 * Builds a modal alert whose height follows its message and whose buttons end it. show() stores
 * flags, texts and handler on the new alert before adding the pop-up, because createChildren() and
 * addEvents() read them when they build and wire the buttons. updateDisplayList() places the label
 * and the button row and grows the box if they do not fit. A click goes to buttonTapped(), which
 * hides the alert, dispatches the CloseEvent that reaches the handler, and then removes the
 * pop-up.
 */
#include "components/CustomAlert.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "components/Theme.h"
#include "model/constants/KVConstants.h"
#include "model/services/ShellServices.h"
#include "platform/ui/PopUpManager.h"

#include <QPointer>

namespace components {

using platform::ui::PopUpManager;

CloseEvent::CloseEvent(unsigned detail)
    : platform::Event(CustomPanel::EVENT_CLOSE, false, false, platform::Value(platform::Record{{"detail", detail}})),
      detail_(detail) {}

CustomAlert::CustomAlert(QWidget* parent) : CustomPanel(parent) {}

namespace {
QWidget* applicationRoot() {
  if (auto* shell = services::Shell::get())
    if (QWidget* r = shell->appStage()) return r;
  return PopUpManager::root();
}
}  // namespace

CustomAlert* CustomAlert::show(const std::string& text, const std::string& title, unsigned flags, QWidget* parent,
                               CloseHandler closeHandler, const std::string&, unsigned,
                               const std::string& messageStyleName, const std::string& titleStyleName) {
  if (!parent) parent = applicationRoot();
  auto* alert = new CustomAlert;
  alert->setIsClose(false);
  // Bits outside these four are ignored, and if none of the four is set the default OK stays:
  // flags 3 gives Yes and No, flags 16 gives Ok.
  if (flags & (OK | CANCEL | YES | NO)) alert->buttonFlags = flags & (OK | CANCEL | YES | NO);
  alert->setText(text);
  alert->setTitle(title);
  alert->setCloseHandler(std::move(closeHandler));
  alert->resize(300, 90);
  alert->styleNameMessage = messageStyleName;
  alert->styleNameTitle = titleStyleName;
  PopUpManager::addPopUp(alert, parent, true);
  QWidget* window = alert->parentWidget() ? alert->parentWidget() : parent;
  if (window) alert->move((window->width() - 300) / 2, (window->height() - 90) / 2);
  return alert;
}

void CustomAlert::createChildren() {
  CustomPanel::createChildren();
  struct Def {
    unsigned flag;
    const char* label;
    const char* name;
  };
  static const Def defs[] = {{OK, "Ok", "OK"}, {YES, "Yes", "YES"}, {NO, "No", "NO"}, {CANCEL, "Cancel", "CANCEL"}};
  for (const Def& d : defs) {
    if (!(buttonFlags & d.flag)) continue;
    Button* b = KVDisplayUtils::createButton(d.label, 60, model::KVConstants::INT_BUTTON_HEIGHT);
    b->setName(d.name);
    addChild(b);
    buttons_.push_back(b);
    buttonFlagsInOrder_.push_back(d.flag);
  }
  if (!lblLabel_) {
    lblLabel_ = KVDisplayUtils::createLabel("", KVStyleFactory::STYLE_WHITE_CONTENT,
                                            width() - paddingLeft - paddingRight, 20);
    lblLabel_->setObjectName("lblLabel");
    lblLabel_->setTextColor(theme().fontColor);
    lblLabel_->setWrap(true);
    addChild(lblLabel_);
  }
  applyStyleNames();
  // A text set before the label existed was only stored, so it is applied again here.
  setText(text_);
  addEvents();
}

void CustomAlert::applyStyleNames() {
  if (!styleNameTitle.empty() && lblTitle_) {
    // The title keeps its own white colour and size over the replaced style.
    lblTitle_->setStyleName(styleNameTitle);
    lblTitle_->setTextColor(0xFFFFFF);
    lblTitle_->setFontSize(16);
  }
  if (!styleNameMessage.empty() && lblLabel_) {
    lblLabel_->setStyleName(styleNameMessage);
    lblLabel_->setTextColor(theme().fontColor);
  }
}

void CustomAlert::setText(const std::string& text) {
  text_ = text;
  if (!lblLabel_) return;
  lblLabel_->setText(text);
  // The width goes first because the height of the wrapped text depends on it.
  lblLabel_->resize(width() - paddingLeft - paddingRight, lblLabel_->height());
  lblLabel_->resize(lblLabel_->width(), lblLabel_->measuredHeight());
  invalidateDisplayList();
}

void CustomAlert::updateDisplayList(double w, double h) {
  CustomPanel::updateDisplayList(w, h);
  if (!lblLabel_) return;
  lblLabel_->move(paddingLeft, headerHeight + paddingTop);
  const int rowY = lblLabel_->y() + lblLabel_->height() + 10;
  const int n = static_cast<int>(buttons_.size());
  // Two buttons take 2 * 60 + 15 = 135, so in a box 300 wide they start at 82 and 157.
  const int rowW = n * 60 + (n - 1) * intHGap;
  int x = static_cast<int>((w - rowW) / 2);
  for (Button* b : buttons_) {
    b->move(x, rowY);
    x += 60 + intHGap;
  }
  const int needed = rowY + model::KVConstants::INT_BUTTON_HEIGHT + 10;
  // The box only grows here; a shorter text set later does not shrink it. Growing moves it as
  // well, to keep it centred in its parent.
  if (h < needed) {
    resize(width(), needed);
    if (QWidget* p = parentWidget()) move((p->width() - width()) / 2, (p->height() - needed) / 2);
  }
}

void CustomAlert::addEvents() {
  CustomPanel::addEvents();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const unsigned flag = buttonFlagsInOrder_[i];
    buttons_[i]->addEventListener(platform::ui::UIComponent::EVENT_CLICK, [this, flag](platform::Event&) {
      buttonTapped(flag);
    }, this);
  }
  if (closeHandler_) {
    // Registered only if a handler is set by now. The lambda reads closeHandler_ when the event
    // comes, so a handler replaced in between is the one called.
    addEventListener(EVENT_CLOSE, [this](platform::Event& e) {
      if (auto* ce = dynamic_cast<CloseEvent*>(&e); ce && closeHandler_) closeHandler_(*ce);
    }, &closeHandler_);
  }
}

void CustomAlert::removeEvents() {
  CustomPanel::removeEvents();
  for (Button* b : buttons_) b->removeEventListeners(this);
}

void CustomAlert::buttonTapped(unsigned flag) {
  // Only the first tap counts, so the handler does not get a second answer.
  if (answered_) return;
  answered_ = true;
  // The close handler may delete the alert; the guarded pointer is then null and the removal is
  // skipped.
  QPointer<CustomAlert> self(this);
  hide();
  dispatchEvent(CloseEvent(flag));
  if (self) PopUpManager::removePopUp(this);
}

}  // namespace components
