/*
 * Reads and writes the `kv` attributes on pugixml nodes and finds elements by id. Attributes are
 * matched by their literal qualified name, prefix included, with no namespace resolution. The
 * setters change the caller's tree, because a node passed by value is only a handle to it.
 */
#include "model/namespaces/KVNamespace.h"

#include "platform/Xml.h"

namespace model::kv {

void declare(pugi::xml_node element) {
  if (!element) return;
  static const std::string xmlns(XMLNS), uri(URI);
  pugi::xml_attribute a = element.attribute(xmlns.c_str());
  if (!a) a = element.append_attribute(xmlns.c_str());
  // Most elements carry it already (every one of a stored page).
  if (uri != a.value()) a.set_value(uri.c_str());
}

std::string id(const pugi::xml_node& element) {
  return element.attribute(std::string(ID).c_str()).value();
}

void setId(pugi::xml_node element, const std::string& value) {
  if (!element) return;
  const std::string name(ID);
  pugi::xml_attribute a = element.attribute(name.c_str());
  if (!a) a = element.append_attribute(name.c_str());
  a.set_value(value.c_str());
}

std::string_view localName(std::string_view qualifiedName) {
  size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

pugi::xml_node findById(const pugi::xml_node& root, const std::string& value) {
  // A missing attribute reads as the empty text, so an empty id would otherwise match the first
  // node without one.
  if (!root || value.empty()) return {};
  const std::string name(ID);
  pugi::xml_node found;
  platform::xml::forEachDescendant(root, [&](const pugi::xml_node& n) {
    if (value == n.attribute(name.c_str()).value()) found = n;
    // Answers false once a match is held, which ends the walk there; otherwise a later duplicate
    // id would replace the first match.
    return !found;
  });
  return found;
}

pugi::xml_node childById(const pugi::xml_node& parent, const std::string& value) {
  if (!parent || value.empty()) return {};
  const std::string name(ID);
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && value == c.attribute(name.c_str()).value()) return c;
  return {};
}

}  // namespace model::kv
