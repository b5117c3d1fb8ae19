/*
 * Implements the panel swatch's pop-up in three layers: colour cells, a palette that holds them
 * with the optional controls, and the box that adds the frame and the eyedropper. A cell tap goes
 * from the palette to the box, which stores the colour before announcing it. Opacity, gradient and
 * close events bubble from the palette through the box to the swatch without being handled on the
 * way. The options must be set before the children are created, since they decide which controls
 * exist and how tall the pop-up becomes.
 */
#include "properties/colorpicker/DiagramsColorPickerBox.h"

#include "components/KVDisplayUtils.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/constants/KVEventConstants.h"
#include "model/events/UIEvent.h"
#include "platform/NumberText.h"
#include "properties/PanelIcons.h"
#include "properties/colorpicker/Eyedropper.h"
#include "properties/colorpicker/PaletteCells.h"

#include <algorithm>
#include <cmath>

namespace properties {

using model::KVEventConstants;

// ---- cell ------------------------------------------------------------------------------

DiagramsColorItem::DiagramsColorItem(QWidget* parent) : UIComponent(parent) { resize(37, 26); }

void DiagramsColorItem::setColor(std::uint32_t rgb) {
  color_ = rgb & 0xFFFFFF;
  invalidateDisplayList();
}

void DiagramsColorItem::updateDisplayList(double w, double h) {
  graphics().clear();
  graphics().noLine();
  graphics().beginFill(color_, 1);
  graphics().drawRect(0, 0, w, h);
  graphics().endFill();
  update();
}

// ---- palette ---------------------------------------------------------------------------

const std::vector<std::string>& DiagramsStandardColorPicker::palette() {
  // The colours are kept as text because a tap reports the text, which onCellTapped then parses.
  // The list must not be empty, as createChildren measures from the last cell.
  static const std::vector<std::string> colours = {
      "0x000000", "0x353535", "0x888888", "0xC7C7C7", "0xFBFBFB",  //
      "0x11371D", "0x136406", "0x25BF00", "0x89CF56", "0xCBFF91",  //
      "0xD82B2B", "0xBA4500", "0xE58300", "0xF8C30C", "0xFFF16B",  //
      "0x1C516C", "0x3A6981", "0x5CAAD0", "0x74D4FF", "0xC0EBFF",  //
      "0xE61166", "0xFF7E73", "0xF59C48", "0xFFE55D", "0xFFE1BD"};
  return colours;
}

DiagramsStandardColorPicker::DiagramsStandardColorPicker(QWidget* parent) : UIComponent(parent) {
  setName("DiagramsStandardColorPicker");
}

// Stacks the controls downwards with pos as the running height. The 25 cells end with a row at 35
// + 4 * 42 = 203, so pos starts at 248. With both options it grows to 333 and then 373, giving a
// total height of 423; with neither, the height is 298.
void DiagramsStandardColorPicker::createChildren() {
  auto label = [this](const std::string& text, int y, int h) {
    components::Label* l = components::KVDisplayUtils::createLabel(text, "", 200, h);
    l->setFontSize(12);
    l->setTextColor(0xCACACA);
    l->setParent(this);
    l->move(0, y);
    l->show();
    return l;
  };
  label("Color Palette", 15, 20);
  // Five cells a row below the title, 37 apart and 42 from row to row.
  items_ = makePaletteCells<DiagramsColorItem>(this, palette(), [](int i) { return QPoint(i % 5 * 37, 35 + i / 5 * 42); });
  int pos = items_.back()->y() + 45;
  if (isAlphaRequired) {
    label("Fill Transparent", pos + 5, 20);
    slider_ = components::KVDisplayUtils::createHSlider(185, 30, 0, 0.9, 0.1);
    slider_->setName("fillTransparent");
    slider_->move(0, pos + 15);
    addChild(slider_);
    pos += 85;
  }
  if (isGradientRequired) {
    check_ = components::KVDisplayUtils::createCheckBox("Apply Gradient", 200, 30);
    check_->setName("applyGradient");
    check_->labelDisplay()->setTextColor(0xCACACA);
    check_->move(0, pos);
    // Set before addEvents attaches the listener, so the starting state is not reported as a
    // choice.
    check_->setSelected(gradientSelected_);
    addChild(check_);
    pos += 40;
  }
  separatorY_ = pos;
  close_ = components::KVDisplayUtils::createButton("Close", 100, 30);
  close_->setName("Close");
  close_->move((WIDTH - 100) / 2, pos + 10);
  addChild(close_);
  height_ = pos + 50;
  resize(WIDTH, height_);
  // An opacity set before the slider existed was only stored, so it is applied now.
  setSelectedAlpha(alpha_);
  // Comes last, because listeners can only be attached to controls that already exist.
  addEvents();
}

// A lighter line with a darker one directly below it reads as a groove above the close button. The
// half pixels centre each line on one pixel row.
void DiagramsStandardColorPicker::updateDisplayList(double w, double) {
  graphics().clear();
  graphics().lineStyle(1, 0x444444, 1);
  graphics().moveTo(0, separatorY_ + 0.5);
  graphics().lineTo(w, separatorY_ + 0.5);
  graphics().lineStyle(1, 0x060606, 1);
  graphics().moveTo(0, separatorY_ + 1.5);
  graphics().lineTo(w, separatorY_ + 1.5);
  graphics().noLine();
  update();
}

// The state is kept apart from the check box, which is absent if the option is off or the children
// are not yet created.
void DiagramsStandardColorPicker::setGradientSelected(bool on) {
  gradientSelected_ = on;
  if (check_) check_->setSelected(on);
}

// The slider measures transparency, the reverse of opacity: an opacity of 0.7 puts it at 0.3.
void DiagramsStandardColorPicker::setSelectedAlpha(std::optional<double> alpha) {
  alpha_ = alpha;
  // No opacity at all reads as opaque: the slider at its left end.
  if (slider_) slider_->setValue(alpha_ ? 1 - *alpha_ : 0);
}

void DiagramsStandardColorPicker::addEvents() {
  // Attaching twice would report each choice twice; removeEvents resets the flag so that listeners
  // can be attached again.
  if (listening_) return;
  listening_ = true;
  reportPaletteTaps(this, items_, palette());
  if (slider_)
    slider_->addEventListener(UIComponent::EVENT_MOUSE_UP, [this](platform::Event&) {
      // Sent on release, so dragging does not flood the panel. The slider's value is turned back
      // into an opacity: 0.3 is reported as 0.7.
      dispatchEvent(model::UIEvent(KVEventConstants::EVENT_ALPHA_CHANGED, true, false, 1 - slider_->value()));
    }, this);
  if (check_)
    check_->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) {
      dispatchEvent(model::UIEvent(model::KVDiagramEventConstants::EVENT_APPLY_GRADIENT, true, false, check_->selected()));
    }, this);
  if (close_)
    close_->addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) {
      // The swatch listens on the surrounding box and not on this palette, so the event has to
      // bubble.
      dispatchEvent(KVEventConstants::EVENT_CLOSE, {}, true);
    }, this);
}

