/*
 * Asks for a document name and hands it to the owner as an event. setType() chooses the texts and
 * the prefill, the user types, and confirm() sends "createNew" with the type and the name, while
 * Cancel and Escape send "close". The dialog does not close itself: after "createNew" the owner
 * can report a problem through setErrorMessage() or finish with closePopup().
 */
#include "control/views/PopupCreateNew.h"

#include "control/CreateLayout.h"
#include "model/ManageModel.h"
#include "model/constants/Constants.h"
#include "model/constants/KVConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Text.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cmath>

namespace control {

using platform::fromQString;
using platform::toQString;

PopupCreateNew::PopupCreateNew(QWidget* parent) : UIComponent(parent) {
  setName("PopupCreateNew");
  setFocusPolicy(Qt::StrongFocus);
}

void PopupCreateNew::createChildren() {
  title_ = new QLabel(this);
  title_->setObjectName("title");
  title_->setTextFormat(Qt::PlainText);
  title_->setStyleSheet("color:#C6C6C6;font-size:25px;font-weight:bold;background:transparent");
  field_ = new QLineEdit(this);
  field_->setObjectName("nameField");
  field_->setMaxLength(50);
  field_->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9 _]*"), field_));
  field_->setStyleSheet("color:white;background:#3A3A3A;font-size:18px;border:1px solid #666;padding:4px");
  confirm_ = new QPushButton(this);
  confirm_->setObjectName("confirm");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Cancel");
  for (QPushButton* b : {confirm_.data(), cancel_.data()}) b->setStyleSheet("font-size:14px");
  error_ = new QLabel(this);
  error_->setObjectName("error");
  error_->setTextFormat(Qt::PlainText);
  error_->setStyleSheet("color:#FF4040;font-size:14px;background:transparent");
  error_->hide();
  // The button follows the text, but Return in the field reaches confirm() without it, so
  // confirm() tests for an empty name again.
  QObject::connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) { confirm_->setEnabled(!t.isEmpty()); });
  QObject::connect(field_, &QLineEdit::returnPressed, this, [this] { confirm(); });
  QObject::connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] {
    CreateLayout::instance().hideSoftKeyBoard();
    dispatchEvent(model::UIEvent("close"));
  });
  setType(type_);
}

// initialize() comes first because the lines below use the child widgets without a null check. A
// type that is neither rename nor duplicate gets the create texts. The field is refilled on each
// call, so text typed earlier is lost.
void PopupCreateNew::setType(const std::string& type) {
  initialize();
  type_ = type;
  std::string button = type == model::Constants::STR_EDIT_RENAME      ? model::Constants::STR_EDIT_RENAME
                       : type == model::Constants::STR_EDIT_DUPLICATE ? model::Constants::STR_EDIT_DUPLICATE
                                                                      : model::Constants::STR_EDIT_CREATE_NEW;
  confirm_->setText(toQString(button));
  title_->setText(toQString(button + (type == model::KVConstants::STR_FILE_NEW || button == model::Constants::STR_EDIT_CREATE_NEW
                                          ? " New Diagram"
                                          : " Current Diagram")));
  std::string prefill;
  if (type == model::Constants::STR_EDIT_RENAME) {
    // Drops the last four characters, taken as a dot and a three-letter extension: "Flow.abc"
    // becomes "Flow". A name of four characters or fewer gives an empty field, which leaves the
    // confirm button disabled.
    const std::string& current = model::ManageModel::instance().strDocName;
    if (current.size() > 4) prefill = current.substr(0, current.size() - 4);
  }
  field_->setText(toQString(prefill));
  confirm_->setEnabled(!field_->text().isEmpty());
}

std::string PopupCreateNew::fileName() const {
  std::string text = field_ ? fromQString(field_->text()) : std::string();
  size_t dot = text.find('.');
  return dot == std::string::npos ? text : text.substr(0, dot);
}

void PopupCreateNew::setErrorMessage(const std::string& message) {
  error_->setText(toQString(message));
  error_->show();
  // The user corrects the name next: the field keeps the keyboard.
  field_->setFocus();
}

void PopupCreateNew::confirm() {
  if (!field_->text().isEmpty()) {
    platform::Record r;
    r["type"] = type_;
    // A new document's name is cut at its first dot, so "my.plan" would give "my"; the other types
    // send the field's text whole.
    r["fileName"] = type_ == model::KVConstants::STR_FILE_NEW ? fileName() : fromQString(field_->text());
    // The focus leaves the field first, so the soft keyboard closes whatever the owner does.
    setFocus();
    dispatchEvent(model::UIEvent("createNew", false, false, platform::Value(std::move(r))));
    return;
  }
  // An empty name sends no event; the field only loses the focus.
  setFocus();
}

void PopupCreateNew::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    dispatchEvent(model::UIEvent("close"));
    return;
  }
  // Covers the keys when the dialog itself holds the focus, as it does once confirm() has taken it
  // from the field.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    e->accept();
    confirm();
    return;
  }
  UIComponent::keyPressEvent(e);
}

void PopupCreateNew::updateDisplayList(double width, double height) {
  graphics().clear();
  graphics().beginFill(0xFFFFFF, 0.8);
  graphics().drawRect(0, 165, width, std::max(0.0, height - 165));
  graphics().endFill();
  platform::GradientStyle g;
  g.colors = {0x292929, 0x171717};
  g.alphas = {1, 1};
  g.ratios = {0, 255};
  g.matrix = platform::Matrix::gradientBox(width, 165, M_PI / 2, 0, 0);
  graphics().beginGradientFill(g);
  graphics().drawRect(0, 0, width, 165);
  graphics().endFill();
  int w = static_cast<int>(width);
  title_->setGeometry(20, 15, w - 40, 36);
  // Two buttons of 100 with a gap of 20. At width 600 the field spans 20 to 340, confirm 360 to
  // 460 and cancel 480 to 580. On a narrow screen the field keeps at least 100.
  int buttons = 100 * 2 + 20;
  cancel_->setGeometry(w - 20 - 100, 70, 100, 45);
  confirm_->setGeometry(w - 20 - buttons, 70, 100, 45);
  field_->setGeometry(20, 72, std::max(100, w - 40 - buttons - 20), 40);
  error_->setGeometry(20, 122, w - 40, 24);
  // Laying out gives the name field the focus, which raises the soft keyboard.
  if (isVisible()) field_->setFocus();
  update();
}

// Drops the listeners of the owner too, so later "close" and "createNew" events from this dialog
// reach nobody.
void PopupCreateNew::closePopup() {
  removeEvents();
  removeAllEventListeners();
}

}  // namespace control
