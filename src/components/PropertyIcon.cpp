/*
 * Paints a tile whose fill depends on the selection and puts a picture or a widget on it. Setting
 * a source or changing the selection repaints at once through drawBG(), while setBmpd() waits for
 * the layout pass. A picture takes precedence over a widget.
 */
#include "components/PropertyIcon.h"

#include <cmath>

namespace components {

PropertyIcon::PropertyIcon(QWidget* parent) : UIComponent(parent) { setMouseChildren(false); }

void PropertyIcon::setSource(const QImage& picture) {
  bmpd_ = picture;
  if (!picture.isNull()) drawBG();
}

void PropertyIcon::setSource(QWidget* object) {
  // Dropped because drawBG() would otherwise go on showing the picture and never place the widget.
  bmpd_ = QImage();
  object_ = object;
  if (object) {
    addChild(object);
    drawBG();
  }
}

void PropertyIcon::setBmpd(const QImage& pixels) {
  bmpd_ = pixels;
  invalidateDisplayList();
}

void PropertyIcon::setSelected(bool selected) {
  // An unchanged state causes no repaint.
  if (selected == selected_) return;
  selected_ = selected;
  drawBG();
}

void PropertyIcon::removeAllItems() {
  bmpd_ = QImage();
  if (object_) removeChild(object_);
  object_ = nullptr;
  UIComponent::removeAllItems();
}

void PropertyIcon::updateDisplayList(double, double) { drawBG(); }

void PropertyIcon::drawBG() {
  ++paintCount_;
  const double W = width(), H = height();
  platform::Graphics& g = graphics();
  g.clear();
  if (hasBorder_) g.lineStyle(1, 0x666666);
  g.beginFill(selected_ ? 0xCCCCCC : 0x333333, 1);
  g.drawRect(0, 0, W, H);
  g.endFill();
  g.noLine();
  if (!bmpd_.isNull()) {
    const double bw = bmpd_.width(), bh = bmpd_.height();
    double w = bw, h = bh;
    // Limits the width first, then the height, keeping the proportions. An 80 by 40 picture on a
    // 40 by 40 tile becomes 40 by 20 at (0, 10), drawn at scale 0.5.
    if (w > W) {
      w = W;
      h = w * bh / bw;
    }
    if (h > H) {
      h = H;
      w = h * bw / bh;
    }
    const double x = W / 2 - w / 2, y = H / 2 - h / 2;
    platform::Matrix m;
    m.scale(w / bw, h / bh);
    m.translate(x, y);
    g.beginBitmapFill(bmpd_, m, false, false);
    g.drawRect(x, y, w, h);
    g.endFill();
  } else if (object_) {
    object_->move(static_cast<int>(std::lround((W - object_->width()) / 2)),
                  static_cast<int>(std::lround((H - object_->height()) / 2)));
  }
  update();
}

}  // namespace components
