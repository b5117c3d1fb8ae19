/*
 * Derives a button's width from its label until a width is fixed: a measured 40.2 is rounded up to
 * 41 and becomes 55.
 */
#include "components/AutosizeButton.h"

#include <cmath>

namespace components {

AutosizeButton::AutosizeButton(QWidget* parent) : Button(parent) {}

void AutosizeButton::setLabel(const std::string& label) {
  Button::setLabel(label);
  measure();
}

void AutosizeButton::setExplicitWidth(int w) {
  explicitWidth_ = true;
  setWidth(w);
}

void AutosizeButton::measure() {
  if (explicitWidth_) return;
  setWidth(static_cast<int>(std::ceil(measuredWidth())) + 14);
}

}  // namespace components
