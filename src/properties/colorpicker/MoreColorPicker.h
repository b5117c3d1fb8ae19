#pragma once

// The free colour field of the extended picker: a saturation-by-value field for the current
// hue and a hue bar beside it. Dragging in either moves the colour; a double tap on the field
// commits it ("moreColorItemChanged" with the colour, then "close"). The field is drawn as
// the pure hue, a white-to-black gradient across it blended as "screen" and a white-to-black
// gradient down it blended as "multiply".

#include "platform/ui/UIComponent.h"

#include <QRect>

#include <cstdint>

namespace properties {

struct HSV {
  double hue = 0, saturation = 0, value = 0;
};
struct RGB {
  double red = 0, green = 0, blue = 0;
};
// The hexcone model, every component from 0 to 1.
HSV toHSV(const RGB& c);
RGB toRGB(const HSV& c);

class MoreColorPicker : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit MoreColorPicker(QWidget* parent = nullptr);

  void setColorRGB(std::uint32_t colour);
  std::uint32_t getColorRGB() const;
  double hue() const { return hsv_.hue; }
  double saturation() const { return hsv_.saturation; }
  double lightness() const { return hsv_.value; }

  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override { removeEvents(); }

  QRect fieldRect() const { return field_; }
  QRect barRect() const { return bar_; }
  // Where the two markers stand (their own origin, at the hue's height on the bar, not cut
  // to whole pixels) and the ring's centre, as drawn now.
  QPointF leftMarker() const;
  QPointF rightMarker() const;
  QPoint ringCentre() const;

 protected:
  void updateDisplayList(double w, double h) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  enum class Drag { None, Field, Bar };
  void fromHSV();
  void fromRGB();
  void pointTo(QPointF p);
  HSV hsv_{0, 1, 1};
  RGB rgb_{1, 0, 0};
  QRect field_, bar_;
  Drag drag_ = Drag::None;
  bool listening_ = false;
};

}  // namespace properties
