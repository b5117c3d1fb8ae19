/*
 * Declares the box that a ColorSwatch drives through a fixed set of names: the alignment
 * constants, the colour and opacity setters, the eyedropper switch and the two removal methods.
 * The swatch initializes the box first, then sets its values and listens for its events. The
 * getters for child widgets return null while those widgets do not exist.
 */
#pragma once

// The pop-up of the extended colour picker (260 x 415): tabs "Standard" (42-colour palette)
// and "More Colors" (free colour field), an eyedropper, a preview cell, a hexadecimal entry
// and an opacity stepper. Every taken colour is reported ("colorChanged") and the swatch
// then closes the pop-up.

#include "components/PropertyIcon.h"
#include "components/framework/Controls.h"
#include "platform/device/HardwareKeys.h"
#include "platform/ui/UIComponent.h"
#include "properties/colorpicker/StandardColorPicker.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>

namespace properties {

class Eyedropper;
class MoreColorPicker;

class ColorPickerBox : public platform::ui::UIComponent, public platform::device::DeviceKeyTaker {
  Q_OBJECT
 public:
  // Escape closes the picker.
  bool takesDeviceKey(int key) const override { return key == Qt::Key_Escape; }
  // The first word gives the side of the swatch, the second the direction of growth. With
  // "leftTop", a box 415 high beside a swatch 22 high at y 500 goes to 500 - 417 + 22 = 105 and
  // extends upwards; with "leftBottom" it starts at 500.
  static inline const std::string ALIGN_LEFT_TOP = "leftTop";
  static inline const std::string ALIGN_LEFT_BOTTOM = "leftBottom";
  static inline const std::string ALIGN_RIGHT_TOP = "rightTop";
  static inline const std::string ALIGN_RIGHT_BOTTOM = "rightBottom";
  static constexpr int WIDTH = 260;
  static constexpr int HEIGHT = 415;
  static inline const std::string TAB_STANDARD = "Standard";
  static inline const std::string TAB_MORE = "More Colors";

  explicit ColorPickerBox(QWidget* parent = nullptr);
  ~ColorPickerBox() override;

  void setSelectedColor(std::uint32_t rgb);
  std::uint32_t selectedColor() const { return selectedColor_; }
  // An empty or non-finite value leaves the current opacity unchanged.
  void setSelectedAlpha(std::optional<double> alpha);
  std::optional<double> selectedAlpha() const { return alpha_; }
  void setShowOpacity(bool show);
  bool showOpacity() const { return showOpacity_; }
  bool pickerEnabled() const;
  void setPickerEnabled(bool on);
  // Shows a colour in the preview cell and the entry without taking it.
  void previewSelectedColor(std::uint32_t rgb);
  void showTab(const std::string& tab);
  const std::string& shownTab() const { return tab_; }

  void removeEvents() override;
  void removeAllItems() override;

  components::ToggleButton* tabButton(const std::string& tab) const;
  StandardColorPicker* standardPicker() const { return palette_; }
  // Null until the "More Colors" tab is first shown, and again after the field has closed.
  MoreColorPicker* moreColorPicker() const { return more_; }
  components::TextInput* hexEntry() const { return entry_; }
  components::NumericStepper* alphaStepper() const { return stepper_; }
  components::Label* alphaLabel() const { return alphaLabel_; }
  ColorItem* previewCell() const { return preview_; }
  components::PropertyIcon* eyedropperToggle() const { return toggle_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void take(std::uint32_t rgb);
  void commitEntry();
  void styleEntry(bool focused);
  void removeMore();
  components::ToggleButton* standardTab_ = nullptr;
  components::ToggleButton* moreTab_ = nullptr;
  StandardColorPicker* palette_ = nullptr;
  MoreColorPicker* more_ = nullptr;
  components::PropertyIcon* toggle_ = nullptr;
  ColorItem* preview_ = nullptr;
  components::Label* hash_ = nullptr;
  components::TextInput* entry_ = nullptr;
  components::Label* alphaLabel_ = nullptr;
  components::NumericStepper* stepper_ = nullptr;
  Eyedropper* eyedropper_ = nullptr;
  // Held as 0xRRGGBB. It also follows typing and eyedropper movement, so it can be ahead of the
  // last reported colour.
  std::uint32_t selectedColor_ = 0;
  // Stays empty until an opacity is set or the stepper changes, so readers test it first.
  std::optional<double> alpha_;
  bool showOpacity_ = true;
  // True only while setSelectedAlpha writes to the stepper.
  bool settingStepper_ = false;
  std::string tab_ = TAB_STANDARD;
};

}  // namespace properties
