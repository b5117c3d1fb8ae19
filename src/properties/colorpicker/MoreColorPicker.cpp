/*
 * Lets the user choose a colour by dragging in a field and on a hue bar, and holds that colour
 * both as HSV and as RGB. A drag changes the HSV form and derives RGB from it, while setColorRGB
 * goes the other way; painting and the markers read HSV, and getColorRGB reads RGB. Presses count
 * only between addEvents and removeEvents. A double click in the field switches the input off,
 * then announces the colour and the close.
 */
#include "properties/colorpicker/MoreColorPicker.h"

#include "model/constants/KVEventConstants.h"
#include "model/events/UIEvent.h"
#include "platform/NumberText.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace properties {

// The largest component picks the third of the hue circle, and the other two place the hue within
// it. For (1, 0.5, 0), red is largest, so h = 1 - 0.5 = 0.5 and the hue is 0.5 / 6, about 0.083. A
// grey has no hue of its own and returns with hue 0.
HSV toHSV(const RGB& c) {
  const double mx = std::max({c.red, c.green, c.blue}), mn = std::min({c.red, c.green, c.blue});
  HSV out;
  out.value = mx;
  out.saturation = mx == 0 ? 0 : (mx - mn) / mx;
  if (out.saturation == 0) return out;
  const double d = mx - mn;
  const double rc = (mx - c.red) / d, gc = (mx - c.green) / d, bc = (mx - c.blue) / d;
  double h;
  if (c.red == mx)
    h = bc - gc;
  else if (c.green == mx)
    h = 2 + rc - bc;
  else
    h = 4 + gc - rc;
  h /= 6;
  // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to about
  // 0.917.
  if (h < 0) h += 1;
  out.hue = h;
  return out;
}

RGB toRGB(const HSV& c) {
  if (c.saturation == 0) return {c.value, c.value, c.value};
  // Only the fraction of the hue counts, so hue 1, the bottom of the bar, is the same red as hue
  // 0. The circle is cut into six sectors, i being the sector and f the place within it: hue 0.5
  // gives h = 3, i = 3, f = 0, and at full saturation and value the result is (0, 1, 1).
  const double h = (c.hue - std::floor(c.hue)) * 6;
  const int i = static_cast<int>(std::floor(h));
  const double f = h - i;
  const double v = c.value, p = v * (1 - c.saturation), q = v * (1 - c.saturation * f),
               t = v * (1 - c.saturation * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

MoreColorPicker::MoreColorPicker(QWidget* parent) : UIComponent(parent) { setName("MoreColorPicker"); }

void MoreColorPicker::fromHSV() { rgb_ = toRGB(hsv_); }
void MoreColorPicker::fromRGB() { hsv_ = toHSV(rgb_); }

void MoreColorPicker::setColorRGB(std::uint32_t c) {
  rgb_ = {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0};
  fromRGB();
  update();
}

std::uint32_t MoreColorPicker::getColorRGB() const {
  // Rounding keeps a byte intact on its way through setColorRGB and back; a component of 0.5 gives
  // 127.5 and so 128.
  auto byte = [](double v) { return static_cast<std::uint32_t>(platform::roundHalfUp(v * 255)); };
  return (byte(rgb_.red) << 16) | (byte(rgb_.green) << 8) | byte(rgb_.blue);
}

void MoreColorPicker::addEvents() { listening_ = true; }

void MoreColorPicker::removeEvents() {
  listening_ = false;
  drag_ = Drag::None;
}

void MoreColorPicker::updateDisplayList(double w, double h) {
  // The field leaves 30 pixels at the right, 10 of gap and 20 of bar, and 10 pixels at the bottom.
  // At 240 x 280 the field is 210 x 270 and the bar starts at x = 220. The clamps keep a tiny
  // component from getting negative sizes.
  field_ = QRect(0, 0, std::max(0, static_cast<int>(w) - 30), std::max(0, static_cast<int>(h) - 10));
  bar_ = QRect(field_.width() + 10, 0, std::max(0, static_cast<int>(w) - field_.width() - 10), field_.height());
  update();
}

QPointF MoreColorPicker::leftMarker() const {
  return {bar_.x() + 1.0, bar_.y() + bar_.height() * hsv_.hue};
}
QPointF MoreColorPicker::rightMarker() const {
  // The offset of 4 goes with the mirroring in paintEvent, which maps x to 3 - x: the marker's
  // base at -1 becomes 4 and so lands on the bar's right edge.
  return {bar_.x() + bar_.width() - 4.0, bar_.y() + bar_.height() * hsv_.hue};
}
QPoint MoreColorPicker::ringCentre() const {
  const double fw = field_.width(), fh = field_.height();
  // Relative to the field, not the component. Value grows upwards, so value 1 is at the top.
  return {static_cast<int>(platform::roundHalfUp(fw * hsv_.saturation)),
          static_cast<int>(platform::roundHalfUp(fh - fh * hsv_.value))};
}

void MoreColorPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (field_.isEmpty()) return;
  // The field, in a layer of its own so that the blends see only the field.
  QImage layer(field_.size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter f(&layer);
    const RGB pure = toRGB({hsv_.hue, 1, 1});
    f.fillRect(layer.rect(), QColor::fromRgbF(pure.red, pure.green, pure.blue));
    QLinearGradient across(0, 0, field_.width(), 0);
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, Qt::black);
    // Screening with white at the left gives white, and with black at the right leaves the pure
    // hue: this is saturation from 0 to 1.
    f.setCompositionMode(QPainter::CompositionMode_Screen);
    f.fillRect(layer.rect(), across);
    QLinearGradient down(0, 0, 0, field_.height());
    down.setColorAt(0, Qt::white);
    down.setColorAt(1, Qt::black);
    // Multiplying by white at the top changes nothing and by black at the bottom gives black, so
    // value falls from 1 to 0. Both blends must match toRGB, or the ring would stand on another
    // colour than the one reported.
    f.setCompositionMode(QPainter::CompositionMode_Multiply);
    f.fillRect(layer.rect(), down);
  }
  p.drawImage(field_.topLeft(), layer);
  // The bar: one row per pixel, hue 0 (red) at the top.
  for (int i = 0; i < bar_.height(); ++i) {
    const RGB c = toRGB({static_cast<double>(i) / bar_.height(), 1, 1});
    p.fillRect(QRect(bar_.x(), bar_.y() + i, bar_.width(), 1), QColor::fromRgbF(c.red, c.green, c.blue));
  }
  p.setRenderHint(QPainter::Antialiasing);
  // The markers: five fills each, the right one the left mirrored.
  auto marker = [&](QPointF at, bool mirrored) {
    auto fill = [&](std::initializer_list<QPointF> pts, QColor colour) {
      QPainterPath path;
      bool first = true;
      for (QPointF q : pts) {
        QPointF r(mirrored ? 3 - q.x() : q.x(), q.y());
        r += at;
        if (first) path.moveTo(r);
        else path.lineTo(r);
        first = false;
      }
      path.closeSubpath();
      p.fillPath(path, colour);
    };
    // Two faint shadows, 2 and 1 pixels lower, come before the black body, the grey face and the
    // white highlight; later fills cover earlier ones.
    fill({{-1, -4}, {7, 2}, {-1, 8}}, QColor(0, 0, 0, 51));
    fill({{-1, -5}, {7, 1}, {-1, 7}}, QColor(0, 0, 0, 51));
    fill({{-1, -6}, {7, 0}, {-1, 6}}, Qt::black);
    fill({{0, -4}, {5, 0}, {0, 4}}, QColor(0xCC, 0xCC, 0xCC));
    fill({{0, -4}, {3, -2}, {0, 0}}, Qt::white);
  };
  marker(leftMarker(), false);
  marker(rightMarker(), true);
  // The ring on top.
  const QPointF c = ringCentre() + field_.topLeft();
  p.setBrush(Qt::NoBrush);
  // The black ring spans radii 3.5 to 5.5 and the white one covers its inner half, so the ring
  // shows on light and dark colours alike.
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(c, 4.5, 4.5);
  p.setPen(QPen(Qt::white, 1));
  p.drawEllipse(c, 4, 4);
}

