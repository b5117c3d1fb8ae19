#pragma once

// A box in page units that places an element view; a member whose flag is off is left as it
// is. The canvas and the edit operations hand views their places in this form.

#include <pugixml.hpp>

#include <cstring>

namespace svg {

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  bool hasX = true, hasY = true, hasW = true, hasH = true;
  static Box position(double x, double y) { return {x, y, 0, 0, true, true, false, false}; }
  static Box full(double x, double y, double w, double h) { return {x, y, w, h}; }
};

// An element's x, y, width and height attributes (null where missing), found in one walk over
// its attributes: the first of a name counts, as for a look-up by name. Every view placed on
// a page reads and writes them, so a name is told apart by its first letter before any
// comparison.
struct BoxAttributes {
  pugi::xml_attribute x, y, w, h;
};
inline BoxAttributes findBoxAttributes(pugi::xml_node element) {
  BoxAttributes b;
  int left = 4;
  for (pugi::xml_attribute a = element.first_attribute(); a && left; a = a.next_attribute()) {
    const char* n = a.name();
    pugi::xml_attribute* slot = nullptr;
    switch (n[0]) {
      case 'x': slot = n[1] == 0 ? &b.x : nullptr; break;
      case 'y': slot = n[1] == 0 ? &b.y : nullptr; break;
      case 'w': slot = std::strcmp(n, "width") == 0 ? &b.w : nullptr; break;
      case 'h': slot = std::strcmp(n, "height") == 0 ? &b.h : nullptr; break;
      default: break;
    }
    if (slot && !*slot) {
      *slot = a;
      --left;
    }
  }
  return b;
}

}  // namespace svg
