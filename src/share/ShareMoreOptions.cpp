/*
 * Draws a tappable header and runs the panel that unfolds beneath it. Each tap goes through
 * setOpen(), which animates only the panel's height. The panel is normally a sibling of the header
 * rather than its child, so position changes and teardown have to be passed on to it by hand. The
 * document id is kept here too, so it may be set before or after the children exist.
 */
#include "share/ShareMoreOptions.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "platform/ui/Tween.h"
#include "share/ShareConstants.h"
#include "share/ShareOptions.h"

namespace share {

namespace {
constexpr int W = ShareOptionsConstants::INT_SHARE_MORE_OPTIONS_WIDTH;
constexpr int H = 40;
}  // namespace

ShareMoreOptions::ShareMoreOptions(QWidget* parent) : UIComponent(parent) {
  setName("ShareMoreOptions");
  resize(W, H);
}

ShareMoreOptions::~ShareMoreOptions() = default;

void ShareMoreOptions::createChildren() {
  touch_ = new platform::ui::UIComponent(this);
  touch_->setObjectName("moreOptionsTouch");
  touch_->setGeometry(0, 0, W, H);
  label_ = components::KVDisplayUtils::createLabel("More Options", components::KVStyleFactory::STYLE_NORMAL_TITLE, W - 10, 20);
  label_->setParent(touch_);
  label_->setFontSize(16);
  label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->setGeometry(0, (H - 20) / 2, W - 10, 20);
  label_->show();
  touch_->show();
  touch_->addEventListener(EVENT_CLICK, [this](platform::Event&) { setOpen(!open_); }, this);
  // The panel hangs under the header, outside the header's own box; it lives on the
  // header's parent so that it can drop over the body.
  options_ = new ShareOptions(parentWidget() ? parentWidget() : this);
  options_->setHasBG(true);
  options_->setDocId(docId_);
  // Height 0 is the folded state, matching open_ being false at the start.
  options_->setGeometry(x(), y() + H, W, 0);
  options_->show();
  options_->initialize();
  options_->raise();
}

void ShareMoreOptions::setDocId(const std::string& id) {
  docId_ = id;
  if (options_) options_->setDocId(id);
}

void ShareMoreOptions::setOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  if (!options_) return;
  // One tween serves both directions. It is stopped and cleared before reuse, so a tap during a
  // running animation does not leave the earlier resize in it.
  if (!resize_) resize_ = std::make_unique<platform::ui::Tween>(options_);
  resize_->stop();
  resize_->clearProperties();
  resize_->setDuration(RESIZE_DURATION);
  resize_->resizeHeight(open ? 0 : ShareOptionsConstants::INT_SHARE_MORE_OPTIONS_HEIGHT,
                        open ? ShareOptionsConstants::INT_SHARE_MORE_OPTIONS_HEIGHT : 0);
  options_->raise();
  resize_->play();
}

void ShareMoreOptions::removeAllItems() {
  // The tween goes first because it works on the panel, which is about to be deleted. The panel
  // needs its own teardown here, as it usually hangs on the header's parent.
  if (resize_) resize_->stop();
  resize_.reset();
  if (touch_) touch_->removeEventListeners(this);
  if (options_) {
    options_->removeAllItems();
    options_->hide();
    options_->deleteLater();
    options_ = nullptr;
  }
  UIComponent::removeAllItems();
  touch_ = nullptr;
  label_ = nullptr;
}

void ShareMoreOptions::updateDisplayList(double, double) {
  // x() and y() are in the parent's coordinates, which the panel shares as a sibling. A header at
  // y 10 puts it at y 50.
  if (options_) options_->move(x(), y() + H);
}

}  // namespace share
