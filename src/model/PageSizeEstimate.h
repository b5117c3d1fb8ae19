#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace model {

// The size of the page's saved content, kept between additions: measuring a page of tens of
// thousands of shapes takes tens of milliseconds, too long for every addition. The page is
// measured again once the last measure is a second old, or when what was added since would
// bring the estimate within a margin of the limit, so that nothing is refused on a guess.
class PageSizeEstimate {
 public:
  static constexpr double kMaxAgeMs = 1000;
  // Room for what the estimate does not see: edits other than additions since the measure.
  static constexpr std::uint64_t kMargin = 1024 * 1024;

  // The document limits for elements about to be appended to the page (checkAddition), with
  // the page's size from this estimate; elements taken count into it.
  std::string check(const pugi::xml_node& page, const std::vector<pugi::xml_node>& elements);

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

}  // namespace model
