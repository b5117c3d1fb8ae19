/*
 * Shows a tip bar that slides up from the bottom edge of the root widget and down again.
 * UserAlerts is the bar, with title, message and option buttons, and keeps itself above its
 * siblings; UserAlertsController decides when it moves. addNewTip() cuts off the current tip and
 * queues the new one, showNext() fills the bar, and the finished layout pass starts slideUp().
 * Then a timer, or a click on an option, leads back to showNext(), which slides the bar down once
 * the queue is empty. isShowComplete_ gates each step.
 */
#include "components/UserAlerts.h"

#include "model/KVDiagramModel.h"
#include "model/constants/Constants.h"
#include "model/services/CanvasServices.h"
#include "model/services/ShellServices.h"
#include "platform/Clock.h"
#include "platform/ui/PopUpManager.h"

#include <cmath>

namespace components {

using platform::Clock;
using platform::ui::Tween;
using platform::ui::UIComponent;

// ---- UserAlerts -------------------------------------------------------------------------

UserAlerts::UserAlerts(QWidget* parent) : UIComponent(parent) {
  lblTitle_ = new Label(this);
  lblTitle_->setObjectName("lblTitle");
  lblTitle_->setBold(true);
  lblTitle_->setFontSize(14);
  lblTitle_->setTextColor(0x5EBC3A);
  lblTitle_->move(10, 0);
  lblMessage_ = new Label(this);
  lblMessage_->setObjectName("lblMessage");
  lblMessage_->setFontSize(14);
  lblMessage_->setTextColor(0xDFDFDF);
  lblMessage_->setWordWrap(false);
  watchParent();
}

// Moves the event filters from the old parent and its children to the new ones. An unchanged
// parent returns early, so repeated calls cost nothing.
void UserAlerts::watchParent() {
  QWidget* p = parentWidget();
  if (p == watched_) return;
  if (watched_) {
    watched_->removeEventFilter(this);
    for (QObject* c : watched_->children())
      if (c != this) c->removeEventFilter(this);
  }
  watched_ = p;
  if (!p) return;
  p->installEventFilter(this);
  for (QObject* c : p->children())
    if (c != this && c->isWidgetType()) c->installEventFilter(this);
}

// Reparenting gives the bar new siblings to watch.
bool UserAlerts::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) watchParent();
  return UIComponent::event(e);
}

// Keeps the bar on top: it raises itself when a sibling widget is added or changes its place in
// the stacking order. The bar puts no filter on itself, so its own raise() does not lead back
// here.
bool UserAlerts::eventFilter(QObject* watched, QEvent* e) {
  if (watched == watched_ && e->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(e)->child();
    if (child != this && child->isWidgetType()) {
      // Siblings that arrive later need the filter too, or raising one of them would go unnoticed.
      child->installEventFilter(this);
      raise();
    }
  } else if (watched != watched_ && e->type() == QEvent::ZOrderChange && watched->parent() == watched_ &&
             !qobject_cast<UserAlerts*>(watched)) {
    // Another tip bar under the same parent (one being torn down while the next shows) would
    // raise itself in turn, and the two would answer each other's raise for ever.
    raise();
  }
  return UIComponent::eventFilter(watched, e);
}

void UserAlerts::setTitle(const std::string& t) {
  lblTitle_->setText(t);
  lblTitle_->resize(lblTitle_->measuredWidth(), lblTitle_->measuredHeight());
}

// Requests a layout pass, which the controller relies on: the bar is shown when that pass reports
// completion.
void UserAlerts::setMessage(const std::string& m) {
  lblMessage_->setText(m);
  lblMessage_->resize(lblMessage_->measuredWidth(), lblMessage_->measuredHeight());
  invalidateDisplayList();
}

// Replaces the whole set of options and their buttons. A bar with options does not close by timer.
void UserAlerts::setOptions(std::vector<Option> options) {
  for (AutosizeButton* b : optionButtons_) removeChild(b);
  optionButtons_.clear();
  options_ = std::move(options);
  for (const Option& o : options_) {
    auto* b = new AutosizeButton;
    b->setStyleName("LinkButton");
    b->setStyle("fontSize", 18);
    b->setStyle("color", 0xFFFFFF);
    b->setStyle("rollOverColor", 0xCCCCCC);
    b->labelDisplay()->setFontSize(18);
    b->labelDisplay()->setTextColor(0xFFFFFF);
    b->setHeight(static_cast<int>(model::Constants::INT_PROP_BUTTON_SIZE));
    b->setLabel(o.label);
    const std::string label = o.label;
    b->addEventListener(UIComponent::EVENT_CLICK, [this, label](platform::Event&) {
      // The option is looked up by label at the time of the click, and the first match is the one
      // run. An option without a function still closes the bar through releaseShow().
      for (const Option& opt : options_) {
        if (opt.label != label) continue;
        if (opt.func) opt.func(opt.args);
        break;
      }
      UserAlertsController::instance().releaseShow();
    }, this);
    addChild(b);
    optionButtons_.push_back(b);
  }
  invalidateDisplayList();
}