void DiagramsStandardColorPicker::removeEvents() {
  listening_ = false;
  for (auto* item : items_) item->removeEventListeners(this);
  if (slider_) slider_->removeEventListeners(this);
  if (check_) check_->removeEventListeners(this);
  if (close_) close_->removeEventListeners(this);
}

// ---- pop-up ----------------------------------------------------------------------------

DiagramsColorPickerBox::DiagramsColorPickerBox(QWidget* parent) : UIComponent(parent) {
  setName("DiagramsColorPickerBox");
  // The height is provisional; createChildren replaces it with the palette's, and the swatch
  // positions the pop-up only after that.
  resize(WIDTH, 100);
}

DiagramsColorPickerBox::~DiagramsColorPickerBox() = default;

void DiagramsColorPickerBox::createChildren() {
  picker_ = new DiagramsStandardColorPicker();
  // The options go in before addChild, since the palette chooses and stacks its controls by them.
  picker_->isAlphaRequired = isAlphaRequired;
  picker_->isGradientRequired = isGradientRequired;
  picker_->setGradientSelected(isGradientSelected);
  picker_->move(10, 0);
  addChild(picker_);
  resize(WIDTH, picker_->paletteHeight());
  // The eyedropper switch; it shows its state through its selected look.
  toggle_ = components::KVDisplayUtils::createPropertyIcon(panelIcon("icon_eyedropper", 26), 30, 30);
  toggle_->setName("eyedropper");
  toggle_->move(4, height() - 5 - 30);
  addChild(toggle_);
  toggle_->addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) { setPickerEnabled(!pickerEnabled_); }, this);
  eyedropper_ = new Eyedropper(this);
  // Points outside the pop-up show nothing here; a press takes the colour under it.
  eyedropper_->onMove = [this](std::uint32_t c) { selectedColor_ = c; };
  eyedropper_->onPick = [this](std::uint32_t c) {
    selectedColor_ = c;
    dispatchEvent(KVEventConstants::EVENT_COLOR_PICKER_CHANGED);
  };
  picker_->addEventListener(KVEventConstants::EVENT_STD_COLOR_ITEM_MOUSE_CLICK,
                            [this](platform::Event& e) { onCellTapped(e.data().toText()); }, this);
  setFilters({platform::ui::Filter::dropShadow(5, 90, 0x000000, 0.85, 15, 15)});
}

