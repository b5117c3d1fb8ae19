#pragma once

// The panel of the Shape tab: one fill swatch whose pop-up offers the palette, the
// transparency slider and the gradient check box. Each choice becomes one property change
// on the selected shapes, or one entry of the default shape set.

#include "model/util/Singleton.h"
#include "properties/PropertyPanel.h"

namespace properties {

class DiagramsColorPicker;

class ShapeProperties : public PropertyPanel {
  Q_OBJECT
 public:
  static ShapeProperties& instance();
  // Throws "Invalid Singleton access.  Use ShapeProperties.instance" for any other caller.
  explicit ShapeProperties(const model::SingletonKey& key);

  void updateProperties() override;
  void resetValues() override;
  void enableAll(bool on) override;
  DiagramsColorPicker* swatch() const { return swatch_; }
  // The value shown for an attribute now.
  std::string shown(const std::string& key) const;

 protected:
  void createChildren() override;

 private:
  static const model::SingletonKey& key();
  void onColour();
  void onAlpha(double alpha);
  void onGradient(bool on);
  DiagramsColorPicker* swatch_ = nullptr;
};

}  // namespace properties
