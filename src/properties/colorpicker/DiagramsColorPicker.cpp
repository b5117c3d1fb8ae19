/*
 * Draws the button swatch and passes on what the user chooses in its DiagramsColorPickerBox. Each
 * setter stores its value and redraws through draw, which reads the colour, opacity, type, enabled
 * and pressed states afresh. Choices in the pop-up update the swatch first and are then
 * dispatched, so a host reading it from its handler gets the new value. A colour choice turns the
 * eyedropper off but leaves the pop-up open.
 */
#include "properties/colorpicker/DiagramsColorPicker.h"

#include "model/constants/KVDiagramEventConstants.h"
#include "model/constants/KVEventConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Matrix.h"

namespace properties {

using model::KVEventConstants;

DiagramsColorPicker::DiagramsColorPicker(QWidget* parent) : ColorSwatch(parent) {
  setName("DiagramsColorPicker");
  setFocusPolicy(Qt::ClickFocus);
}

void DiagramsColorPicker::setSelectedColor(std::uint32_t rgb) {
  selectedColor_ = rgb & 0xFFFFFF;
  draw();
}

void DiagramsColorPicker::setSelectedAlpha(double alpha) {
  selectedAlpha_ = alpha;
  draw();
}

void DiagramsColorPicker::setType(const std::string& type) {
  type_ = type;
  draw();
}

void DiagramsColorPicker::setControlEnabled(bool enabled) {
  enabled_ = enabled;
  // Mouse events pass through a disabled swatch to what lies beneath; the click handler tests
  // enabled_ as well, for clicks that do not come from the mouse.
  setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
  draw();
}

void DiagramsColorPicker::addEvents() {
  if (listening_) return;
  listening_ = true;
  addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) {
    if (enabled_) openPopup();
  }, this);
}

void DiagramsColorPicker::openPopup() {
  pressed_ = true;
  draw();
  auto* box = new DiagramsColorPickerBox();
  // These flags must be set before showPopup, which initializes the box: its children are created
  // and laid out according to them.
  box->isAlphaRequired = isAlphaRequired;
  box->isGradientRequired = isGradientRequired;
  box->isGradientSelected = isGradientSelected;
  showPopup(box);
  box->addEventListener(KVEventConstants::EVENT_COLOR_CHANGED, [this](platform::Event&) { takePopupColour(); }, this);
  box->addEventListener(KVEventConstants::EVENT_COLOR_PICKER_CHANGED, [this](platform::Event&) { takePopupColour(); }, this);
  box->addEventListener(KVEventConstants::EVENT_ALPHA_CHANGED, [this](platform::Event& e) {
    selectedAlpha_ = e.data().toNumber();
    draw();
    // The payload is passed on unchanged, so the panel receives the same opacity the swatch has
    // just stored.
    dispatchEvent(model::UIEvent(KVEventConstants::EVENT_ALPHA_CHANGED, true, false, e.data()));
  }, this);
  box->addEventListener(model::KVDiagramEventConstants::EVENT_APPLY_GRADIENT, [this](platform::Event& e) {
    dispatchEvent(model::UIEvent(model::KVDiagramEventConstants::EVENT_APPLY_GRADIENT, true, false, e.data()));
  }, this);
  setFocus(Qt::MouseFocusReason);
}

void DiagramsColorPicker::takePopupColour() {
  if (!popup_) return;
  selectedColor_ = popup_->selectedColor();
  draw();
  // A handler in the panel may delete the swatch, so the guard is tested before any member is used
  // again.
  QPointer<DiagramsColorPicker> self(this);
  dispatchEvent(KVEventConstants::EVENT_COLOR_CHANGED);
  if (self && popup_) popup_->setPickerEnabled(false);
}

void DiagramsColorPicker::closePopup() {
  pressed_ = false;
  draw();
  ColorSwatch::closePopup();
}

void DiagramsColorPicker::updateDisplayList(double, double) { draw(); }

void DiagramsColorPicker::draw() {
  platform::Graphics& g = graphics();
  g.clear();
  const double W = width(), H = height();
  // The old drawing is already cleared here, so a swatch without size is left blank.
  if (W <= 0 || H <= 0) return;
  g.noLine();
  g.beginFill(0x3D3D3D, 1);
  g.drawRoundRect(0, 1, W, H, 6, 6);
  g.endFill();
  g.beginFill(0x242424, 1);
  g.drawRoundRect(0, 0, W, H, 6, 6);
  g.endFill();
  platform::GradientStyle grad;
  grad.colors = pressed_ ? std::vector<std::uint32_t>{0xBFBFBF, 0x7F7F7F, 0x4A4A4A}
                         : std::vector<std::uint32_t>{0x505050, 0x3A3A3A, 0x222222};
  grad.alphas = {1, 1, 1};
  grad.ratios = {0, 15, 255};
  // The angle is a quarter turn, so the gradient runs from top to bottom. The middle colour sits
  // at 15 of 255, about 6 percent down, which gives a thin edge at the top and a long fade below.
  grad.matrix = platform::Matrix::gradientBox(W - 2, H - 2, 1.5707963267948966, 1, 1);
  g.beginGradientFill(grad);
  g.drawRoundRect(1, 1, W - 2, H - 2, 4, 4);
  g.endFill();
  const double glyphAlpha = enabled_ ? 1 : 0.5;
  auto polygon = [&](std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    std::pair<double, double> start{};
    for (const auto& p : pts) {
      if (first) {
        g.moveTo(p.first, p.second);
        start = p;
        first = false;
      } else {
        g.lineTo(p.first, p.second);
      }
    }
    // Returns to the first point, so the lists need not repeat it.
    g.lineTo(start.first, start.second);
  };
  if (type_ == "fill") {
    // A faint shape one pixel larger lies behind the glyph. At 40 by 30 it spans 9 to 31 across
    // and 7 to 22 down, the coloured rectangle 10 to 30 and 8 to 21.
    g.beginFill(0xFFFFFF, 0.1);
    g.drawRect(9, 7, W - 18, H - 15);
    g.endFill();
    g.beginFill(selectedColor_, glyphAlpha);
    g.drawRect(10, 8, W - 20, H - 17);
    g.endFill();
  } else if (type_ == "text") {
    // The letter has fixed coordinates and does not scale with the button, unlike the other two
    // shapes.
    g.beginFill(0xFFFFFF, 0.1);
    polygon({{11, 8}, {26, 8}, {26, 13}, {21, 13}, {21, 22}, {16, 22}, {16, 13}, {11, 13}});
    g.endFill();
    g.beginFill(selectedColor_, glyphAlpha);
    polygon({{12, 9}, {25, 9}, {25, 12}, {20, 12}, {20, 21}, {17, 21}, {17, 12}, {12, 12}});
    g.endFill();
  } else if (type_ == "stroke") {
    g.beginFill(0xFFFFFF, 0.1);
    g.drawRect(8, 6, W - 16, H - 14);
    g.drawRect(13, 11, W - 26, H - 24);
    g.endFill();
    // Two nested rectangles in one fill form the frame. At 40 by 30 the outer one spans 9 to 31
    // and the inner 12 to 28, leaving a band of 3 pixels.
    g.beginFill(selectedColor_, glyphAlpha);
    g.drawRect(9, 7, W - 18, H - 16);
    g.drawRect(12, 10, W - 24, H - 22);
    g.endFill();
  }
  update();
}

}  // namespace properties
