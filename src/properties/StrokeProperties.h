#pragma once

// The panel that sets the outline colour and the line width of the selection (or of the
// default stroke set): a stroke swatch and a drop-down of the widths 1 to 5.

#include "model/util/Singleton.h"
#include "properties/PropertyPanel.h"

namespace properties {

class CustomDropDown;
class DiagramsColorPicker;

class StrokeProperties : public PropertyPanel {
  Q_OBJECT
 public:
  static StrokeProperties& instance();
  // Throws "Invalid Singleton access.  Use StrokeProperties.instance" for any other caller.
  explicit StrokeProperties(const model::SingletonKey& key);

  // The drop-down row of a width text: width - 1, cut toward zero; a text that is no
  // number gives row 0. The result may lie outside the rows (no row selected).
  static int widthRow(const std::string& width);

  void updateProperties() override;
  void resetValues() override;
  void enableAll(bool on) override;
  DiagramsColorPicker* swatch() const { return swatch_; }
  CustomDropDown* ddlStroke = nullptr;

 protected:
  void createChildren() override;

 private:
  static const model::SingletonKey& key();
  void apply(const std::string& prop, const std::string& value);
  DiagramsColorPicker* swatch_ = nullptr;
};

}  // namespace properties
