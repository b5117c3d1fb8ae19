/*
 * Opens a ColorPickerBox on a click and copies its choices into the swatch, which redraws and
 * tells its host. A colour choice ends the session, while an opacity change leaves the box open.
 * Setting a colour or opacity from outside redraws without an event.
 */
#include "properties/colorpicker/CustomColorPicker.h"

#include "model/constants/KVEventConstants.h"

namespace properties {

using model::KVEventConstants;

CustomColorPicker::CustomColorPicker(QWidget* parent) : ColorSwatch(parent) {
  setName("CustomColorPicker");
  setFocusPolicy(Qt::ClickFocus);
  resize(22, 22);
}

void CustomColorPicker::setSelectedColor(std::uint32_t rgb) {
  selectedColor_ = rgb & 0xFFFFFF;
  invalidateDisplayList();
}

void CustomColorPicker::setSelectedAlpha(double alpha) {
  selectedAlpha_ = alpha;
  invalidateDisplayList();
}

void CustomColorPicker::addEvents() {
  if (listening_) return;
  listening_ = true;
  addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) { openPopup(); }, this);
}

void CustomColorPicker::openPopup() {
  auto* box = new ColorPickerBox();
  // The listeners are added after this call, so the starting values it puts into the box are not
  // heard as choices.
  showPopup(box);
  box->addEventListener(KVEventConstants::EVENT_COLOR_CHANGED, [this](platform::Event&) { takeColour(); }, this);
  box->addEventListener(KVEventConstants::EVENT_COLOR_PICKER_CHANGED, [this](platform::Event&) { takeColour(); }, this);
  box->addEventListener(KVEventConstants::EVENT_ALPHA_CHANGED, [this](platform::Event&) {
    if (!popup_ || !popup_->selectedAlpha()) return;
    selectedAlpha_ = *popup_->selectedAlpha();
    invalidateDisplayList();
    dispatchEvent(KVEventConstants::EVENT_ALPHA_CHANGED);
  }, this);
  setFocus(Qt::MouseFocusReason);
}

void CustomColorPicker::takeColour() {
  if (!popup_) return;
  selectedColor_ = popup_->selectedColor();
  invalidateDisplayList();
  // The host's handler may delete this swatch or close the pop-up, so both are checked after the
  // dispatch.
  QPointer<CustomColorPicker> self(this);
  dispatchEvent(KVEventConstants::EVENT_COLOR_CHANGED);
  if (!self || !popup_) return;
  // closePopup does nothing while the eyedropper is on, so it has to be turned off first.
  popup_->setPickerEnabled(false);
  closePopup();
}

void CustomColorPicker::updateDisplayList(double w, double h) {
  platform::Graphics& g = graphics();
  g.clear();
  g.lineStyle(2, 0xCCCCCC, 1);
  g.beginFill(selectedColor_, selectedAlpha_);
  g.drawRect(1, 1, w - 2, h - 2);
  g.endFill();
  g.noLine();
  // The swatch follows its own layout, and the pop-up follows the swatch.
  positionColorPicker();
  update();
}

}  // namespace properties
