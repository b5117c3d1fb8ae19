#pragma once

// What the canvas reads and writes of the document model: the open document's content root,
// its flags, the built-in component and drawing libraries and new object ids.

#include <pugixml.hpp>

#include <string>

namespace view::model_access {

pugi::xml_node docContent();
bool isDocOpen();
void setDocumentRendered(bool rendered);
// The undo history's marks when it stores an operation.
void markDocumentChanged(bool changed);
std::string defaultConnectorText();
// Root `vexaDiagramComponents` of the components library.
pugi::xml_node components();
// The first shape drawing of that name, or a null node.
pugi::xml_node svgComponent(const std::string& name);
std::string newId();
std::string alertMessage(const std::string& key);

}  // namespace view::model_access
