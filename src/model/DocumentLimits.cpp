/*
 * Decides whether content may be loaded or extended, and answers with a reason, where empty text
 * means accepted. checkContent takes raw text through size, blankness, parsing and root name
 * before checkContentTree; checkAddition tests elements about to join a page that is already
 * loaded. Both end up in checkSubtree for nesting and glue points. Cheap tests come first, so
 * oversized input is refused before the costly steps.
 */
#include "model/DocumentLimits.h"

#include "model/GluePoints.h"
#include "platform/Xml.h"

#include <cstring>

namespace model {

namespace {

DocumentLimits& stored() {
  static DocumentLimits limits;
  return limits;
}

std::string count(std::size_t n) { return std::to_string(n); }

// Counts direct children only, and leaves out text and comments, which are not page elements.
std::size_t elementChildren(const pugi::xml_node& n) {
  std::size_t out = 0;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) ++out;
  return out;
}

std::string tooManyElements(std::size_t n, const DocumentLimits& limits) {
  return "its page holds " + count(n) + " elements, more than the " + count(limits.maxPageElements) +
         " a page can hold";
}

// Nesting and glue points of one element that stands at `depth`.
std::string checkElement(const pugi::xml_node& n, std::size_t depth, const DocumentLimits& limits) {
  if (n.type() != pugi::node_element) return {};
  // The bound itself is allowed: with a limit of 256, an element at depth 256 passes and one at
  // 257 is refused.
  if (depth > limits.maxDepth) return "its elements are nested more than " + count(limits.maxDepth) + " levels deep";
  if (pugi::xml_attribute g = n.attribute("gluepoints")) {
    std::size_t points = countGluePoints(g.value());
    if (points > limits.maxGluePoints)
      return "a shape has " + count(points) + " glue points, more than the " + count(limits.maxGluePoints) +
             " a shape can have";
  }
  return {};
}

// The same of a subtree whose top stands at `depth` (the content's root at 1), in document order.
std::string checkSubtree(const pugi::xml_node& top, std::size_t depth, const DocumentLimits& limits) {
  std::string fault = checkElement(top, depth, limits);
  if (!fault.empty()) return fault;
  // The callback overwrites fault at each node, so the walk has to end at the first fault for its
  // reason to survive.
  platform::xml::forEachDescendant(top, [&](const pugi::xml_node& n, std::size_t below) {
    fault = checkElement(n, depth + below, limits);
    return fault.empty();
  });
  return fault;
}

}  // namespace

DocumentLimits DocumentLimits::current() { return stored(); }
void DocumentLimits::setCurrent(const DocumentLimits& limits) { stored() = limits; }

std::string checkContentTree(const pugi::xml_node& root, const DocumentLimits& limits) {
  if (!root) return "it has no content";
  std::size_t pageElements = elementChildren(root);
  if (pageElements > limits.maxPageElements) return tooManyElements(pageElements, limits);
  return checkSubtree(root, 1, limits);
}

std::string checkAddition(const pugi::xml_node& page, const std::vector<pugi::xml_node>& elements,
                          const DocumentLimits& limits, const std::function<std::uint64_t()>& pageBytes) {
  if (!page) return "it has no content";
  // With 50,010 elements on the page and a limit of 50,016, six more fit and a seventh is refused.
  std::size_t pageElements = elementChildren(page) + elements.size();
  if (pageElements > limits.maxPageElements) return tooManyElements(pageElements, limits);
  // Counts the page and its element ancestors. A page that is the document's root has depth 1,
  // since its parent is the document node and not an element, and the additions are then checked
  // from depth 2.
  std::size_t depth = 1;
  for (pugi::xml_node p = page.parent(); p && p.type() == pugi::node_element; p = p.parent()) ++depth;
  std::uint64_t bytes = 0;
  for (const pugi::xml_node& e : elements) {
    if (std::string reason = checkSubtree(e, depth + 1, limits); !reason.empty()) return reason;
    bytes += platform::xml::serializedSize(e);
    // Stops at the first element that takes the sum over the limit; the rest need not be
    // serialized, as the size test below refuses the addition anyway.
    if (bytes > limits.maxContentBytes) break;
  }
  // The page is measured only once the additions themselves fit.
  if (bytes <= limits.maxContentBytes) bytes += pageBytes ? pageBytes() : platform::xml::serializedSize(page);
  if (bytes > limits.maxContentBytes)
    return "its content would be larger than " +
           count(static_cast<std::size_t>(limits.maxContentBytes / (1024 * 1024))) + " MB";
  return {};
}

ContentCheck checkContent(std::string_view text, const DocumentLimits& limits) {
  ContentCheck out;
  // Measured on the raw text, so that oversized content is never parsed.
  if (text.size() > limits.maxContentBytes) {
    out.reason = "its content is larger than " + count(static_cast<std::size_t>(limits.maxContentBytes / (1024 * 1024))) +
                 " MB";
    return out;
  }
  // Blank text gets its own reason here instead of being reported as damaged.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    out.reason = "its content is empty";
    return out;
  }
  platform::xml::ParseResult parsed = platform::xml::parse(text);
  if (!parsed) {
    out.reason = "its content is damaged (" + parsed.error + ")";
    return out;
  }
  pugi::xml_node root = parsed.root();
  if (!root || std::strcmp(root.name(), "svg") != 0) {
    out.reason = "its content is not a diagram";
    return out;
  }
  out.reason = checkContentTree(root, limits);
  // The document is handed over only when there is no reason against it, which keeps the result's
  // bool and its reason in agreement.
  if (out.reason.empty()) out.doc = std::move(parsed.doc);
  return out;
}

}  // namespace model