void UserAlerts::updateDisplayList(double w, double h) {
  lblTitle_->resize(lblTitle_->measuredWidth(), lblTitle_->measuredHeight());
  lblMessage_->resize(lblMessage_->measuredWidth(), lblMessage_->measuredHeight());
  // Title and message share this y, computed from the title's height.
  const int ty = static_cast<int>(h / 2 - lblTitle_->height() / 2.0);
  lblTitle_->move(10, ty);
  lblMessage_->move(lblTitle_->x() + lblTitle_->width() + 10, ty);
  // Buttons are placed from the right, last one first, with gaps of 10. On a bar 500 wide, buttons
  // of 60 and 80 work out as 490 - 80 = 410 for the second and 400 - 60 = 340 for the first.
  int x = static_cast<int>(w) - 10;
  for (auto it = optionButtons_.rbegin(); it != optionButtons_.rend(); ++it) {
    x -= (*it)->width();
    (*it)->move(x, static_cast<int>((h - (*it)->height()) / 2));
    x -= 10;
  }
  platform::Graphics& g = graphics();
  g.clear();
  g.beginFill(0x383838, 1);
  g.drawRect(0, 0, w, h);
  g.endFill();
  update();
}

// ---- UserAlertsController ---------------------------------------------------------------

const model::SingletonKey& UserAlertsController::key() {
  static const model::SingletonKey k;
  return k;
}

UserAlertsController& UserAlertsController::instance() {
  // Never destroyed: it outlives the clock and the widgets it refers to at exit.
  static UserAlertsController* c = new UserAlertsController(key());
  return *c;
}

UserAlertsController::UserAlertsController(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use UserAlertsController.instance");
}

UserAlertsController::~UserAlertsController() { stopTimer(); }

// Prefers the shell's stage and falls back to the pop-up root; the result may be null.
QWidget* UserAlertsController::root() const {
  if (auto* shell = services::Shell::get())
    if (QWidget* r = shell->appStage()) return r;
  return platform::ui::PopUpManager::root();
}

// Measures the bar's actual parent if it has one, because the slide positions are in that parent's
// coordinates. Gives 0 if there is no root.
int UserAlertsController::rootHeight() const {
  QWidget* r = uiTip_ && uiTip_->parentWidget() ? uiTip_->parentWidget() : root();
  return r ? r->height() : 0;
}

namespace {
// Falls back to the key itself when the table, the row or the attribute is missing or empty. A row
// "saved" with the title "Done" and no message gives "Done" as title and "saved" as message.
std::string attributeOf(const std::string& key, const char* attr) {
  if (key.empty()) return key;
  pugi::xml_node table = model::KVDiagramModel::xmlUserAlerts();
  if (!table) return key;
  pugi::xml_node row = table.child(key.c_str());
  if (!row) return key;
  std::string v = row.attribute(attr).as_string();
  return v.empty() ? key : v;
}
}  // namespace

std::string UserAlertsController::getAlertTitle(const std::string& k) const { return attributeOf(k, "title"); }

std::string UserAlertsController::getAlertMessage(const std::string& k) const { return attributeOf(k, "message"); }

// Zero means that no timer is pending, so calling this twice does no harm.
void UserAlertsController::stopTimer() {
  if (timerClose_) Clock::instance().clear(timerClose_);
  timerClose_ = 0;
}

// Ends the current tip at once, without a slide, and leaves the controller ready for the next. The
// queue is not touched.
void UserAlertsController::forceClose() {
  isShowComplete_ = true;
  isHideStarted_ = false;
  stopTimer();
  if (effMove_) {
    // Without this, the end of the interrupted slide could still arm the close timer or hide the
    // bar.
    effMove_->removeEventListeners(Tween::EVENT_EFFECT_END, this);
    effMove_->stop();
  }
  if (uiTip_) {
    // A tip still waiting for its layout pass must not slide up after being closed.
    if (layoutListener_) uiTip_->removeEventListener(UIComponent::EVENT_UPDATE_COMPLETE, layoutListener_);
    layoutListener_ = 0;
    if (uiTip_->isVisible()) {
      uiTip_->move(uiTip_->x(), rootHeight());
      uiTip_->hide();
    }
  }
}

