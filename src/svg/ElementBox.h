#pragma once

// A box in page units that places an element view; a member whose flag is off is left as it
// is. The canvas and the edit operations hand views their places in this form.

namespace svg {

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  bool hasX = true, hasY = true, hasW = true, hasH = true;
  static Box position(double x, double y) { return {x, y, 0, 0, true, true, false, false}; }
  static Box full(double x, double y, double w, double h) { return {x, y, w, h}; }
};

}  // namespace svg
