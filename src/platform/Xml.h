#pragma once

// Small helpers over pugixml: parsing with white space dropped or kept, serialisation
// without indentation, and attribute access with number text in the documents' one format.

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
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

}  // namespace platform::xml
