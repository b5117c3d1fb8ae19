#pragma once

// The document namespace `kv`: the prefix is always written "kv" and bound to
// one URI of the system's own. The same URI stands on the root of every "content.xml" (the
// new-document template declares it), on the roots of the built-in shapes, drawings and
// property libraries, on the configuration file's root and on every page element that the
// add operation inserts. Names are matched by qualified name through the helpers below.

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace model::kv {

// The namespace URI.
inline constexpr std::string_view URI = "http://www.vexa.com/diagrams/kv";
// The prefix and its declaration attribute.
inline constexpr std::string_view PREFIX = "kv";
inline constexpr std::string_view XMLNS = "xmlns:kv";
// Qualified attribute names.
inline constexpr std::string_view ID = "kv:id";
inline constexpr std::string_view NAME = "kv:name";

// Declares the namespace on the element under the prefix "kv" (sets xmlns:kv to URI).
void declare(pugi::xml_node element);

// The element's `kv:id` text, the empty text when it has none.
std::string id(const pugi::xml_node& element);
// Sets (adding when missing) the element's `kv:id`.
void setId(pugi::xml_node element, const std::string& value);

// The part of a qualified name after its prefix ("svg:rect" gives "rect", "rect" itself).
std::string_view localName(std::string_view qualifiedName);
inline std::string_view localName(const pugi::xml_node& node) {
  return localName(node.name());
}

// The first element below `root` (root excluded, document order) whose `kv:id` is `value`;
// a null node when there is none or the id is empty.
pugi::xml_node findById(const pugi::xml_node& root, const std::string& value);
// The first child element of `parent` whose `kv:id` is `value`.
pugi::xml_node childById(const pugi::xml_node& parent, const std::string& value);

}  // namespace model::kv
