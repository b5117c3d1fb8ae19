#pragma once

// The pop-up of the panels' colour swatch: a palette of 25 cells with, when asked for, a
// "Fill Transparent" slider and an "Apply Gradient" check box, a "Close" button, and the
// eyedropper that reads a colour off a snapshot of the application root. Every choice
// takes effect at once and the pop-up stays open; the swatch closes it.

#include "components/PropertyIcon.h"
#include "components/framework/Controls.h"
#include "platform/ui/UIComponent.h"

#include <QImage>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace properties {

class Eyedropper;

// One palette cell: a filled rectangle of its colour, no border.
class DiagramsColorItem : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit DiagramsColorItem(QWidget* parent = nullptr);
  void setColor(std::uint32_t rgb);
  std::uint32_t color() const { return color_; }
  int index = -1;
  void removeAllItems() override {}

 protected:
  void updateDisplayList(double w, double h) override;

 private:
  std::uint32_t color_ = 0;
};

class DiagramsStandardColorPicker : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static const std::vector<std::string>& palette();
  static constexpr int WIDTH = 187;

  explicit DiagramsStandardColorPicker(QWidget* parent = nullptr);
  bool isAlphaRequired = false;
  bool isGradientRequired = false;
  void setGradientSelected(bool on);
  bool isGradientSelected() const { return gradientSelected_; }
  // Takes an opacity (the slider shows 1 minus it); see DiagramsColorPickerBox.
  void setSelectedAlpha(std::optional<double> alpha);
  std::optional<double> selectedAlpha() const { return alpha_; }

  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override { removeEvents(); }

  const std::vector<DiagramsColorItem*>& items() const { return items_; }
  components::HSlider* slider() const { return slider_; }
  components::CheckBox* gradientCheckBox() const { return check_; }
  components::Button* closeButton() const { return close_; }
  // The palette's height once its children are made.
  int paletteHeight() const { return height_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  std::vector<DiagramsColorItem*> items_;
  components::HSlider* slider_ = nullptr;
  components::CheckBox* check_ = nullptr;
  components::Button* close_ = nullptr;
  bool gradientSelected_ = false;
  std::optional<double> alpha_;
  int separatorY_ = 0;
  int height_ = 0;
  bool listening_ = false;
};

class DiagramsColorPickerBox : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static inline const std::string ALIGN_LEFT_TOP = "leftTop";
  static inline const std::string ALIGN_LEFT_BOTTOM = "leftBottom";
  static inline const std::string ALIGN_RIGHT_TOP = "rightTop";
  static inline const std::string ALIGN_RIGHT_BOTTOM = "rightBottom";
  static constexpr int WIDTH = 207;

  explicit DiagramsColorPickerBox(QWidget* parent = nullptr);
  ~DiagramsColorPickerBox() override;

  bool isAlphaRequired = false;
  bool isGradientRequired = false;
  bool isGradientSelected = false;
  void setSelectedColor(std::uint32_t rgb) { selectedColor_ = rgb; }
  std::uint32_t selectedColor() const { return selectedColor_; }
  void setSelectedAlpha(std::optional<double> alpha);
  std::optional<double> selectedAlpha() const { return alpha_; }
  void setShowOpacity(bool show) { showOpacity_ = show; }

  bool pickerEnabled() const { return pickerEnabled_; }
  void setPickerEnabled(bool on);
  // The snapshot the eyedropper reads (null while it is off).
  const QImage& stageSnapshot() const;

  void removeEvents() override;
  void removeAllItems() override;

  DiagramsStandardColorPicker* standardPicker() const { return picker_; }
  components::PropertyIcon* eyedropperToggle() const { return toggle_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void onCellTapped(const std::string& colourText);
  DiagramsStandardColorPicker* picker_ = nullptr;
  components::PropertyIcon* toggle_ = nullptr;
  std::uint32_t selectedColor_ = 0;
  std::optional<double> alpha_;
  bool showOpacity_ = true;
  bool pickerEnabled_ = false;
  Eyedropper* eyedropper_ = nullptr;
};

}  // namespace properties
