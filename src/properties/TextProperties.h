#pragma once

// The panel of the Text tab: font family, font size, text colour, bold, italic, underline
// and horizontal alignment of the selected objects' labels (or of the default text set).

#include "model/util/Singleton.h"
#include "properties/PropertyPanel.h"

namespace components {
class ToggleButton;
}

namespace properties {

class CustomDropDown;
class DiagramsColorPicker;

class TextProperties : public PropertyPanel {
  Q_OBJECT
 public:
  static TextProperties& instance();
  // Throws "Invalid Singleton access.  Use TextProperties.instance" for any other caller.
  explicit TextProperties(const model::SingletonKey& key);

  static const std::vector<std::string>& families();
  static const std::vector<std::string>& sizes();
  static const std::vector<std::string>& alignments();
  // The value shown for an attribute on which the selected objects differ.
  static const Attributes& objDefaultValues();

  void updateProperties() override;
  void resetValues() override;
  void enableAll(bool on) override;

  CustomDropDown* familyDropDown() const { return family_; }
  CustomDropDown* sizeDropDown() const { return size_; }
  CustomDropDown* alignDropDown() const { return align_; }
  DiagramsColorPicker* swatch() const { return swatch_; }
  components::ToggleButton* boldButton() const { return bold_; }
  components::ToggleButton* italicButton() const { return italic_; }
  components::ToggleButton* underlineButton() const { return underline_; }

 protected:
  void createChildren() override;

 private:
  static const model::SingletonKey& key();
  void layoutControls();
  void apply(const std::string& prop, const std::string& propertyValue, const std::string& defaultValue);
  std::string shown(const std::string& key) const;
  CustomDropDown* family_ = nullptr;
  CustomDropDown* size_ = nullptr;
  DiagramsColorPicker* swatch_ = nullptr;
  components::ToggleButton* bold_ = nullptr;
  components::ToggleButton* italic_ = nullptr;
  components::ToggleButton* underline_ = nullptr;
  CustomDropDown* align_ = nullptr;
};

}  // namespace properties
