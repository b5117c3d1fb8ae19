/*
 * Answers a rights request from the docInfo.xml in the working folder and holds the bridge in use.
 * An id found in that file replaces the caller's. With no id the document counts as local and gets
 * every right; otherwise the stored permissions decide. The callback runs before the call returns.
 */
#include "control/ServerBridge.h"

#include "control/OrinWebUtils.h"

#include <QDir>

namespace control {

void OfflineServerBridge::getDocumentPermissions(const std::string& docId, const QString& workingFolder,
                                                 std::function<void(const PermissionAnswer&)> done) {
  std::string id = docId;
  std::unique_ptr<pugi::xml_document> info;
  try {
    info = OrinWebUtils::readXMLFile(QDir(workingFolder).filePath("docInfo.xml"));
  } catch (const FileError&) {
    info.reset();
  }
  pugi::xml_node root = info ? info->document_element() : pugi::xml_node();
  if (root.child("document")) {
    id = root.child("document").attribute("id").value();
  } else if (root.child("docinfo")) {
    id = root.child("docId").text().get();
  }
  PermissionAnswer answer;
  if (id.empty()) {
    rights_ = {true, true, true, true, true};
    answer.success = true;
    done(answer);
    return;
  }
  // Here an id is known but docInfo.xml was absent or did not parse, so there are no stored rights
  // to answer with.
  if (!root) {
    answer.failureMessage = "Please check your internet connection";
    done(answer);
    return;
  }
  // Offline: the stored answer stands for the server's, so nothing is newer.
  pugi::xml_node p = root.child("permissions");
  // Only the exact text "true" grants a right; a missing attribute reads as "" and refuses it.
  auto granted = [&](const char* name) { return std::string(p.attribute(name).value()) == "true"; };
  rights_ = {granted("read"), granted("edit"), granted("clone"), granted("public"), granted("owner")};
  answer.success = true;
  answer.docId = id;
  done(answer);
}

namespace {
std::shared_ptr<ServerBridge>& holder() {
  static std::shared_ptr<ServerBridge> bridge = std::make_shared<OfflineServerBridge>();
  return bridge;
}
}  // namespace

ServerBridge& serverBridge() { return *holder(); }
// Drops the holder's share of the previous bridge, so a reference taken earlier from
// serverBridge() must not be kept across this call.
void setServerBridge(std::shared_ptr<ServerBridge> bridge) { holder() = std::move(bridge); }

}  // namespace control
