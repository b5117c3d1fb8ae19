#pragma once

// How much work a document may ask of the editor. Each bound sits far above what a real
// diagram holds (tens of thousands of objects) and below what would exhaust the machine,
// so that a hostile or broken file is refused at once with a reason instead of freezing
// the editor for minutes or running it out of memory. Every open checks a document's
// content here before the open document is closed.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace model {

struct DocumentLimits {
  // Bytes of the content part as unpacked.
  std::uint64_t maxContentBytes = 32ull * 1024 * 1024;
  // Elements directly on the page: shapes, connectors and texts, 25,000 shapes with as many
  // connectors at most, and the page's own few (its style, definitions and page group).
  std::size_t maxPageElements = 50000 + 16;
  // Glue points of one element.
  std::size_t maxGluePoints = 10000;
  // Element nesting depth of the content tree, the root counting as 1.
  std::size_t maxDepth = 256;
  // Width and height of one element, in page units, as another user's addition or resize
  // may set them (a connector's signed extent in either direction).
  double maxExtent = 1e6;

  static DocumentLimits current();
  // Tests lower the bounds to keep their documents small.
  static void setCurrent(const DocumentLimits& limits);
};

// The content part checked: parsed, rooted in an svg element and within the limits.
struct ContentCheck {
  std::unique_ptr<pugi::xml_document> doc;  // null when refused
  std::string reason;                       // why it was refused, as a clause for the user
  explicit operator bool() const { return doc != nullptr; }
};

ContentCheck checkContent(std::string_view text, const DocumentLimits& limits = DocumentLimits::current());
// The limits alone, for a tree parsed elsewhere; empty when within them.
std::string checkContentTree(const pugi::xml_node& root, const DocumentLimits& limits = DocumentLimits::current());

// The limits for elements about to be appended to the page (the root of the content tree):
// each one's nesting, counted from the page's own depth, and glue points, the page's element
// count and the content's size with all of them added. Empty when the page may take them.
// `pageBytes` gives the size of the page's content as it stands, asked only once the
// elements themselves fit; without it the page is measured.
std::string checkAddition(const pugi::xml_node& page, const std::vector<pugi::xml_node>& elements,
                          const DocumentLimits& limits = DocumentLimits::current(),
                          const std::function<std::uint64_t()>& pageBytes = {});

}  // namespace model
