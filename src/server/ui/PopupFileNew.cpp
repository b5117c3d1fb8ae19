/*
 * Builds a small panel with a name field and a Create button and sends the typed name as an event.
 * createChildren makes the controls and then connects them, and updateDisplayList places them. The
 * button and the Enter key both end in create, which sends the type held at that moment, so
 * setType has to come first. closePopup nulls the control pointers that the other methods test
 * before use.
 */
#include "server/ui/PopupFileNew.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "model/constants/KVConstants.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/events/UIEvent.h"
#include "server/ui/ScreenTips.h"

#include <QLineEdit>

namespace server {

using components::KVDisplayUtils;

PopupFileNew::PopupFileNew(QWidget* parent) : CustomPanel(parent) { setName("PopupFileNew"); }

void PopupFileNew::setType(const std::string& type) {
  type_ = type;
  setTitle(type == model::KVConstants::STR_FILE_NEW ? "Create File" : "Clone File");
}

std::string PopupFileNew::fileName() const {
  const std::string text = txtFileName_ ? txtFileName_->text() : std::string();
  // Without a dot, find gives npos and substr takes the whole text: "plan.v2.xml" becomes "plan",
  // and "plan" stays as it is.
  return text.substr(0, text.find('.'));
}

void PopupFileNew::createChildren() {
  CustomPanel::createChildren();
  lblFileName_ = KVDisplayUtils::createLabel("File Name", components::KVStyleFactory::STYLE_BLACK_CONTENT, 60, 16);
  lblFileName_->setObjectName("lblFileName");
  addChild(lblFileName_);
  txtFileName_ = KVDisplayUtils::createTextInput(200, 22);
  txtFileName_->setName("txtFileName");
  KVDisplayUtils::setTabProperties(txtFileName_, true, true, 0);
  addChild(txtFileName_);
  btnCreate_ = KVDisplayUtils::createButton("Create", 65, 24);
  btnCreate_->setName("btnCreate");
  KVDisplayUtils::setTabProperties(btnCreate_, true, false, 1);
  addChild(btnCreate_);
  // Comes last because the click listener needs btnCreate_ to exist.
  addEvents();
}

void PopupFileNew::updateDisplayList(double w, double h) {
  CustomPanel::updateDisplayList(w, h);
  // Without controls, as after closePopup, just the base panel is laid out.
  if (!txtFileName_) return;
  const int top = headerHeight + paddingTop;
  lblFileName_->move(paddingLeft, top + 3);
  const int inputX = paddingLeft + lblFileName_->width() + gap;
  txtFileName_->move(inputX, top);
  // The input fills the space the label leaves, down to 20 pixels. With w 300, side paddings of
  // 10, a label of 60 and a gap of 5, it starts at 75 and is 215 wide.
  txtFileName_->resize(std::max(20, static_cast<int>(w) - paddingRight - inputX), 22);
  btnCreate_->move(static_cast<int>(w) - paddingRight - btnCreate_->width(), top + 22 + gap);
  // Set on each layout pass, so a resize also puts the cursor back in the name field.
  txtFileName_->setFocus();
}

void PopupFileNew::addEvents() {
  CustomPanel::addEvents();
  if (btnCreate_)
    btnCreate_->addEventListener(platform::ui::UIComponent::EVENT_CLICK, [this](platform::Event&) { create(); }, this);
}

void PopupFileNew::removeEvents() {
  CustomPanel::removeEvents();
  if (btnCreate_) btnCreate_->removeEventListeners(this);
}

void PopupFileNew::keyDownHandler(platform::Event& e) {
  const int key = static_cast<int>(e.data()["keyCode"].toNumber());
  // Qt reports the main key as Key_Return and the keypad's as Key_Enter.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) create();
}

void PopupFileNew::create() {
  if (!txtFileName_ || txtFileName_->text().empty()) {
    ui::showTip("Error!", "File name cannot be empty");
    return;
  }
  platform::Record record;
  record["type"] = type_;
  record["fileName"] = fileName();
  // The panel does not close itself here; that is left to the receiver of the event.
  dispatchEvent(model::UIEvent(model::KVDiagramEventConstants::EVENT_CREATE_NEW, false, false,
                               platform::Value(std::move(record))));
}

void PopupFileNew::closePopup() {
  // Listeners go first, while btnCreate_ still points to the button.
  removeEvents();
  removeAllItems();
  lblFileName_ = nullptr;
  txtFileName_ = nullptr;
  btnCreate_ = nullptr;
}

}  // namespace server
