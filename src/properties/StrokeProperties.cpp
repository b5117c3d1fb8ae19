/*
 * Builds the stroke swatch and the width drop-down, loads both from the stroke records or the
 * default set, and turns each choice into a property change. updateProperties chooses the source
 * by mode and setDataProvider then runs resetValues. Both controls send their edits through apply,
 * which supplies the targets and the default stroke set. The drop-down is set by row number, so
 * the order of its items and the arithmetic in widthRow depend on each other.
 */
#include "properties/StrokeProperties.h"

#include "model/constants/Constants.h"
#include "model/constants/KVEventConstants.h"
#include "platform/NumberText.h"
#include "properties/CustomDropDown.h"
#include "properties/DropDownItems.h"
#include "properties/Properties.h"
#include "properties/colorpicker/DiagramsColorPicker.h"
#include "skins/ItemRenderers.h"
#include "view/Editor.h"

#include <cmath>
#include <limits>

namespace properties {

const model::SingletonKey& StrokeProperties::key() {
  static const model::SingletonKey k;
  return k;
}

StrokeProperties& StrokeProperties::instance() {
  static StrokeProperties* panel = new StrokeProperties(key());
  return *panel;
}

StrokeProperties::StrokeProperties(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use StrokeProperties.instance");
  setName("StrokeProperties");
  initialize();
}

int StrokeProperties::widthRow(const std::string& width) {
  // Row 0 holds width 1, hence the minus one: "3" gives row 2, "2.5" gives 1.5 and so row 1, and
  // "0" gives -1, which is before the first row.
  const double n = platform::parseNumber(width) - 1;
  if (std::isnan(n)) return 0;
  // Converting a double outside the int range is undefined, so both ends are caught before the
  // cast. A huge width gives a row far past the last one, a hugely negative width gives -1.
  if (n >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (n <= std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(std::trunc(n));
}

void StrokeProperties::createChildren() {
  swatch_ = new DiagramsColorPicker(this);
  swatch_->setType("stroke");
  swatch_->setShowOpacity(false);
  swatch_->align = DiagramsColorPickerBox::ALIGN_RIGHT_BOTTOM;
  swatch_->setName("stroke");
  swatch_->setGeometry(5, 5, 38, 30);
  addChild(swatch_);
  swatch_->addEvents();
  swatch_->addEventListener(model::KVEventConstants::EVENT_COLOR_CHANGED,
                            [this](platform::Event&) { apply("stroke", colourText(swatch_->selectedColor())); }, this);

  ddlStroke = new CustomDropDown(this);
  ddlStroke->setName(model::Constants::CONNECTOR_PROP_STROKE_WIDTH);
  ddlStroke->setLabelColor(0xFFFFFF);
  ddlStroke->setLabelField("label");
  ddlStroke->setItemRenderer([] { return new skins::MenuDropDownItemRenderer; });
  platform::Array items;
  // Consecutive widths starting at 1 are what widthRow assumes; a gap or another order here would
  // make it select the wrong row.
  for (const char* w : {"1", "2", "3", "4", "5"}) items.push_back(dropDownItem(w, "", w));
  ddlStroke->setDataProvider(items);
  ddlStroke->setGeometry(swatch_->x() + swatch_->width() + 8, 5, 50, 30);
  addChild(ddlStroke);
  ddlStroke->addEventListener(CustomDropDown::EVENT_DROPDOWN_SELECTED,
                              [this](platform::Event& e) { apply("stroke-width", e.data().get("data").toText()); }, this);
  resize(ddlStroke->x() + ddlStroke->width(), 40);
}

void StrokeProperties::updateProperties() {
  if (isPropertyMode())
    setDataProvider(Properties::instance().arrStrokeProperties);
  else
    setDataProvider(std::nullopt);
}

void StrokeProperties::resetValues() {
  // createChildren makes the swatch and the drop-down together, so this one test stands for both.
  if (!swatch_) return;
  const Attributes& defaults = Properties::instance().objDefaultStrokeProperties;
  // Differing widths show as "2", which is row 1, and differing colours as "0", which is black.
  // These replace only a mixed list; the default set is shown as it stands.
  ddlStroke->setSelectedIndex(widthRow(shownValue("stroke-width", "2", defaults)));
  swatch_->setSelectedColor(readColour(shownValue("stroke", "0", defaults)));
}

void StrokeProperties::enableAll(bool on) {
  if (swatch_) swatch_->setControlEnabled(on);
  if (ddlStroke) ddlStroke->setControlEnabled(on);
}

void StrokeProperties::apply(const std::string& prop, const std::string& value) {
  // Unlike the fill panel, which asks for the selected shapes only, this takes the ids of the
  // whole selection, and it passes no style type.
  applyChange(view::Editor::instance().getAllSelectedID(), prop, value, std::nullopt,
              Properties::instance().objDefaultStrokeProperties);
}

}  // namespace properties