void MoreColorPicker::pointTo(QPointF pos) {
  // In a 210 x 270 field the point (105, 54) gives saturation 0.5 and value (270 - 54) / 270 =
  // 0.8. Points outside are clamped to the edge.
  if (drag_ == Drag::Field) {
    const double x = std::clamp(pos.x() - field_.x(), 0.0, static_cast<double>(field_.width()));
    const double y = std::clamp(pos.y() - field_.y(), 0.0, static_cast<double>(field_.height()));
    hsv_.saturation = field_.width() ? x / field_.width() : 0;
    hsv_.value = field_.height() ? (field_.height() - y) / field_.height() : 0;
  } else if (drag_ == Drag::Bar) {
    const double y = std::clamp(pos.y() - bar_.y(), 0.0, static_cast<double>(bar_.height()));
    hsv_.hue = bar_.height() ? y / bar_.height() : 0;
  }
  // RGB follows from HSV and is not converted back, so the hue survives a drag through white, grey
  // or black, where toHSV would return 0.
  fromHSV();
  update();
}

void MoreColorPicker::mousePressEvent(QMouseEvent* e) {
  UIComponent::mousePressEvent(e);
  if (!listening_) return;
  const QPoint p = e->position().toPoint();
  if (field_.contains(p))
    drag_ = Drag::Field;
  else if (bar_.contains(p))
    drag_ = Drag::Bar;
  else
    return;
  pointTo(e->position());
}

void MoreColorPicker::mouseMoveEvent(QMouseEvent* e) {
  UIComponent::mouseMoveEvent(e);
  if (drag_ == Drag::None) return;
  // The rectangles below are one pixel larger than the parts, because QRect::contains leaves out x
  // = width, the point where saturation is exactly 1.
  const QPoint p = e->position().toPoint();
  // Leaving the part that the drag started on ends it.
  if ((drag_ == Drag::Field && !field_.adjusted(0, 0, 1, 1).contains(p)) ||
      (drag_ == Drag::Bar && !bar_.adjusted(0, 0, 1, 1).contains(p))) {
    // The clamped point is applied before the drag ends, so a quick move out still reaches the
    // edge.
    pointTo(e->position());
    drag_ = Drag::None;
    return;
  }
  pointTo(e->position());
}

void MoreColorPicker::mouseReleaseEvent(QMouseEvent* e) {
  UIComponent::mouseReleaseEvent(e);
  if (drag_ != Drag::None) pointTo(e->position());
  drag_ = Drag::None;
  update();
}

void MoreColorPicker::leaveEvent(QEvent* e) {
  UIComponent::leaveEvent(e);
  drag_ = Drag::None;
}

void MoreColorPicker::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!listening_ || !field_.contains(e->position().toPoint())) {
    UIComponent::mouseDoubleClickEvent(e);
    return;
  }
  // The listening flag and the drag are cleared before the listeners run; further presses are
  // ignored until addEvents is called again.
  removeEvents();
  dispatchEvent(model::UIEvent(model::KVEventConstants::EVENT_MORE_COLOR_ITEM_CHANGED, false, false,
                               static_cast<double>(getColorRGB())));
  dispatchEvent(model::KVEventConstants::EVENT_CLOSE);
}

}  // namespace properties
