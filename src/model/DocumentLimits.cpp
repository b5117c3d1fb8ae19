#include "model/DocumentLimits.h"

#include "platform/Xml.h"

#include <cstring>

namespace model {

namespace {

DocumentLimits& stored() {
  static DocumentLimits limits;
  return limits;
}

std::string count(std::size_t n) { return std::to_string(n); }

bool isNumberSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

DocumentLimits DocumentLimits::current() { return stored(); }
void DocumentLimits::setCurrent(const DocumentLimits& limits) { stored() = limits; }

std::size_t countGluePoints(std::string_view text) {
  std::size_t numbers = 0;
  bool inNumber = false;
  for (char c : text) {
    bool sep = isNumberSeparator(c);
    if (!sep && !inNumber) ++numbers;
    inNumber = !sep;
  }
  return numbers / 2;
}

std::string checkContentTree(const pugi::xml_node& root, const DocumentLimits& limits) {
  if (!root) return "it has no content";
  std::size_t pageElements = 0;
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) ++pageElements;
  if (pageElements > limits.maxPageElements)
    return "its page holds " + count(pageElements) + " elements, more than the " + count(limits.maxPageElements) +
           " a page can hold";

  // One walk over the whole tree, without recursion, for depth and glue points.
  std::size_t depth = 1;
  pugi::xml_node n = root;
  for (;;) {
    if (n.type() == pugi::node_element) {
      if (depth > limits.maxDepth)
        return "its elements are nested more than " + count(limits.maxDepth) + " levels deep";
      if (pugi::xml_attribute g = n.attribute("gluepoints")) {
        std::size_t points = countGluePoints(g.value());
        if (points > limits.maxGluePoints)
          return "a shape has " + count(points) + " glue points, more than the " + count(limits.maxGluePoints) +
                 " a shape can have";
      }
    }
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (n == root) break;
    n = n.next_sibling();
  }
  return {};
}

ContentCheck checkContent(std::string_view text, const DocumentLimits& limits) {
  ContentCheck out;
  if (text.size() > limits.maxContentBytes) {
    out.reason = "its content is larger than " + count(static_cast<std::size_t>(limits.maxContentBytes / (1024 * 1024))) +
                 " MB";
    return out;
  }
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
  if (out.reason.empty()) out.doc = std::move(parsed.doc);
  return out;
}

}  // namespace model
