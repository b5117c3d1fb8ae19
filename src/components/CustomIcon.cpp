/*
 * Keeps one graphic as a child of a tappable box and repaints the box at each layout. With
 * isDefaultIconWidth_ on, setIcon gives the box the graphic's size; with it off, the box keeps its
 * own size and updateDisplayList centres the graphic in it. A null graphic just leaves the box
 * empty.
 */
#include "components/CustomIcon.h"

#include "components/framework/Controls.h"
#include "model/constants/KVConstants.h"

namespace components {

CustomIcon::CustomIcon(QWidget* parent) : UIComponent(parent) { setMouseChildren(false); }

void CustomIcon::setIcon(QWidget* graphic) {
  if (icon_) removeChild(icon_);
  icon_ = graphic;
  if (!graphic) return;
  addChild(graphic);
  if (isDefaultIconWidth_) resize(graphic->width(), graphic->height());
  invalidateDisplayList();
}

void CustomIcon::setIcon(const QImage& picture) {
  auto* d = new IconDisplay;
  d->setImage(picture);
  d->sizeToImage();
  setIcon(d);
}

void CustomIcon::setEnabled(bool enabled) {
  QWidget::setEnabled(enabled);
  setMouseEnabled(enabled);
  setAlpha(enabled ? 1.0 : 0.6);
}

void CustomIcon::updateDisplayList(double w, double h) {
  if (!isDefaultIconWidth_ && icon_) {
    icon_->move(static_cast<int>((w - icon_->width()) / 2), static_cast<int>((h - icon_->height()) / 2));
  }
  drawBG(w, h);
}

void CustomIcon::drawBG(double w, double h) {
  platform::Graphics& g = graphics();
  g.clear();
  if (!isBG_) {
    // Invisible, but the whole rectangle takes touches.
    g.beginFill(0x2D2D2D, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    update();
    return;
  }
  if (iconStyle_ != model::KVConstants::STR_ICON_STYLE_NONE) g.lineStyle(1, 0x444444);
  g.beginFill(0x2D2D2D, 1);
  // The radius comes from the width alone: a box of 30 by 40 gets a circle of radius 15 around
  // (15, 20).
  if (iconStyle_ == model::KVConstants::STR_ICON_STYLE_ROUNDED) g.drawCircle(w / 2, h / 2, w / 2);
  else g.drawRect(0, 0, w, h);
  g.endFill();
  update();
}

}  // namespace components
