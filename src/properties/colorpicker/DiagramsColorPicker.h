#pragma once

// The colour swatch of the property panels: a small button that shows the current colour
// as a filled rectangle ("fill"), a letter T ("text") or a frame ("stroke") and, when
// tapped, opens its pop-up beside itself. It tells its panel what the user chose:
// "colorChanged" (plain; read selectedColor), "alphaChanged" and "applyGradient" (bubbling,
// with the new opacity or check box state as payload). The pop-up stays open across
// choices and closes on its "Close", a press outside it or Escape, unless the eyedropper is
// on.

#include "properties/colorpicker/ColorSwatch.h"
#include "properties/colorpicker/DiagramsColorPickerBox.h"

#include <cstdint>
#include <string>

namespace properties {

class DiagramsColorPicker : public ColorSwatch<DiagramsColorPickerBox> {
  Q_OBJECT
 public:
  explicit DiagramsColorPicker(QWidget* parent = nullptr);

  void setSelectedColor(std::uint32_t rgb);
  std::uint32_t selectedColor() const { return selectedColor_; }
  void setSelectedAlpha(double alpha);
  double selectedAlpha() const { return selectedAlpha_; }
  void setType(const std::string& type);
  const std::string& type() const { return type_; }
  bool isAlphaRequired = false;
  bool isGradientRequired = false;
  bool isGradientSelected = false;
  void setControlEnabled(bool enabled);
  bool controlEnabled() const { return enabled_; }
  bool isPressed() const { return pressed_; }

  void addEvents() override;

 protected:
  void updateDisplayList(double w, double h) override;
  void closePopup() override;

 private:
  void openPopup();
  void takePopupColour();
  void draw();
  std::string type_;
  bool enabled_ = true;
  bool pressed_ = false;
};

}  // namespace properties
