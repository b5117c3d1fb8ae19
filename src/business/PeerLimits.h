#pragma once

// What another user may make of the shared page. Whatever a peer adds or resizes is saved
// by every user of the document, so it must stay within what a document may hold: a page
// that no longer opens is lost to all of them.

#include "model/PageSizeEstimate.h"
#include "view/services/EditorServices.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace business {

// Why the page may not take these elements (empty when it may): the document limits of the
// page with all of them appended, and each element's own box. Taken elements count into
// `size`.
std::string checkPeerAddition(const pugi::xml_node& page, const std::vector<pugi::xml_node>& elements,
                              model::PageSizeEstimate& size);

// A width and height another user may give an element: finite and within the limits; for a
// shape also above zero (a connector's are the signed extent from its start to its end).
bool peerExtentHolds(bool shape, double width, double height);

// Whether every box of a resize holds for its target; `isShape` tells a shape target from a
// connector one and gives nothing for an id without a view here (which the resize passes
// over). Empty entries hold.
bool peerResizeHolds(const std::vector<std::string>& ids, const std::vector<view::Box>& before,
                     const std::vector<std::optional<view::Box>>& after,
                     const std::function<std::optional<bool>(const std::string& id)>& isShape);

}  // namespace business
