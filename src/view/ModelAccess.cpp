/*
 * Passes the canvas's reads and writes on to the shared document model and keeps no state of its
 * own, so each call sees the model as it is at that moment.
 */
#include "view/ModelAccess.h"

#include "model/KVDiagramModel.h"
#include "model/util/GUID.h"

namespace view::model_access {

pugi::xml_node docContent() { return model::KVDiagramModel::instance().xmlDocContent(); }

bool isDocOpen() { return model::KVDiagramModel::instance().isDocOpen; }

void setDocumentRendered(bool rendered) { model::KVDiagramModel::instance().isDocumentRendered = rendered; }

void markDocumentChanged(bool changed) {
  auto& m = model::KVDiagramModel::instance();
  // The save status falls on every call, but the change mark is only raised here: passing false
  // leaves an earlier true standing.
  m.boolSaveStatus = false;
  if (changed) m.setHasDocChanges(true);
}

std::string defaultConnectorText() { return model::KVDiagramModel::instance().strDefaultConnector; }

pugi::xml_node components() { return model::KVDiagramModel::instance().xmlComponents(); }

pugi::xml_node svgComponent(const std::string& name) {
  auto list = model::KVDiagramModel::instance().getSVGComponentXML(name);
  return list.empty() ? pugi::xml_node() : list.front();
}

std::string newId() { return model::GUID::create(); }

std::string alertMessage(const std::string& key) {
  pugi::xml_node table = model::KVDiagramModel::xmlUserAlerts();
  pugi::xml_node entry = table ? table.child(key.c_str()) : pugi::xml_node();
  std::string message = entry ? entry.attribute("message").as_string() : "";
  // A non-empty `message` attribute wins over a `message` child; with neither, the caller gets the
  // key itself back.
  if (message.empty() && entry) message = entry.child_value("message");
  return message.empty() ? key : message;
}

}  // namespace view::model_access
