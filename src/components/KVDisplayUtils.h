#pragma once

// The factory of the standard controls: each call makes one control with its size (and a
// label's text style) set and nothing more, not yet added to any parent. Also empties
// containers, sets focus order and deep-copies arrays of plain records.

#include "components/framework/Controls.h"
#include "components/framework/Lists.h"
#include "platform/Graphics.h"
#include "platform/Value.h"

#include <QImage>

#include <optional>
#include <string>

namespace components {

class PropertyIcon;

class KVDisplayUtils {
 public:
  KVDisplayUtils() = delete;

  static Label* createLabel(const std::string& text, const std::string& styleName, int width, int height);
  static Button* createButton(const std::string& label, int width, int height);
  static TextInput* createTextInput(int width, int height);
  static TextArea* createTextArea(int width, int height);
  static CheckBox* createCheckBox(const std::string& label, int width, int height);
  static ComboBox* createComboBox(int width, int height);
  static NumericStepper* createNumericStepper(int width, int height, double value, double minimum, double maximum,
                                              double stepSize);
  static ComboBox* createDropDownList(int width, int height);
  static HSlider* createHSlider(int width, int height, double minimum, double maximum, double snapInterval);
  // The icon tile: width, height, then the source (a picture, or a widget to hold).
  static PropertyIcon* createPropertyIcon(const QImage& source, int width, int height);
  static PropertyIcon* createPropertyIcon(QWidget* source, int width, int height);

  // Empties a container: a skinnable container loses its content elements (its chrome
  // stays), anything else its child widgets, the first one first. Listeners are the
  // caller's business.
  static void removeAllItems(QWidget* container);
  static void setTabProperties(QWidget* control, bool tabEnabled, bool tabChildren, int tabIndex);
  // A deep copy of an array of plain records; nothing is shared with the source.
  static std::optional<platform::Array> cloneArray(const std::optional<platform::Array>& array);
  static platform::Value cloneValue(const platform::Value& v);

  static void drawLineOrCurveTo(bool curve, platform::Graphics& g, double x1, double y1, double x2, double y2);
  static void setWidthHeight(QWidget* object, int x, int y, int width, int height);
  // Places a tooltip (a widget with the property "tooltipStyle" and an optional child
  // label named "label") relative to the target, in window coordinates.
  static void positionCustomTooltip(QWidget* tooltip, QWidget* target, double bottomLimit, double rightLimit);
  struct Size {
    double width;
    double height;
  };
  static Size calculateAspectRatio(double width, double height, double maxWidth, double maxHeight);
};

}  // namespace components
