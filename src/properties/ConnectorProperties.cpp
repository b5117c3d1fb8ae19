/*
 * Keeps three drop-downs in step with the connector attributes "name", "arrowStart" and
 * "arrowEnd". A choice made by the user runs from a drop-down's event through onChosen() to
 * applyChange(); in the other direction resetValues() turns the values to show into row numbers.
 * The panel is a single object, created on the first instance() call and kept for the rest of the
 * run.
 */
#include "properties/ConnectorProperties.h"

#include "model/DataHelper.h"
#include "model/constants/Constants.h"
#include "properties/CustomDropDown.h"
#include "properties/DropDownItems.h"
#include "properties/Properties.h"
#include "properties/colorpicker/CustomColorPicker.h"
#include "platform/Text.h"
#include "skins/ItemRenderers.h"
#include "view/Editor.h"

namespace properties {

const model::SingletonKey& ConnectorProperties::key() {
  static const model::SingletonKey k;
  return k;
}

ConnectorProperties& ConnectorProperties::instance() {
  static ConnectorProperties* panel = new ConnectorProperties(key());
  return *panel;
}

ConnectorProperties::ConnectorProperties(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use ConnectorProperties.instance");
  setName("ConnectorProperties");
  // Builds the drop-downs at once, so instance() never returns a panel without them. The call
  // reaches this class's createChildren() because the constructor body of this class is already
  // running.
  initialize();
}

// The order must match the rows built in createChildren(), because resetValues() uses a position
// here as a row number: "Curve" is second in both, index 1.
const std::vector<std::string>& ConnectorProperties::kinds() {
  static const std::vector<std::string> v = {"Step", "Curve", "Straight"};
  return v;
}

const std::vector<std::string>& ConnectorProperties::arrows() {
  static const std::vector<std::string> v = {"none", "simple", "hollow"};
  return v;
}

void ConnectorProperties::createChildren() {
  auto make = [this](const std::string& name, const platform::Array& items, int x, const std::string& prop) {
    auto* d = new CustomDropDown(this);
    d->setName(name);
    d->setLabelField("label");
    d->setItemRenderer([] { return new skins::MenuDropDownItemRenderer; });
    // The items must be in place before addChild(), which creates the button and shows row 0 at
    // once; setting them later would leave the button blank until an index is set.
    d->setDataProvider(items);
    d->setGeometry(x, 5, 50, 30);
    addChild(d);
    // The property name is captured by value because the listener outlives this helper call.
    d->addEventListener(CustomDropDown::EVENT_DROPDOWN_SELECTED, [this, prop](platform::Event& e) {
      onChosen(prop, e.data().get("data").toText());
    }, this);
    return d;
  };
  kind_ = make(model::Constants::CONNECTOR_PROP_TYPES,
               {dropDownItem("", "icon_step_connector", "Step"), dropDownItem("", "icon_curve_connector", "Curve"),
                dropDownItem("", "icon_straight_connector", "Straight")},
               5, "name");
  start_ = make("arrowStart",
                {dropDownItem("", "prop_arrow_none", "none"), dropDownItem("", "prop_arrow_start_simple", "simple"),
                 dropDownItem("", "prop_arrow_start_hollow", "hollow")},
                60, "arrowStart");
  end_ = make("arrowEnd",
              {dropDownItem("", "prop_arrow_none", "none"), dropDownItem("", "prop_arrow_end_simple", "simple"),
               dropDownItem("", "prop_arrow_end_hollow", "hollow")},
              115, "arrowEnd");
  // The last drop-down starts at 115 and is 50 wide, so the panel becomes 175 by 40.
  resize(end_->x() + end_->width() + 10, 40);
}

void ConnectorProperties::updateProperties() {
  if (isPropertyMode())
    setDataProvider(Properties::instance().arrLineProperties);
  else
    setDataProvider(std::nullopt);
}

void ConnectorProperties::resetValues() {
  // The three pointers are set together, so testing one is enough. Setting an index sends no
  // selection event, so refreshing the panel never comes back as a change through onChosen().
  if (!kind_) return;
  const Attributes& defaults = Properties::instance().objDefaultConnectorProperties;
  kind_->setSelectedIndex(rowOf(kinds(), shownValue("name", "Curve", defaults)));
  start_->setSelectedIndex(rowOf(arrows(), shownValue("arrowStart", "none", defaults)));
  end_->setSelectedIndex(rowOf(arrows(), shownValue("arrowEnd", "simple", defaults)));
}

void ConnectorProperties::enableAll(bool on) {
  for (CustomDropDown* d : {kind_, start_, end_})
    if (d) d->setControlEnabled(on);
}

void ConnectorProperties::onChosen(const std::string& prop, const std::string& value) {
  view::Editor& ed = view::Editor::instance();
  // The routing kind is also handed to the editor itself, before the change is applied; arrowheads
  // go through applyChange() alone.
  if (prop == "name") ed.setConnectorName(value);
  applyChange(ed.getSelectedConnectorID(), prop, value, std::nullopt, Properties::instance().objDefaultConnectorProperties);
}

CustomColorPicker* ConnectorProperties::createColorPicker(const std::string& name, const std::string& tooltipKey) {
  auto* swatch = new CustomColorPicker(this);
  swatch->resize(static_cast<int>(model::Constants::INT_PROP_BUTTON_SIZE), 32);
  swatch->align = ColorPickerBox::ALIGN_RIGHT_BOTTOM;
  swatch->setShowOpacity(false);
  swatch->setName(name);
  // A key without a text gives an empty tooltip.
  swatch->setToolTip(platform::toQString(model::DataHelper::getToolTipText(tooltipKey, "connectorprops").value_or("")));
  // The swatch is added before addEvents(), since adding a component initialises it and its
  // listeners may need its children. The panel, as parent widget, owns the returned swatch.
  addChild(swatch);
  swatch->addEvents();
  return swatch;
}

}  // namespace properties
