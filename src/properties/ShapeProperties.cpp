/*
 * Builds the fill swatch, loads it from the shape records or the default set, and sends its events
 * back as property changes. updateProperties picks the source by mode and hands it to
 * setDataProvider, which runs resetValues; that reads colour, opacity and gradient through shown.
 * The event handlers pass on the selected shapes and the default shape set, and leave the choice
 * between them to applyChange.
 */
#include "properties/ShapeProperties.h"

#include "model/constants/KVDiagramEventConstants.h"
#include "model/constants/KVEventConstants.h"
#include "properties/Properties.h"
#include "properties/colorpicker/DiagramsColorPicker.h"
#include "view/Editor.h"

#include <cmath>

namespace properties {

namespace {
// Used when the selected shapes differ: black, fully opaque, no gradient. An empty value list
// shows these too, since displayedValue treats it as mixed.
std::string mixedValue(const std::string& key) {
  if (key == "fill") return "0";
  if (key == "fill-opacity") return "1";
  return "false";
}
}  // namespace

const model::SingletonKey& ShapeProperties::key() {
  static const model::SingletonKey k;
  return k;
}

ShapeProperties& ShapeProperties::instance() {
  // Held by pointer, so static destruction at program exit does not run the destructor of a
  // widget.
  static ShapeProperties* panel = new ShapeProperties(key());
  return *panel;
}

ShapeProperties::ShapeProperties(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use ShapeProperties.instance");
  setName("ShapeProperties");
  initialize();
}

void ShapeProperties::createChildren() {
  swatch_ = new DiagramsColorPicker(this);
  swatch_->setType("fill");
  swatch_->isAlphaRequired = true;
  swatch_->isGradientRequired = true;
  swatch_->setShowOpacity(false);
  swatch_->align = DiagramsColorPickerBox::ALIGN_RIGHT_BOTTOM;
  swatch_->setName("fill");
  swatch_->setGeometry(5, 5, 38, 30);
  addChild(swatch_);
  swatch_->addEvents();
  swatch_->addEventListener(model::KVEventConstants::EVENT_COLOR_CHANGED, [this](platform::Event&) { onColour(); }, this);
  swatch_->addEventListener(model::KVEventConstants::EVENT_ALPHA_CHANGED,
                            [this](platform::Event& e) { onAlpha(e.data().toNumber()); }, this);
  swatch_->addEventListener(model::KVDiagramEventConstants::EVENT_APPLY_GRADIENT,
                            [this](platform::Event& e) { onGradient(e.data().toBool()); }, this);
  resize(swatch_->x() + swatch_->width() + 5 + 5, 40);
}

void ShapeProperties::updateProperties() {
  if (isPropertyMode())
    setDataProvider(Properties::instance().arrShapeProperties);
  else
    setDataProvider(std::nullopt);
}

std::string ShapeProperties::shown(const std::string& k) const {
  return shownValue(k, mixedValue(k), Properties::instance().objDefaultShapeProperties);
}

void ShapeProperties::resetValues() {
  if (!swatch_) return;
  swatch_->setSelectedColor(readColour(shown("fill")));
  // An element without `fill-opacity` is drawn opaque, so that is the opacity it shows.
  const std::string opacity = shown("fill-opacity");
  // The test for empty text is needed because readReal turns "" into 0, which would show such a
  // shape as fully transparent. A text such as "0.4" passes through as 0.4.
  swatch_->setSelectedAlpha(opacity.empty() ? 1.0 : readReal(opacity));
  swatch_->isGradientSelected = shown("isGradientFill") == "true";
}

void ShapeProperties::enableAll(bool on) {
  if (swatch_) swatch_->setControlEnabled(on);
}

void ShapeProperties::onColour() {
  applyChange(view::Editor::instance().getSelectedShapeID(), "fill", colourText(swatch_->selectedColor()), "fill",
              Properties::instance().objDefaultShapeProperties);
}

void ShapeProperties::onAlpha(double alpha) {
  // The stored attribute is fill-opacity either way; only the style it is applied to changes, to
  // stop-opacity for a gradient. When gradient and plain shapes are selected together, shown gives
  // "false", so the whole selection is handled with fill-opacity.
  const std::string style = shown("isGradientFill") == "true" ? "stop-opacity" : "fill-opacity";
  applyChange(view::Editor::instance().getSelectedShapeID(), "fill-opacity", realText(alpha), style,
              Properties::instance().objDefaultShapeProperties);
}

void ShapeProperties::onGradient(bool on) {
  applyChange(view::Editor::instance().getSelectedShapeID(), "isGradientFill", on ? "true" : "false", "fill",
              Properties::instance().objDefaultShapeProperties);
}

}  // namespace properties