void DiagramsColorPickerBox::updateDisplayList(double w, double h) {
  graphics().clear();
  graphics().lineStyle(2, 0xFFFFFF, 1);
  graphics().beginFill(0x292929, 1);
  graphics().drawRoundRect(0, 0, w, h, 16, 16);
  graphics().endFill();
  graphics().noLine();
  // Keeps the toggle 5 above the bottom edge when the height changes.
  if (toggle_) toggle_->move(4, static_cast<int>(h) - 5 - toggle_->height());
  update();
}

// Values outside the range are clamped, so 1.5 becomes 1. The palette is updated even when the
// argument is ignored, which puts its slider back to the opacity held.
void DiagramsColorPickerBox::setSelectedAlpha(std::optional<double> alpha) {
  // An opacity of 0 is an opacity (fully transparent); only a value that is no number
  // leaves the one already held.
  if (alpha && std::isfinite(*alpha)) alpha_ = std::clamp(*alpha, 0.0, 1.0);
  if (picker_) picker_->setSelectedAlpha(alpha_);
}

void DiagramsColorPickerBox::onCellTapped(const std::string& colourText) {
  const auto colour = static_cast<std::uint32_t>(platform::parseNumber(colourText));
  // Tapping the current colour again sends no event.
  if (colour == selectedColor_) return;
  selectedColor_ = colour;
  dispatchEvent(KVEventConstants::EVENT_COLOR_CHANGED);
}

void DiagramsColorPickerBox::setPickerEnabled(bool on) {
  if (on == pickerEnabled_) return;
  // The flag changes before the eyedropper is started or stopped, so a nested call with the same
  // value returns at once.
  pickerEnabled_ = on;
  if (toggle_) toggle_->setSelected(on);
  if (!eyedropper_) return;
  if (on)
    eyedropper_->start();
  else
    eyedropper_->stop();
}

const QImage& DiagramsColorPickerBox::stageSnapshot() const {
  // The method returns a reference, so the empty image must outlive the call.
  static const QImage none;
  return eyedropper_ ? eyedropper_->snapshot() : none;
}

void DiagramsColorPickerBox::removeEvents() {
  if (toggle_) toggle_->removeEventListeners(this);
  if (picker_) picker_->removeEventListeners(this);
  // Stops a running eyedropper as part of teardown; when it is already off, this does nothing.
  setPickerEnabled(false);
}

// Calls removeEvents itself, and clears both pointers so that a repeated call passes over them.
void DiagramsColorPickerBox::removeAllItems() {
  removeEvents();
  if (toggle_) {
    toggle_->hide();
    toggle_->setParent(nullptr);
    // Deferred deletion lets an event handler still running on the toggle finish first. Detaching
    // it beforehand keeps it out of the general removal of children below.
    toggle_->deleteLater();
    toggle_ = nullptr;
  }
  picker_ = nullptr;
  components::KVDisplayUtils::removeAllItems(this);
}

}  // namespace properties
