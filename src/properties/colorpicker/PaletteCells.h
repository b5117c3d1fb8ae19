#pragma once

// The cells of a colour palette: one cell a colour text ("0xRRGGBB"), each numbered by its
// place in the palette, and a tap on one reported by the palette as
// "stdColorItemMouseClick" with the cell's text.

#include "model/constants/KVEventConstants.h"
#include "model/events/UIEvent.h"
#include "platform/NumberText.h"
#include "platform/ui/UIComponent.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace properties {

// Adds a cell for each colour to `palette`, the i-th at where(i).
template <class Cell>
std::vector<Cell*> makePaletteCells(platform::ui::UIComponent* palette, const std::vector<std::string>& colours,
                                    const std::function<QPoint(int)>& where) {
  std::vector<Cell*> cells;
  for (size_t i = 0; i < colours.size(); ++i) {
    auto* cell = new Cell(palette);
    cell->index = static_cast<int>(i);
    cell->setColor(static_cast<std::uint32_t>(platform::parseNumber(colours[i])));
    cell->move(where(static_cast<int>(i)));
    palette->addChild(cell);
    cells.push_back(cell);
  }
  return cells;
}

// Makes the palette report each cell's tap; the palette is the listeners' owner, so
// removeEventListeners(palette) on each cell ends it.
template <class Cell>
void reportPaletteTaps(platform::ui::UIComponent* palette, const std::vector<Cell*>& cells,
                       const std::vector<std::string>& colours) {
  for (Cell* cell : cells) {
    const std::string text = colours[static_cast<size_t>(cell->index)];
    cell->addEventListener(platform::ui::UIComponent::EVENT_CLICK, [palette, text](platform::Event&) {
      palette->dispatchEvent(model::UIEvent(model::KVEventConstants::EVENT_STD_COLOR_ITEM_MOUSE_CLICK, false, false, text));
    }, palette);
  }
}

}  // namespace properties
