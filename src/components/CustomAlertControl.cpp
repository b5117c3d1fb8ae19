/*
 * Shows one modal dialog at a time, sliding it in from above the root widget and out again.
 * showDialog() creates the dialog, waits for its first layout to learn its height, then plays the
 * show tween. A click on a button or outside the box ends in answer(), which starts the hide tween
 * through the controller and dispatches the selection; the controller passes that event on to its
 * own listeners. The dialog itself is removed when the hide tween ends, or earlier if another
 * showDialog() comes first. Both directions share the one tween in effShowHide_, so old end
 * listeners are taken off before it is used again.
 */
#include "components/CustomAlertControl.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "model/constants/Constants.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/events/UIEvent.h"
#include "model/services/ShellServices.h"
#include "platform/ui/PopUpManager.h"

#include <QApplication>

namespace components {

using model::Constants;
using platform::ui::Filter;
using platform::ui::PopUpManager;
using platform::ui::Tween;
using platform::ui::UIComponent;

// ---- the dialogs ------------------------------------------------------------------------

CustomDialogBase::CustomDialogBase(QWidget* parent) : UIComponent(parent) {
  setFocusPolicy(Qt::StrongFocus);
  resize(DIALOG_WIDTH, height());
}

void CustomDialogBase::createChildren() {
  lblHeader_ = KVDisplayUtils::createLabel("", KVStyleFactory::STYLE_NORMAL_TITLE, 240, 20);
  lblHeader_->setObjectName("lblHeader");
  lblHeader_->move(20, 10);
  platform::ui::setFilters(lblHeader_, {Filter::dropShadow(2, 45, 0x000000, 1, 2, 2, 0.4)});
  addChild(lblHeader_);
  lblMessage_ = KVDisplayUtils::createLabel("", KVStyleFactory::STYLE_WHITE_CONTENT, 240, 20);
  lblMessage_->setObjectName("lblMessage");
  lblMessage_->setWrap(true);
  lblMessage_->move(20, 40);
  addChild(lblMessage_);
  btnok_ = new AutosizeButton;
  btnok_->setName("btnok");
  btnok_->setHeight(static_cast<int>(Constants::INT_PROP_BUTTON_SIZE));
  // Fixed before the label is set, since AutosizeButton leaves a fixed width alone; later labels
  // keep the 60 pixels too.
  btnok_->setExplicitWidth(60);
  btnok_->setLabel("OK");
  addChild(btnok_);
}

void CustomDialogBase::setTitle(const std::string& t) {
  title_ = t;
  refill();
}

void CustomDialogBase::setMessage(const std::string& m) {
  message_ = m;
  refill();
}

void CustomDialogBase::setStrOkLabel(const std::string& l) {
  okLabel_ = l;
  refill();
}

// Brings the stored texts into the labels. The setters may run before the children exist, in which
// case nothing happens until createChildren() of the concrete dialog calls this again. An empty
// text leaves what the label shows unchanged.
void CustomDialogBase::refill() {
  if (!lblHeader_) return;
  if (!title_.empty()) lblHeader_->setText(title_);
  if (!message_.empty()) {
    lblMessage_->setText(message_);
    // The layout places everything below the message by this height, so it has to follow the
    // wrapped text.
    lblMessage_->resize(lblMessage_->width(), lblMessage_->measuredHeight());
  }
  if (!okLabel_.empty()) {
    btnok_->setLabel(okLabel_);
    if (okLabel_ == "OK") btnok_->setExplicitWidth(60);
  }
  invalidateDisplayList();
}

void CustomDialogBase::addEvents() {
  if (listening_) return;
  listening_ = true;
  btnok_->addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) { answer(true); }, this);
  // A press outside the dialog counts as a cancel.
  addEventListener(PopUpManager::EVENT_MOUSE_DOWN_OUTSIDE, [this](platform::Event&) { answer(false); }, this);
}

void CustomDialogBase::removeEvents() {
  listening_ = false;
  if (btnok_) btnok_->removeEventListeners(this);
  removeEventListeners(PopUpManager::EVENT_MOUSE_DOWN_OUTSIDE, this);
}

void CustomDialogBase::removeAllItems() {
  // The listeners go while the button pointers still hold; once these are null, refill() and the
  // layout return early.
  removeEvents();
  KVDisplayUtils::removeAllItems(this);
  lblHeader_ = lblMessage_ = nullptr;
  btnok_ = nullptr;
}

