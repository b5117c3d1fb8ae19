#include "business/PeerLimits.h"

#include "model/DocumentLimits.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"

#include <cmath>
#include <cstring>

namespace business {

namespace {

// An attribute that is present must read as a number; an absent one is no size at all.
std::optional<double> presentNumber(const pugi::xml_node& e, const char* name, bool& holds) {
  pugi::xml_attribute a = e.attribute(name);
  if (!a) return std::nullopt;
  double v = platform::parseNumber(a.value());
  if (!std::isfinite(v)) holds = false;
  return v;
}

bool elementBoxHolds(const pugi::xml_node& e) {
  const bool shape = std::strcmp(e.attribute("type").value(), "shape") == 0;
  bool holds = true;
  std::optional<double> w = presentNumber(e, "width", holds), h = presentNumber(e, "height", holds);
  presentNumber(e, "x", holds);
  presentNumber(e, "y", holds);
  if (!holds) return false;
  // One size alone is checked against a harmless other.
  return peerExtentHolds(shape, w.value_or(1), h.value_or(1));
}

}  // namespace

bool peerExtentHolds(bool shape, double width, double height) {
  const double bound = model::DocumentLimits::current().maxExtent;
  if (!std::isfinite(width) || !std::isfinite(height)) return false;
  if (std::fabs(width) > bound || std::fabs(height) > bound) return false;
  return !shape || (width > 0 && height > 0);
}

std::string checkPeerAddition(const pugi::xml_node& page, const std::vector<pugi::xml_node>& elements,
                              model::PageSizeEstimate& size) {
  for (const pugi::xml_node& e : elements)
    if (!elementBoxHolds(e)) return "an element's box is no box a page can hold";
  return size.check(page, elements);
}

bool peerResizeHolds(const std::vector<std::string>& ids, const std::vector<view::Box>& before,
                     const std::vector<std::optional<view::Box>>& after,
                     const std::function<std::optional<bool>(const std::string& id)>& isShape) {
  for (size_t i = 0; i < ids.size(); ++i) {
    std::optional<bool> shape = isShape(ids[i]);
    if (!shape) continue;
    // The box before counts too: a shape's glue points are rescaled from it.
    if (i < before.size() && !peerExtentHolds(*shape, before[i].w, before[i].h)) return false;
    if (i < after.size() && after[i] && !peerExtentHolds(*shape, after[i]->w, after[i]->h)) return false;
  }
  return true;
}

}  // namespace business
