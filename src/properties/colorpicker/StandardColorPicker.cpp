/*
 * Shows a fixed palette as a grid of outlined cells and reports a tap on a cell as an event of the
 * palette itself. The cells are built from the colour list, and the same list supplies the text
 * each tap carries, so a cell's index must stay its place in that list. Listening can be switched
 * off and on without rebuilding the cells.
 */
#include "properties/colorpicker/StandardColorPicker.h"

#include "model/ManageModel.h"
#include "properties/colorpicker/PaletteCells.h"

namespace properties {

ColorItem::ColorItem(QWidget* parent) : UIComponent(parent) { resize(40, 40); }

void ColorItem::setColor(std::uint32_t rgb) {
  color_ = rgb & 0xFFFFFF;
  invalidateDisplayList();
}

void ColorItem::updateDisplayList(double w, double h) {
  graphics().clear();
  graphics().lineStyle(1, static_cast<std::uint32_t>(model::ManageModel::instance().objTheme.fontColor), 1);
  graphics().beginFill(color_, 1);
  // The half-pixel inset keeps the outline, 1 wide, inside the cell: at 40 x 40 it runs from 0.5
  // to 39.5.
  graphics().drawRect(0.5, 0.5, w - 1, h - 1);
  graphics().endFill();
  graphics().noLine();
  update();
}

const std::vector<std::string>& StandardColorPicker::palette() {
  static const std::vector<std::string> v = {
      "0x000000", "0x333333", "0x666666", "0x999999", "0xdddddd", "0xffffff",  //
      "0xcf2a27", "0xff9900", "0xffff00", "0x009e0f", "0x2b78e4", "0x9900ff",  //
      "0xea9999", "0xf9cb9c", "0xffe599", "0xb6d7a8", "0x9fc5f8", "0xb4a7d6",  //
      "0xe06666", "0xf6b26b", "0xffd966", "0x93c47d", "0x6fa8dc", "0x8e7cc3",  //
      "0xcc0000", "0xe69138", "0xf1c232", "0x6aa84f", "0x597eaa", "0x674ea7",  //
      "0x990000", "0xb45f06", "0xbf9000", "0x38761d", "0x085394", "0x351c75",  //
      "0x660000", "0x783f04", "0x7f6000", "0x274e13", "0x073763", "0x20124d"};
  return v;
}

StandardColorPicker::StandardColorPicker(QWidget* parent) : UIComponent(parent) {
  setName("StandardColorPicker");
  // Six columns and seven rows of 40-pixel cells.
  resize(240, 280);
}

void StandardColorPicker::createChildren() {
  // Cell 13 stands in column 13 % 6 = 1 and row 13 / 6 = 2, at (40, 80).
  items_ = makePaletteCells<ColorItem>(this, palette(), [](int i) { return QPoint(i % 6 * 40, i / 6 * 40); });
  addEvents();
}

void StandardColorPicker::addEvents() {
  // Without this check a second call would give each cell another listener, and one tap would be
  // reported twice.
  if (listening_) return;
  listening_ = true;
  reportPaletteTaps(this, items_, palette());
}

void StandardColorPicker::removeEvents() {
  listening_ = false;
  for (ColorItem* item : items_) item->removeEventListeners(this);
}

void StandardColorPicker::removeAllItems() {
  // Must come before the list is cleared, as it finds the cells to detach through items_.
  removeEvents();
  for (ColorItem* item : items_) removeChild(item);
  items_.clear();
}

}  // namespace properties