void CustomDialogBase::answer(bool ok) {
  // listening_ also serves as the once-only gate: removeEvents() clears it, so a second click
  // during the hide slide gives no second answer.
  if (!listening_) return;
  removeEvents();
  if (auto* shell = services::Shell::get()) shell->resetFocus();
  else if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
  // The slide out starts before the selection is reported, so a listener that opens the next
  // dialog from the event finds this tween and ends it, instead of having its new dialog hidden.
  CustomAlertControl::instance().playHideEffect();
  platform::Record payload{{"selected", ok ? Constants::STR_DIALOG_OK : Constants::STR_DIALOG_CANCEL}};
  if (ok) addValue(payload);
  dispatchEvent(model::UIEvent(model::KVDiagramEventConstants::EVENT_DIALOG_MENU_SELECTED, false, false,
                               platform::Value(std::move(payload))));
}

// Paints a half-transparent white plate with a dark blue one on top. For W = 300 the white spans
// 0.5 to 299.5 and the blue 6.5 to 294.5, which leaves a pale rim at the sides and the bottom but
// none at the top.
void CustomDialogBase::paintBox(double W, double H) {
  platform::Graphics& g = graphics();
  g.clear();
  g.beginFill(0xFFFFFF, 0.5);
  g.drawRoundRectComplex(0.5, 0.5, W - 1, H - 1, 0, 0, 12, 12);
  g.endFill();
  g.beginFill(Constants::COLOR_APP_DARK_BLUE, 1);
  g.drawRoundRectComplex(6.5, 0.5, W - 12, H - 6, 0, 0, 12, 12);
  g.endFill();
  update();
}

CustomInteractiveDialog::CustomInteractiveDialog(QWidget* parent) : CustomDialogBase(parent) {}

void CustomInteractiveDialog::createChildren() {
  CustomDialogBase::createChildren();
  tiData_ = KVDisplayUtils::createTextInput(DIALOG_WIDTH - 40, 40);
  tiData_->setObjectName("tiData");
  tiData_->setFontSize(18);
  tiData_->setTextColor(0xFFFFFF);
  tiData_->setRestrict(NAME_RESTRICT);
  addChild(tiData_);
  btnCancel_ = KVDisplayUtils::createButton("Cancel", 80, 40);
  btnCancel_->setName("btnCancel");
  addChild(btnCancel_);
  refill();
  addEvents();
}

void CustomInteractiveDialog::addEvents() {
  // Both tests must come before the base call, which sets listening_ itself; without them the
  // Cancel button could be wired twice, or not exist yet.
  if (listening_ || !btnCancel_) return;
  CustomDialogBase::addEvents();
  btnCancel_->addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) { answer(false); }, this);
}

void CustomInteractiveDialog::removeEvents() {
  CustomDialogBase::removeEvents();
  if (btnCancel_) btnCancel_->removeEventListeners(this);
}

void CustomInteractiveDialog::removeAllItems() {
  CustomDialogBase::removeAllItems();
  tiData_ = nullptr;
  btnCancel_ = nullptr;
}

void CustomInteractiveDialog::addValue(platform::Record& payload) {
  // An empty input adds no "value" entry, so a listener has to allow for an OK without one.
  if (tiData_ && !tiData_->text().empty()) payload["value"] = tiData_->text();
}

void CustomInteractiveDialog::setInteractiveFocus() {
  if (tiData_) tiData_->setFocus();
}

// Stacks input and buttons under the message and sets the height from the result; the height
// passed in is not used. A message 20 high at y 40 puts the input at 70, the buttons at 130 and
// the bottom at 190.
void CustomInteractiveDialog::updateDisplayList(double w, double) {
  if (!lblMessage_ || !tiData_ || !btnCancel_) return;
  int y = lblMessage_->y() + lblMessage_->height() + 10;
  tiData_->setGeometry(20, y, static_cast<int>(w) - 40, 40);
  y += 40 + 20;
  const int okX = (static_cast<int>(w) - btnok_->width() - btnCancel_->width() - 10) / 2;
  btnok_->move(okX, y);
  btnCancel_->move(okX + btnok_->width() + 10, y);
  y += 40 + 20;
  resize(width(), y);
  paintBox(w, y);
}

CustomDialogBox::CustomDialogBox(QWidget* parent) : CustomDialogBase(parent) {}

void CustomDialogBox::createChildren() {
  // The message dialog fills itself and listens once its children exist, whoever opens it.
  CustomDialogBase::createChildren();
  refill();
  addEvents();
}

void CustomDialogBox::updateDisplayList(double w, double) {
  if (!lblMessage_ || !btnok_) return;
  int y = lblMessage_->y() + lblMessage_->height() + 10;
  // With a message 20 high the button sits at 70 and the box becomes 130 high.
  btnok_->move((static_cast<int>(w) - btnok_->width()) / 2, y);
  y += 40 + 20;
  resize(width(), y);
  paintBox(w, y);
}


