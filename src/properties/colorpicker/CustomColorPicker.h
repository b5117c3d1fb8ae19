#pragma once

// The swatch of the extended colour picker: a rectangle of the current colour (at its
// opacity) with a light outline; a tap opens its pop-up beside it. Every taken colour closes
// the pop-up; an opacity change keeps it open. Events to the host: "colorChanged" and
// "alphaChanged", both plain (the host reads selectedColor or selectedAlpha).

#include "properties/colorpicker/ColorPickerBox.h"
#include "properties/colorpicker/ColorSwatch.h"

#include <cstdint>

namespace properties {

class CustomColorPicker : public ColorSwatch<ColorPickerBox> {
  Q_OBJECT
 public:
  explicit CustomColorPicker(QWidget* parent = nullptr);

  void setSelectedColor(std::uint32_t rgb);
  std::uint32_t selectedColor() const { return selectedColor_; }
  void setSelectedAlpha(double alpha);
  double selectedAlpha() const { return selectedAlpha_; }

  void addEvents() override;

 protected:
  void updateDisplayList(double w, double h) override;

 private:
  void openPopup();
  void takeColour();
};

}  // namespace properties
