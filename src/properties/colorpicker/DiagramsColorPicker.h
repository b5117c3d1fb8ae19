#pragma once

// The colour swatch of the property panels: a small button that shows the current colour
// as a filled rectangle ("fill"), a letter T ("text") or a frame ("stroke") and, when
// tapped, opens its pop-up beside itself. It tells its panel what the user chose:
// "colorChanged" (plain; read selectedColor), "alphaChanged" and "applyGradient" (bubbling,
// with the new opacity or check box state as payload). The pop-up stays open across
// choices and closes on its "Close", a press outside it or Escape, unless the eyedropper is
// on.

#include "platform/ui/UIComponent.h"
#include "properties/colorpicker/DiagramsColorPickerBox.h"

#include <QPointer>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string>

namespace properties {

class DiagramsColorPicker : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit DiagramsColorPicker(QWidget* parent = nullptr);
  ~DiagramsColorPicker() override;

  void setSelectedColor(std::uint32_t rgb);
  std::uint32_t selectedColor() const { return selectedColor_; }
  void setSelectedAlpha(double alpha);
  double selectedAlpha() const { return selectedAlpha_; }
  void setType(const std::string& type);
  const std::string& type() const { return type_; }
  bool isAlphaRequired = false;
  bool isGradientRequired = false;
  bool isGradientSelected = false;
  std::string align = DiagramsColorPickerBox::ALIGN_LEFT_BOTTOM;
  std::optional<QRect> rectBound;
  void setShowOpacity(bool show);
  bool showOpacity() const { return showOpacity_; }
  void setControlEnabled(bool enabled);
  bool controlEnabled() const { return enabled_; }
  bool isPressed() const { return pressed_; }

  void addEvents() override;
  void removeEvents() override;
  // Places the open pop-up beside the swatch by `align`, kept inside rectBound.
  void positionColorPicker();
  DiagramsColorPickerBox* popup() const { return popup_; }

 protected:
  void updateDisplayList(double w, double h) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void openPopup();
  void closePopup();
  void takePopupColour();
  void draw();
  std::uint32_t selectedColor_ = 0;
  double selectedAlpha_ = 1;
  std::string type_;
  bool showOpacity_ = true;
  bool enabled_ = true;
  bool pressed_ = false;
  bool listening_ = false;
  QPointer<DiagramsColorPickerBox> popup_;
};

}  // namespace properties
