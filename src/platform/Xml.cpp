/*
 * Wraps pugixml for reading, writing and looking up XML. parse builds a document that its result
 * owns, while the nodes the other functions take and return are only handles into such a document,
 * usable while it lives. Numbers in attributes go through formatNumber and parseNumber, so both
 * directions use one text format.
 */
#include "platform/Xml.h"

#include "platform/NumberText.h"

#include <cmath>
#include <sstream>

namespace platform::xml {

ParseResult parse(std::string_view text, bool keepWhitespace) {
  ParseResult r;
  auto doc = std::make_unique<pugi::xml_document>();
  // The declaration is kept as a node of its own, so the root has to be found with
  // document_element(), not as the first child.
  unsigned options = pugi::parse_default | pugi::parse_declaration;
  if (keepWhitespace) options |= pugi::parse_ws_pcdata;
  pugi::xml_parse_result res = doc->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!res) {
    r.error = std::string("The XML text could not be read: ") + res.description() + " at offset " +
              std::to_string(res.offset);
    return r;
  }
  if (!doc->document_element()) {
    r.error = "The XML text has no root element";
    return r;
  }
  r.doc = std::move(doc);
  return r;
}

namespace {
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};
struct CountingWriter : pugi::xml_writer {
  size_t size = 0;
  void write(const void*, size_t n) override { size += n; }
};
// Shared by both writers, so the counted size equals the length of the serialized text.
constexpr unsigned kSerializeFormat = pugi::format_raw | pugi::format_no_declaration;
}  // namespace

std::string serialize(const pugi::xml_node& node) {
  StringWriter w;
  node.print(w, "", kSerializeFormat, pugi::encoding_utf8);
  return w.out;
}

size_t serializedSize(const pugi::xml_node& node) {
  CountingWriter w;
  node.print(w, "", kSerializeFormat, pugi::encoding_utf8);
  return w.size;
}

std::string attr(const pugi::xml_node& node, const char* name, const std::string& fallback) {
  pugi::xml_attribute a = node.attribute(name);
  // An attribute that is present but empty gives empty text, not the fallback.
  return a ? std::string(a.value()) : fallback;
}

void setAttr(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  a.set_value(value.c_str());
}

void setAttr(pugi::xml_node node, const char* name, double value) { setAttr(node, name, formatNumber(value)); }

double numberAttr(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nan("");
  // An empty attribute reads as 0, since parseNumber takes empty text as 0; an absent or malformed
  // one is NaN.
  return parseNumber(a.value());
}

std::vector<pugi::xml_node> elements(const pugi::xml_node& node, const char* name) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (name && std::string_view(c.name()) != name) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace platform::xml
