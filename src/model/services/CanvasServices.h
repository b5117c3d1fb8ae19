#pragma once

// What the document model and the tip bar need of the editing canvas.

#include "model/services/ServiceSlot.h"

#include <pugixml.hpp>

namespace services {

class CanvasServices {
 public:
  virtual ~CanvasServices() = default;
  // Gives the canvas the keyboard focus, taking it from any text field.
  virtual void setFocus() = 0;
  // The page tree the canvas shows (the document model's content root itself); null before
  // the first document is built.
  virtual pugi::xml_node xmlPage() const = 0;
};

using Canvas = ServiceSlot<CanvasServices>;

}  // namespace services
