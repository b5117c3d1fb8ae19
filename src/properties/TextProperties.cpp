/*
 * Builds the row of text controls, loads them from the text records or the default text set, and
 * turns each choice into a property change. updateProperties picks the source by mode,
 * setDataProvider runs resetValues, and that looks up each value through shown and lays the row
 * out again. Edits from every control meet in apply, which takes one text for labels and one for
 * the default set. The lists of families, sizes and alignments serve both to describe the
 * drop-down rows and to find the row to select.
 */
#include "properties/TextProperties.h"

#include "components/framework/Controls.h"
#include "model/constants/Constants.h"
#include "model/constants/KVEventConstants.h"
#include "properties/CustomDropDown.h"
#include "properties/DropDownItems.h"
#include "properties/PanelIcons.h"
#include "properties/Properties.h"
#include "properties/colorpicker/DiagramsColorPicker.h"
#include "skins/ItemRenderers.h"
#include "view/Editor.h"

namespace properties {

using model::Constants;

const model::SingletonKey& TextProperties::key() {
  static const model::SingletonKey k;
  return k;
}

TextProperties& TextProperties::instance() {
  static TextProperties* panel = new TextProperties(key());
  return *panel;
}

TextProperties::TextProperties(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use TextProperties.instance");
  setName("TextProperties");
  initialize();
}

const std::vector<std::string>& TextProperties::families() {
  static const std::vector<std::string> v = {"Helvetica", "Palatino", "Georgia"};
  return v;
}

const std::vector<std::string>& TextProperties::sizes() {
  // Row numbers come from positions in this list, so "9" is row 0 and "12" is row 3.
  // createChildren fills the drop-down from the same list, which keeps the two aligned when a size
  // is added.
  static const std::vector<std::string> v = {"9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36"};
  return v;
}

const std::vector<std::string>& TextProperties::alignments() {
  // The alignment drop-down is filled by hand in createChildren, not from this list, so its items
  // must keep this order: "center" is row 1 in both.
  static const std::vector<std::string> v = {"left", "center", "right"};
  return v;
}

const Attributes& TextProperties::objDefaultValues() {
  static const Attributes v = {{"fontFamily", "Helvetica"}, {"fontWeight", "normal"}, {"fontStyle", "normal"},
                               {"textDecoration", "none"},  {"color", "0x000000"},    {"fontSize", "12"},
                               {"textAlign", "left"}};
  return v;
}

void TextProperties::createChildren() {
  // The listener keeps its own copy of prop because it runs long after this helper has returned.
  // The name only labels the widget; prop is the attribute that gets changed.
  auto dropDown = [this](const std::string& name, const platform::Array& items, int w, const std::string& prop) {
    auto* d = new CustomDropDown(this);
    d->setName(name);
    d->setLabelColor(0xFFFFFF);
    d->setLabelField("label");
    d->setItemRenderer([] { return new skins::MenuDropDownItemRenderer; });
    d->setDataProvider(items);
    d->resize(w, 30);
    addChild(d);
    d->addEventListener(CustomDropDown::EVENT_DROPDOWN_SELECTED, [this, prop](platform::Event& e) {
      const std::string v = e.data().get("data").toText();
      apply(prop, v, v);
    }, this);
    return d;
  };
  auto plain = [](const std::vector<std::string>& values) {
    platform::Array items;
    for (const auto& v : values) items.push_back(dropDownItem(v, "", v));
    return items;
  };
  family_ = dropDown("Font Family", plain(families()), 95, "fontFamily");
  size_ = dropDown("Font Size", plain(sizes()), 50, "fontSize");

  swatch_ = new DiagramsColorPicker(this);
  swatch_->setType("text");
  swatch_->setShowOpacity(false);
  swatch_->align = DiagramsColorPickerBox::ALIGN_RIGHT_BOTTOM;
  swatch_->setName(Constants::PROP_TEXT_COLOR);
  swatch_->resize(38, 30);
  addChild(swatch_);
  swatch_->addEvents();
  swatch_->addEventListener(model::KVEventConstants::EVENT_COLOR_CHANGED, [this](platform::Event&) {
    // Labels keep their colour as "0x" and hexadecimal digits; the default set keeps the number.
    apply("color", hexColourText(swatch_->selectedColor()), colourText(swatch_->selectedColor()));
  }, this);

  // The on and off texts differ by attribute: weight and style go back to "normal", decoration to
  // "none". The listener copies them, since the arguments are gone by the time the button is
  // pressed.
  auto toggle = [this](const std::string& name, const char* icon, const std::string& prop, const std::string& on,
                       const std::string& off) {
    auto* b = new components::ToggleButton(this);
    b->setName(name);
    b->setStyleName("PropEditToggleButton");
    b->setIcon(panelIcon(icon, 26));
    b->resize(static_cast<int>(Constants::INT_PROP_BUTTON_SIZE), 30);
    addChild(b);
    b->addEventListener(components::ToggleButton::EVENT_CHANGE, [this, b, prop, on, off](platform::Event&) {
      // The button's own state decides the text: a selected bold button sends "bold", a released
      // one "normal".
      const std::string v = b->selected() ? on : off;
      apply(prop, v, v);
    }, this);
    return b;
  };
  bold_ = toggle(Constants::PROP_TEXT_BOLD, "text_bold_icon", "fontWeight", "bold", "normal");
  italic_ = toggle(Constants::PROP_TEXT_ITALIC, "text_italic_icon", "fontStyle", "italic", "normal");
  underline_ = toggle(Constants::PROP_TEXT_UNDERLINE, "text_underline_icon", "textDecoration", "underline", "none");
  // These items show only an icon, so their label is empty and the alignment travels in the data
  // field, which the shared listener reads.
  align_ = dropDown(Constants::PROP_TEXT_ALIGN,
                    {dropDownItem("", "text_align_left", "left"), dropDownItem("", "text_align_center", "center"),
                     dropDownItem("", "text_align_right", "right")},
                    50, "textAlign");
  layoutControls();
}

void TextProperties::layoutControls() {
  struct Slot {
    QWidget* w;
    int gapAfter;
  };
  // The gap belongs to the control before it, so a skipped control takes its gap along and the
  // rest close up.
  const Slot order[] = {{family_, 8}, {size_, 5}, {swatch_, 8}, {bold_, 5}, {italic_, 5}, {underline_, 5}, {align_, 0}};
  int x = 5;
  // The right edge is kept apart from the next position so that the gap after the last shown
  // control does not widen the panel. With the first two at 95 and 50 wide, family ends at 100,
  // size starts at 108 and ends at 158, and the swatch starts at 163.
  int end = x;
  for (const Slot& s : order) {
    // isHidden reads the control's own state, not whether the panel is on screen. With isVisible,
    // a layout made before the panel is shown would skip every control.
    if (!s.w || s.w->isHidden()) continue;
    s.w->move(x, 5);
    end = x + s.w->width();
    x = end + s.gapAfter;
  }
  resize(end + 10, 40);
}

void TextProperties::updateProperties() {
  if (isPropertyMode())
    setDataProvider(Properties::instance().arrTextProperties);
  else
    setDataProvider(std::nullopt);
}

std::string TextProperties::shown(const std::string& k) const {
  auto it = objDefaultValues().find(k);
  // Where the selected labels differ, the built-in value for that attribute is shown, such as size
  // "12". A key without a built-in value shows as empty text.
  return shownValue(k, it == objDefaultValues().end() ? std::string() : it->second,
                    Properties::instance().objDefaultTextProperties);
}

void TextProperties::resetValues() {
  // family_ is the first control made, so while it is null none of the others exist either.
  if (!family_) return;
  bold_->setSelected(shown("fontWeight") == "bold");
  italic_->setSelected(shown("fontStyle") == "italic");
  underline_->setSelected(shown("textDecoration") == "underline");
  swatch_->setSelectedColor(readColour(shown("color")));
  family_->setSelectedIndex(rowOf(families(), shown("fontFamily")));
  size_->setSelectedIndex(rowOf(sizes(), shown("fontSize")));
  align_->setSelectedIndex(rowOf(alignments(), shown("textAlign")));
  // Repeated here so that positions and panel width follow controls hidden, shown or resized since
  // the last layout.
  layoutControls();
}

void TextProperties::enableAll(bool on) {
  // Each control is tested separately, so this can be called before createChildren has run.
  for (CustomDropDown* d : {family_, size_, align_})
    if (d) d->setControlEnabled(on);
  if (swatch_) swatch_->setControlEnabled(on);
  for (components::ToggleButton* b : {bold_, italic_, underline_})
    if (b) b->setEnabled(on);
}

void TextProperties::apply(const std::string& prop, const std::string& propertyValue, const std::string& defaultValue) {
  // The text is chosen by the same mode test that applyChange makes, so each form reaches its own
  // store. For red, labels get "0xff0000" and the default set gets "16711680"; readColour reads
  // both as the same number.
  applyChange(view::Editor::instance().getAllSelectedID(), prop, isPropertyMode() ? propertyValue : defaultValue, "text",
              Properties::instance().objDefaultTextProperties);
}

}  // namespace properties
