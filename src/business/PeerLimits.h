#pragma once

// What another user may make of the shared page. Whatever a peer adds or resizes is saved
// by every user of the document, so it must stay within what a document may hold: a page
// that no longer opens is lost to all of them.

#include "view/services/EditorServices.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace business {

// The size of the page's saved content, kept between additions: measuring a page of tens of
// thousands of shapes takes tens of milliseconds, too long for every message. The page is
// measured again once the last measure is a second old, or when what was added since would
// bring the estimate within a margin of the limit, so that nothing is refused on a guess.
class PageSizeEstimate {
 public:
  static constexpr double kMaxAgeMs = 1000;
  static constexpr std::uint64_t kMargin = 1024 * 1024;  // room for the user's own edits meanwhile

  // The page's content size, adding `adding` bytes soon, against `limit`.
  std::uint64_t current(const pugi::xml_node& page, std::uint64_t adding, std::uint64_t limit);
  // Bytes appended to the page since.
  void added(std::uint64_t bytes) { added_ += bytes; }
  int measures() const { return measures_; }

 private:
  pugi::xml_node page_;
  std::uint64_t measured_ = 0, added_ = 0;
  double at_ = 0;
  int measures_ = 0;
};

// Why the page may not take these elements (empty when it may): the document limits of the
// page with all of them appended, and each element's own box. Taken elements count into
// `size`.
std::string checkPeerAddition(const pugi::xml_node& page, const std::vector<pugi::xml_node>& elements,
                              PageSizeEstimate& size);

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
