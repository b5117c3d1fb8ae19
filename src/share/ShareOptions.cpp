/*
 * Offers three ways to pass a document on: a mail form and two share pages opened in the browser.
 * The buttons sit on one layer and the form beside it, and both move sideways together so that one
 * takes the other's place. The form is made on first use and kept for later openings. mailShown_
 * says which of the two is meant to be in view, and both the slide and the layout depend on it.
 */
#include "share/ShareOptions.h"

#include "components/KVDisplayUtils.h"
#include "model/ManageModel.h"
#include "model/constants/ManageConstants.h"
#include "platform/Text.h"
#include "platform/net/UrlEncoding.h"
#include "platform/ui/Tween.h"
#include "server/services/Browser.h"
#include "share/MailForm.h"
#include "share/ShareAssets.h"
#include "share/ShareConstants.h"

namespace share {

using platform::net::percentEncode;

ShareOptions::ShareOptions(QWidget* parent) : UIComponent(parent) {
  setName("ShareOptions");
  setAttribute(Qt::WA_NoSystemBackground);
}

ShareOptions::~ShareOptions() = default;

void ShareOptions::createChildren() {
  layer_ = new platform::ui::UIComponent(this);
  layer_->setObjectName("buttonLayer");
  // The label doubles as the button's name, and button() looks buttons up by the same text.
  auto make = [this](const std::string& label, const char* icon) {
    components::Button* b = components::KVDisplayUtils::createButton(label, 170, 40);
    b->setStyleName("LinkButton");
    b->setName(label);
    b->setStyle("fontSize", 14);
    b->setIcon(uiPicture(icon, 24, 24));
    b->setParent(layer_);
    b->show();
    return b;
  };
  btnMail_ = make("Email to Friend", "email_icon");
  btnTwitter_ = make("Post on Twitter", "twitter_icon");
  btnFacebook_ = make("Post on FaceBook", "facebook_icon");
  layer_->show();
  addEvents();
}

void ShareOptions::setDocId(const std::string& id) {
  docId_ = id;
  // Before the form exists the id is only stored; openMail() hands it over when it makes the form.
  if (mail_) mail_->setDocId(id);
}

void ShareOptions::setHasBG(bool on) {
  hasBG_ = on;
  invalidateDisplayList();
}

void ShareOptions::addEvents() {
  // The flag keeps a repeated call from adding a second set of listeners, which would open a page
  // twice per tap. Before createChildren() there is nothing to listen to, so the flag stays unset
  // and a later call can still succeed.
  if (listening_ || !btnMail_) return;
  listening_ = true;
  btnMail_->addEventListener(EVENT_CLICK, [this](platform::Event&) { openMail(); }, this);
  btnTwitter_->addEventListener(EVENT_CLICK, [this](platform::Event&) { server::host::browser().openUrl(twitterLink()); }, this);
  btnFacebook_->addEventListener(EVENT_CLICK, [this](platform::Event&) { server::host::browser().openUrl(facebookLink()); },
                                 this);
}

void ShareOptions::removeEvents() {
  if (!listening_) return;
  listening_ = false;
  for (components::Button* b : {btnMail_, btnTwitter_, btnFacebook_})
    if (b) b->removeEventListeners(this);
}

std::string ShareOptions::publicAddress() const {
  return model::ManageModel::instance().appBaseURL + model::ManageConstants::STR_URL_OPEN_WEB_DOCUMENT + "?docId=" +
         percentEncode(docId_);
}

std::string ShareOptions::twitterLink() const {
  // The id is encoded twice on purpose of nesting: once as a value inside the address, then again
  // with the whole address as a value inside the link. A space in the id becomes %20 and then
  // %2520. The title follows the address in the same value, parted by an encoded space.
  return ShareOptionsConstants::STR_URL_TWITTER_SHARE() + percentEncode(publicAddress()) +
         percentEncode(" " + ShareOptionsConstants::STR_DOCUMENTS_TITLE);
}

std::string ShareOptions::facebookLink() const {
  return ShareOptionsConstants::STR_URL_FACEBOOK_SHARE() + percentEncode(publicAddress()) + "&t=" +
         percentEncode(ShareOptionsConstants::STR_DOCUMENTS_TITLE);
}

components::Button* ShareOptions::button(const std::string& label) const {
  for (components::Button* b : {btnMail_, btnTwitter_, btnFacebook_})
    if (b && b->label() == label) return b;
  return nullptr;
}

void ShareOptions::openMail() {
  if (mailShown_) return;
  // A new form starts just past the right edge, at x = width(), so the slide has somewhere to
  // bring it from.
  if (!mail_) {
    mail_ = new MailForm(this);
    mail_->setGeometry(width(), layer_->y(), layer_->width(), layer_->height());
    mail_->setDocId(docId_);
    mail_->show();
    mail_->initialize();
  }
  mailShown_ = true;
  // The close listener is added at each opening and taken off in closeMail(), so reopening the
  // kept form does not stack listeners.
  mail_->addEventListener(ShareConstants::EVENT_CLOSE_MAIL_PANEL, [this](platform::Event&) { closeMail(); }, this);
  mail_->addEvents();
  slide(true);
}

void ShareOptions::closeMail() {
  if (!mail_ || !mailShown_) return;
  mailShown_ = false;
  mail_->clearForm();
  mail_->removeEvents();
  mail_->removeEventListeners(ShareConstants::EVENT_CLOSE_MAIL_PANEL, this);
  slide(false);
}

void ShareOptions::slide(bool in) {
  // The tweens are bound to their targets once, so the form must exist before the first slide;
  // openMail() sees to that.
  if (!slideLayer_) {
    slideLayer_ = std::make_unique<platform::ui::Tween>(layer_);
    slideMail_ = std::make_unique<platform::ui::Tween>(mail_);
  }
  const double w = width();
  for (auto* t : {slideLayer_.get(), slideMail_.get()}) {
    t->stop();
    t->clearProperties();
    t->setDuration(SLIDE_DURATION);
  }
  // Only the end positions are given. With a width of 200, opening sends the buttons to -200 and
  // the form to 0; closing sends them to 0 and 200.
  slideLayer_->moveX(std::nullopt, in ? -w : 0);
  slideMail_->moveX(std::nullopt, in ? 0 : w);
  slideLayer_->play();
  slideMail_->play();
}

void ShareOptions::removeAllItems() {
  removeEvents();
  // Both tweens are stopped before their targets are torn down, and the pointers are cleared
  // afterwards so that later calls find nothing to touch.
  if (slideLayer_) slideLayer_->stop();
  if (slideMail_) slideMail_->stop();
  if (mail_) {
    mail_->removeEventListeners(this);
    mail_->removeAllItems();
  }
  UIComponent::removeAllItems();
  layer_ = nullptr;
  btnMail_ = btnTwitter_ = btnFacebook_ = nullptr;
  mail_ = nullptr;
  slideLayer_.reset();
  slideMail_.reset();
}

void ShareOptions::updateDisplayList(double w, double h) {
  graphics().clear();
  if (hasBG_) {
    platform::GradientStyle g;
    g.colors = {0x6A6A6A, 0x484848};
    g.alphas = {1, 1};
    g.ratios = {0, 255};
    // The angle is a quarter turn in radians, which runs the gradient from top to bottom.
    g.matrix = platform::Matrix::gradientBox(w, h, 1.5707963267948966);
    graphics().beginGradientFill(g);
    graphics().drawRoundRectComplex(0, 0, w, h, 6, 6, 6, 6);
    graphics().endFill();
  }
  update();
  setMask(QRegion(0, 0, static_cast<int>(w), static_cast<int>(h)));
  if (!layer_) return;
  const int W = static_cast<int>(w);
  // Three 40 high buttons, two gaps of 10 and a margin of 10 at each end give 160. The buttons
  // then start at 10, 60 and 110.
  const int layerH = 10 + 3 * 40 + 2 * 10 + 10;
  // While the form is shown the layer is only resized; setting its position here would pull the
  // buttons back into view.
  if (!mailShown_) layer_->setGeometry(0, 0, W, std::max(layerH, 1));
  else layer_->resize(W, std::max(layerH, 1));
  int y = 10;
  for (components::Button* b : {btnMail_, btnTwitter_, btnFacebook_}) {
    b->setGeometry((W - 170) / 2, y, 170, 40);
    y += 50;
  }
  if (mail_) {
    mail_->resize(W, std::max(layerH, ShareOptionsConstants::INT_SHARE_MORE_OPTIONS_HEIGHT - 10));
    // A hidden form is parked at the right edge again whenever the width changes, but not during
    // its slide, since moving it then would cut the animation short.
    if (!mailShown_ && !(slideMail_ && slideMail_->isPlaying())) mail_->move(W, 0);
  }
}

}  // namespace share
