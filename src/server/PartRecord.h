#pragma once

// One document part handed to the server save: its entry name in the archive ("/"
// separators) and its data, an XML element, a decoded picture or bytes.

#include <QByteArray>
#include <QImage>

#include <pugixml.hpp>

#include <string>
#include <variant>

namespace server {

struct PartRecord {
  std::string fileName;
  // Nothing, an XML element (stored as its UTF-8 text), a picture (stored as JPEG at
  // quality 50) or bytes.
  std::variant<std::monostate, pugi::xml_node, QImage, QByteArray> data;
  // The bytes are stored unchanged.
  bool isImageByteArray = false;
};

}  // namespace server