// A new tip does not wait for the one on show: forceClose() sets isShowComplete_, so showNext()
// below goes ahead immediately. An empty message is replaced by the one in the alert table.
void UserAlertsController::addNewTip(const std::string& k, const std::string& message, platform::Value options) {
  forceClose();
  if (auto* shell = services::Shell::get()) shell->hideProgressBar();
  // Without an alert table the new tip is dropped, though the previous one has already been
  // closed.
  if (!model::KVDiagramModel::xmlUserAlerts()) return;
  TipEntry entry{getAlertTitle(k), message.empty() ? getAlertMessage(k) : message, std::move(options)};
  QWidget* r = root();
  if (!r) return;
  // The bar is rebuilt when the root has changed, and otherwise reused.
  if (!uiTip_ || uiTip_->parentWidget() != r) {
    if (uiTip_) uiTip_->deleteLater();
    uiTip_ = new UserAlerts;
    uiTip_->setName("UserAlerts");
    uiTip_->hide();
    uiTip_->setParent(r);
    uiTip_->resize(uiTip_->width(), UserAlerts::BAR_HEIGHT);
    uiTip_->initialize();
  }
  uiTip_->resize(r->width(), UserAlerts::BAR_HEIGHT);
  uiTip_->raise();
  // Made anew for each tip, so that it targets the current bar even after a rebuild.
  effMove_ = std::make_unique<Tween>(uiTip_.data());
  arrMessageQue_.push_back(std::move(entry));
  showNext();
}

// Starts the next queued tip, or the slide down if none is left. Does nothing while a tip is still
// on show.
void UserAlertsController::showNext() {
  if (!isShowComplete_) return;
  if (arrMessageQue_.empty()) {
    slideDown();
    return;
  }
  isShowComplete_ = false;
  TipEntry e = arrMessageQue_.front();
  arrMessageQue_.pop_front();
  if (!uiTip_) return;
  uiTip_->setTitle(e.title);
  uiTip_->setMessage(e.msg);
  if (layoutListener_) uiTip_->removeEventListener(UIComponent::EVENT_UPDATE_COMPLETE, layoutListener_);
  // Waits for the layout of the new texts before showing the bar, and removes itself so that later
  // layout passes do not restart the slide.
  layoutListener_ = uiTip_->addEventListener(UIComponent::EVENT_UPDATE_COMPLETE, [this](platform::Event&) {
    if (uiTip_) uiTip_->removeEventListener(UIComponent::EVENT_UPDATE_COMPLETE, layoutListener_);
    layoutListener_ = 0;
    if (!uiTip_) return;
    uiTip_->show();
    slideUp();
  });
}

void UserAlertsController::slideUp() {
  stopTimer();
  if (!effMove_ || !uiTip_) return;
  effMove_->stop();
  effMove_->removeEventListeners(Tween::EVENT_EFFECT_END, this);
  isHideStarted_ = false;
  const int h = rootHeight();
  // Starts just below the visible area; with a root 600 high, y runs from 600 to 600 - BAR_HEIGHT.
  uiTip_->move(0, h);
  effMove_->clearProperties();
  effMove_->moveX(0, 0);
  effMove_->moveY(h, h - UserAlerts::BAR_HEIGHT);
  effMove_->addEventListener(Tween::EVENT_EFFECT_END, [this](platform::Event&) {
    if (uiTip_ && !uiTip_->options().empty()) return;  // a bar with options waits for them
    // The delay counts from the end of the slide, so the slide does not shorten the reading time.
    stopTimer();
    timerClose_ = Clock::instance().setTimeout(CLOSE_DELAY, [this] {
      // The timer has fired, so its id is forgotten before timerExpired() calls stopTimer().
      timerClose_ = 0;
      timerExpired();
    });
  }, this);
  effMove_->play();
}

void UserAlertsController::timerExpired() {
  stopTimer();
  isShowComplete_ = true;
  showNext();
}

// Without a visible bar, or with a slide down already begun, no new slide starts and the flags
// just return to idle.
void UserAlertsController::slideDown() {
  if (!uiTip_ || !effMove_ || !uiTip_->isVisible() || isHideStarted_) {
    isShowComplete_ = true;
    isHideStarted_ = false;
    return;
  }
  isHideStarted_ = true;
  const int h = rootHeight();
  effMove_->stop();
  effMove_->removeEventListeners(Tween::EVENT_EFFECT_END, this);
  effMove_->clearProperties();
  effMove_->moveY(h - UserAlerts::BAR_HEIGHT, h);
  // The bar is hidden only once it has left the visible area.
  effMove_->addEventListener(Tween::EVENT_EFFECT_END, [this](platform::Event&) {
    if (uiTip_) uiTip_->hide();
    isShowComplete_ = true;
    isHideStarted_ = false;
  }, this);
  effMove_->play();
}

// Called after a click on an option: it ends the tip without a timer and returns the keyboard
// focus to the canvas, if there is one.
void UserAlertsController::releaseShow() {
  isShowComplete_ = true;
  showNext();
  if (auto* canvas = services::Canvas::get()) canvas->setFocus();
}

// Closes first, while bar and tween still exist, then drops the waiting tips. The pointer is
// cleared at once because deleteLater() destroys the bar only later, from the event loop.
void UserAlertsController::reset() {
  forceClose();
  arrMessageQue_.clear();
  effMove_.reset();
  if (uiTip_) uiTip_->deleteLater();
  uiTip_ = nullptr;
}

}  // namespace components
