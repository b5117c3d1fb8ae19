#pragma once

// Small helpers over pugixml: parsing with white space dropped or kept, serialisation
// without indentation, and attribute access with number text in the documents' one format.

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::xml {

struct ParseResult {
  std::unique_ptr<pugi::xml_document> doc;  // null on failure
  std::string error;                        // a message for the user on failure
  explicit operator bool() const { return doc != nullptr; }
  pugi::xml_node root() const { return doc ? doc->document_element() : pugi::xml_node(); }
};

// Parses XML text; `keepWhitespace` keeps white-space-only text between elements.
ParseResult parse(std::string_view text, bool keepWhitespace = false);

// The node as XML text, without indentation or declaration.
std::string serialize(const pugi::xml_node& node);
// The length of that text, counted without keeping it.
std::size_t serializedSize(const pugi::xml_node& node);

// The attribute's text, or `fallback` when it is absent.
std::string attr(const pugi::xml_node& node, const char* name, const std::string& fallback = {});
// Sets (adding when missing) an attribute.
void setAttr(pugi::xml_node node, const char* name, const std::string& value);
void setAttr(pugi::xml_node node, const char* name, double value);
// The attribute read as a number (NaN when absent or not a number).
double numberAttr(const pugi::xml_node& node, const char* name);

// Child elements, optionally only those with the given qualified name.
std::vector<pugi::xml_node> elements(const pugi::xml_node& node, const char* name = nullptr);

namespace detail {
// Calls `visit` with the element, and with its depth when it takes one; false ends the walk.
template <typename Visit>
bool visitElement(Visit& visit, const pugi::xml_node& element, std::size_t depth) {
  if constexpr (std::is_invocable_v<Visit&, const pugi::xml_node&, std::size_t>) {
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const pugi::xml_node&, std::size_t>, bool>)
      return visit(element, depth);
    else
      visit(element, depth);
  } else if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const pugi::xml_node&>, bool>) {
    return visit(element);
  } else {
    visit(element);
  }
  return true;
}
}  // namespace detail

// Visits every element below `root` (root itself excluded) in document order. The walk
// keeps no stack of its own and does not recurse, so no nesting of a hostile document can
// exhaust the call stack. `visit(element)` or `visit(element, depth)`, the depth 1 for a
// child of root; a visit that returns bool ends the walk by returning false.
template <typename Visit>
void forEachDescendant(const pugi::xml_node& root, Visit&& visit) {
  std::size_t depth = 1;
  for (pugi::xml_node n = root.first_child(); n;) {
    if (n.type() == pugi::node_element && !detail::visitElement(visit, n, depth)) return;
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (n == root) return;
    n = n.next_sibling();
  }
}

}  // namespace platform::xml