// ---- the controller ---------------------------------------------------------------------

const model::SingletonKey& CustomAlertControl::key() {
  static const model::SingletonKey k;
  return k;
}

CustomAlertControl& CustomAlertControl::instance() {
  // Never destroyed: it outlives the clock and the widgets it refers to at exit.
  static CustomAlertControl* c = new CustomAlertControl(key());
  return *c;
}

CustomAlertControl::CustomAlertControl(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use CustomAlertControl.instance");
}

namespace {
QWidget* applicationRoot() {
  if (auto* shell = services::Shell::get())
    if (QWidget* r = shell->appStage()) return r;
  return PopUpManager::root();
}
}  // namespace

void CustomAlertControl::showDialog(bool interactive, const std::string& message, const std::string& title,
                                    const std::string& okLabel) {
  if (effShowHide_) {
    // Taken off first, so that ending the old tween cannot run its handler, which would remove or
    // focus the old dialog.
    effShowHide_->removeEventListeners(Tween::EVENT_EFFECT_END, this);
    effShowHide_->end();
  }
  isInteractive_ = interactive;
  removeDialog();
  QWidget* root = applicationRoot();
  if (!root) return;
  CustomDialogBase* dialog = interactive ? static_cast<CustomDialogBase*>(new CustomInteractiveDialog)
                                         : static_cast<CustomDialogBase*>(new CustomDialogBox);
  dialog->setName(interactive ? "CustomInteractiveDialog" : "CustomDialogBox");
  // Stays hidden until its first layout is complete, as the slide needs the real height.
  dialog->hide();
  PopUpManager::addPopUp(dialog, root, true);
  uiDialogBox_ = dialog;
  dialog->addEventListener(model::KVDiagramEventConstants::EVENT_DIALOG_MENU_SELECTED, [this](platform::Event& e) {
    dispatchEvent(e);
  }, this);
  dialog->resize(dialog->width(), 50);
  dialog->move(root->width() / 2 - dialog->width() / 2, -50);
  effShowHide_ = std::make_unique<Tween>(dialog);
  // The listener has to remove itself, but its id is known only after registration; the shared
  // holder lets the lambda read it later.
  auto layoutId = std::make_shared<platform::EventDispatcher::ListenerId>(0);
  *layoutId = dialog->addEventListener(UIComponent::EVENT_UPDATE_COMPLETE, [this, dialog, layoutId](platform::Event&) {
    dialog->removeEventListener(UIComponent::EVENT_UPDATE_COMPLETE, *layoutId);
    // Another showDialog() may have replaced the dialog before its layout came.
    if (dialog != uiDialogBox_ || !effShowHide_) return;
    dialog->show();
    effShowHide_->clearProperties();
    // Starts just above the top edge: a dialog 130 high moves from -130 to 0.
    effShowHide_->moveY(-dialog->height(), 0);
    effShowHide_->setDuration(SHOW_DURATION);
    effShowHide_->addEventListener(Tween::EVENT_EFFECT_END, [this, dialog](platform::Event&) {
      if (dialog != uiDialogBox_) return;
      // Focus is given only after the slide, first to the dialog and then, if it has one, to its
      // input.
      dialog->setFocus(Qt::OtherFocusReason);
      if (auto* d = qobject_cast<CustomInteractiveDialog*>(dialog)) d->setInteractiveFocus();
    }, this);
    effShowHide_->play();
  });
  dialog->setMessage(message);
  dialog->setTitle(title);
  dialog->setStrOkLabel(okLabel);
}

void CustomAlertControl::playHideEffect() {
  if (!uiDialogBox_) return;
  if (!effShowHide_) effShowHide_ = std::make_unique<Tween>(uiDialogBox_.data());
  effShowHide_->removeEventListeners(Tween::EVENT_EFFECT_END, this);
  // A show slide still under way is halted here; its end listener is already gone, so it cannot
  // focus the leaving dialog.
  effShowHide_->stop();
  effShowHide_->clearProperties();
  effShowHide_->moveY(0, -uiDialogBox_->height());
  effShowHide_->setDuration(HIDE_DURATION);
  effShowHide_->addEventListener(Tween::EVENT_EFFECT_END, [this](platform::Event&) { removeDialog(); }, this);
  effShowHide_->play();
}

void CustomAlertControl::removeDialog() {
  if (!uiDialogBox_) return;
  CustomDialogBase* d = uiDialogBox_;
  // Cleared before the teardown, so a nested call returns at once and callbacks that compare their
  // dialog with this pointer do nothing.
  uiDialogBox_ = nullptr;
  d->removeAllItems();
  d->removeEventListeners(this);
  PopUpManager::removePopUp(d);
}

}  // namespace components
