#pragma once

// The panel that sets the routing kind and the arrowheads of the selected connectors (or
// of the default connector set): three drop-downs, kind, start arrow and end arrow. It
// stands under the Connector tab beside the stroke panel.

#include "model/util/Singleton.h"
#include "properties/PropertyPanel.h"

namespace properties {

class CustomDropDown;
class CustomColorPicker;

class ConnectorProperties : public PropertyPanel {
  Q_OBJECT
 public:
  static ConnectorProperties& instance();
  // Throws "Invalid Singleton access.  Use ConnectorProperties.instance" for any other caller.
  explicit ConnectorProperties(const model::SingletonKey& key);

  // Row values of the three drop-downs, in row order.
  static const std::vector<std::string>& kinds();
  static const std::vector<std::string>& arrows();

  void updateProperties() override;
  void resetValues() override;
  void enableAll(bool on) override;
  // A swatch of the extended colour picker (40 x 32, pop-up to its right, no opacity
  // field), named and with the tooltip of `tooltipKey` in the group "connectorprops",
  // added to the panel.
  CustomColorPicker* createColorPicker(const std::string& name, const std::string& tooltipKey);

  CustomDropDown* kindDropDown() const { return kind_; }
  CustomDropDown* startArrowDropDown() const { return start_; }
  CustomDropDown* endArrowDropDown() const { return end_; }

 protected:
  void createChildren() override;

 private:
  static const model::SingletonKey& key();
  void onChosen(const std::string& prop, const std::string& value);
  CustomDropDown* kind_ = nullptr;
  CustomDropDown* start_ = nullptr;
  CustomDropDown* end_ = nullptr;
};

}  // namespace properties
