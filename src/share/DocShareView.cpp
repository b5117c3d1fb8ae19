/*
 * Builds the share screen, hands the document id to its parts and carries one update from the
 * click to the closing of the screen. A click on the update button runs sendUpdate, which has the
 * body post its list; the body's completion event then reaches updated, which either leaves the
 * screen up or tears it down. The child pointers are null before createChildren and after
 * removeAllItems, so the setters and the layout test them first.
 */
#include "share/DocShareView.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "control/CreateLayout.h"
#include "model/ManageModel.h"
#include "model/constants/ManageConstants.h"
#include "server/RequestResult.h"
#include "share/ShareAssets.h"
#include "share/ShareConstants.h"
#include "share/ShareDocument.h"
#include "share/ShareMoreOptions.h"
#include "share/ShareOptions.h"

#include <cmath>

namespace share {

using components::KVDisplayUtils;

DocShareView::DocShareView(QWidget* parent) : UIComponent(parent) { setName("DocShareView"); }

DocShareView::~DocShareView() = default;

void DocShareView::createChildren() {
  const std::string titleStyle = components::KVStyleFactory::STYLE_NORMAL_TITLE;
  const platform::ui::Filter shadow = platform::ui::Filter::dropShadow(2, 45, 0x000000, 0.5, 3, 3, 0.6, 1);
  title_ = KVDisplayUtils::createLabel("Share", titleStyle, 60, 22);
  title_->setParent(this);
  title_->setFontSize(16);
  platform::ui::setFilters(title_, {shadow});
  name_ = KVDisplayUtils::createLabel(docName_, titleStyle, 200, 22);
  name_->setParent(this);
  name_->setObjectName("lblDocName");
  name_->setFontSize(16);
  name_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  platform::ui::setFilters(name_, {shadow});
  body_ = new ShareDocument(this);
  more_ = new ShareMoreOptions(this);
  btnUpdate_ = KVDisplayUtils::createButton("Update", 60, 40);
  btnUpdate_->setName("btnUpdate");
  btnUpdate_->setStyleName(components::KVStyleFactory::STYLE_COMPONENT_LABEL);
  btnUpdate_->setParent(this);
  btnCancel_ = KVDisplayUtils::createButton("Cancel", 60, 40);
  btnCancel_->setName("btnCancelShare");
  btnCancel_->setStyleName(components::KVStyleFactory::STYLE_COMPONENT_LABEL);
  btnCancel_->setParent(this);
  for (QWidget* w : std::initializer_list<QWidget*>{title_, name_, body_, more_, btnUpdate_, btnCancel_}) w->show();
  // Both parts are initialized before the id is handed over at the end of this method, because
  // ShareDocument::setDocId loads the shared users only once the body is initialized.
  body_->initialize();
  more_->initialize();
  btnUpdate_->addEventListener(EVENT_CLICK, [this](platform::Event&) { sendUpdate(); }, this);
  btnCancel_->addEventListener(
      EVENT_CLICK,
      [](platform::Event&) { control::CreateLayout::instance().removeShareView(); },
      this);
  // The model's current id replaces any id set on the view before its children existed.
  setDocId(model::ManageModel::instance().strDocId);
}

// An empty id is stored but not passed on, so the parts keep the id they had.
void DocShareView::setDocId(const std::string& id) {
  docId_ = id;
  if (id.empty()) return;
  // An unchanged id is not set again: ShareDocument::setDocId empties the list and reloads it,
  // which would drop the user's edits.
  if (body_ && body_->docId() != id) body_->setDocId(id);
  if (more_) more_->setDocId(id);
}

void DocShareView::setDocName(const std::string& name) {
  docName_ = name;
  if (name_) name_->setText(name);
}

void DocShareView::sendUpdate() {
  // A click while an answer is pending is ignored; otherwise two listeners would wait for the same
  // event.
  if (updating_ || !body_) return;
  updating_ = true;
  control::CreateLayout::instance().showProgressBar("Updating Share...");
  body_->addEventListener(ShareConstants::EVENT_UPDATE_PERMISSIONS_COMPLETE, [this](platform::Event& e) { updated(e); }, this);
  body_->applyPermission(docId_);
}

void DocShareView::updated(platform::Event& e) {
  updating_ = false;
  // sendUpdate adds this listener anew for each update, so it has to go on success and failure
  // alike, or a retry would be handled twice.
  if (body_) body_->removeEventListeners(ShareConstants::EVENT_UPDATE_PERMISSIONS_COMPLETE, this);
  server::RequestResultPtr result = server::resultOf(e);
  control::CreateLayout& shell = control::CreateLayout::instance();
  if (!result || result->result != model::ManageConstants::STR_SUCCESS) {
    // The list stays as the user left it, so the update can be tried again.
    shell.hideProgressBar();
    if (result)
      sendUserAlert(*this, result);
    else
      sendUserAlert(*this, "Share", "The share list could not be updated");
    return;
  }
  removeAllItems();
  shell.hideProgressBar();
  shell.removeShareView();
}

// Listeners go first, then the parts cancel their own work and drop their children, then the base
// class runs. The pointers are nulled last because the earlier steps still use them.
void DocShareView::removeAllItems() {
  if (btnUpdate_) btnUpdate_->removeEventListeners(this);
  if (btnCancel_) btnCancel_->removeEventListeners(this);
  if (body_) {
    body_->removeEventListeners(this);
    body_->removeAllItems();
  }
  if (more_) more_->removeAllItems();
  UIComponent::removeAllItems();
  title_ = name_ = nullptr;
  body_ = nullptr;
  more_ = nullptr;
  btnUpdate_ = btnCancel_ = nullptr;
}

void DocShareView::updateDisplayList(double w, double h) {
  const auto& theme = model::ManageModel::instance().objTheme;
  graphics().clear();
  graphics().beginFill(theme.bgColor, 1);
  graphics().drawRect(0, 0, w, h);
  graphics().endFill();
  graphics().beginFill(theme.headerColor, 1);
  graphics().drawRect(0, 0, w, HEADER_HEIGHT);
  graphics().endFill();
  UIComponent::update();
  if (!body_) return;
  const int W = static_cast<int>(w), H = static_cast<int>(h);
  title_->setGeometry(10, (HEADER_HEIGHT - 22) / 2, 60, 22);
  more_->setGeometry(W - ShareOptionsConstants::INT_SHARE_MORE_OPTIONS_WIDTH, (HEADER_HEIGHT - 40) / 2,
                     ShareOptionsConstants::INT_SHARE_MORE_OPTIONS_WIDTH, 40);
  // The name takes what is left between title and options. With a width of 800 the options start
  // at 570 and the name at 80, which leaves it 480; a narrow window gives 0, not a negative width.
  const int nameX = title_->x() + title_->width() + 10;
  name_->setGeometry(nameX, (HEADER_HEIGHT - 22) / 2, std::max(0, more_->x() - 10 - nameX), 22);
  body_->setGeometry(0, HEADER_HEIGHT, W, H - HEADER_HEIGHT);
  // 60 wide unless the label needs more.
  const int uw = std::max(60, static_cast<int>(std::ceil(btnUpdate_->measuredWidth())));
  const int cw = std::max(60, static_cast<int>(std::ceil(btnCancel_->measuredWidth())));
  btnUpdate_->setGeometry(W - 10 - uw, H - 50, uw, 40);
  btnCancel_->setGeometry(btnUpdate_->x() - 10 - cw, H - 50, cw, 40);
  // The body reaches down to the bottom edge, so the buttons lie over it and must be raised to
  // stay visible and clickable.
  btnUpdate_->raise();
  btnCancel_->raise();
  more_->invalidateDisplayList();
  if (more_->options()) more_->options()->raise();
}

}  // namespace share
