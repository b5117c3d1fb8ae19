#pragma once

// The swatch of the extended colour picker: a rectangle of the current colour (at its
// opacity) with a light outline; a tap opens its pop-up beside it. Every taken colour closes
// the pop-up; an opacity change keeps it open. Events to the host: "colorChanged" and
// "alphaChanged", both plain (the host reads selectedColor or selectedAlpha).

#include "platform/ui/UIComponent.h"
#include "properties/colorpicker/ColorPickerBox.h"

#include <QPointer>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string>

namespace properties {

class CustomColorPicker : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit CustomColorPicker(QWidget* parent = nullptr);
  ~CustomColorPicker() override;

  void setSelectedColor(std::uint32_t rgb);
  std::uint32_t selectedColor() const { return selectedColor_; }
  void setSelectedAlpha(double alpha);
  double selectedAlpha() const { return selectedAlpha_; }
  std::string align = ColorPickerBox::ALIGN_LEFT_BOTTOM;
  std::optional<QRect> rectBound;
  void setShowOpacity(bool show);
  bool showOpacity() const { return showOpacity_; }

  void addEvents() override;
  void removeEvents() override;
  void positionColorPicker();
  ColorPickerBox* popup() const { return popup_; }

 protected:
  void updateDisplayList(double w, double h) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void openPopup();
  void closePopup();
  void takeColour();
  std::uint32_t selectedColor_ = 0;
  double selectedAlpha_ = 1;
  bool showOpacity_ = true;
  bool listening_ = false;
  QPointer<ColorPickerBox> popup_;
};

}  // namespace properties
