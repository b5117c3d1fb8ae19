#pragma once

// The palette of the extended colour picker: 42 cells of 40 x 40, six to a row, each
// outlined in the theme's text colour so that neighbouring outlines fall on one line.

#include "platform/ui/UIComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace properties {

class ColorItem : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit ColorItem(QWidget* parent = nullptr);
  void setColor(std::uint32_t rgb);
  std::uint32_t color() const { return color_; }
  int index = -1;

 protected:
  void updateDisplayList(double w, double h) override;

 private:
  std::uint32_t color_ = 0;
};

class StandardColorPicker : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static const std::vector<std::string>& palette();
  explicit StandardColorPicker(QWidget* parent = nullptr);
  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override;
  const std::vector<ColorItem*>& items() const { return items_; }

 protected:
  void createChildren() override;

 private:
  std::vector<ColorItem*> items_;
  bool listening_ = false;
};

}  // namespace properties
