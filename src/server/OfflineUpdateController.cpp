/*
 * Replays stored updates as a chain of saves, each save's report starting the next step.
 * nextDocument() picks a document folder and nextUpdate() sends one of its update folders; once
 * that is saved and deleted, nextUpdate() runs again until none is left. Then the emptied document
 * folder is deleted and the next document follows. The folders themselves are the queue: both
 * methods list them afresh, so progress rests on deleting a folder or entering it in passedOver_.
 */
#include "server/OfflineUpdateController.h"

#include "model/constants/OrinWebConstants.h"
#include "server/ServerPaths.h"
#include "server/UpdateDocumentXML.h"
#include "server/services/DocumentFiles.h"

namespace server {

using model::OrinWebConstants;

OfflineUpdateController::OfflineUpdateController() = default;

OfflineUpdateController::~OfflineUpdateController() {
  // The listeners capture this, so they must not outlive the controller.
  if (save_) save_->removeEventListeners(this);
}

void OfflineUpdateController::initOfflineUpdate(platform::Function continuation, platform::Array arguments) {
  continuation_ = std::move(continuation);
  arguments_ = std::move(arguments);
  passedOver_.clear();
  retired_.clear();
  nextDocument();
}

void OfflineUpdateController::finish() {
  // Moved out before the call, so a continuation that starts a new replay does not have its
  // settings cleared afterwards.
  platform::Function continuation = std::move(continuation_);
  platform::Array arguments = std::move(arguments_);
  continuation_ = nullptr;
  if (continuation) continuation(arguments);
}

void OfflineUpdateController::nextDocument() {
  host::DocumentFiles& files = host::files();
  const std::string store = paths::offlineStore();
  for (const std::string& name : files.listFolder(store)) {
    const std::string folder = store + name;
    if (passedOver_.count(folder) || !files.isFolder(folder)) continue;
    documentFolder_ = folder + "/";
    nextUpdate();
    return;
  }
  finish();
}

void OfflineUpdateController::nextUpdate() {
  host::DocumentFiles& files = host::files();
  std::string update;
  for (const std::string& name : files.listFolder(documentFolder_)) {
    if (files.isFolder(documentFolder_ + name)) {
      update = name;
      break;
    }
  }
  // passedOver_ holds paths without the closing slash, as nextDocument() builds them, so the slash
  // is cut off here.
  const std::string docFolder = documentFolder_.substr(0, documentFolder_.size() - 1);
  // Loose files do not count as updates; a document folder without subfolders is deleted together
  // with them.
  if (update.empty()) {
    if (!files.deleteRecursive(docFolder)) passedOver_.insert(docFolder);
    nextDocument();
    return;
  }
  updateFolder_ = documentFolder_ + update + "/";

  std::shared_ptr<pugi::xml_document> changes, copy;
  bool unreadable = false;
  if (files.exists(updateFolder_ + "changes.xml")) {
    changes = files.readXMLFile(updateFolder_ + "changes.xml");
    unreadable |= !changes;
  }
  if (files.exists(updateFolder_ + "resourcesCopy.xml")) {
    copy = files.readXMLFile(updateFolder_ + "resourcesCopy.xml");
    unreadable |= !copy;
  }
  if (unreadable) {
    passedOver_.insert(docFolder);
    nextDocument();
    return;
  }

  if (save_) {
    save_->removeEventListeners(this);
    retired_.push_back(std::move(save_));
  }
  save_ = std::make_shared<UpdateDocumentXML>();
  save_->addEventListener(
      OrinWebConstants::EVENT_SAVE_COMPLETE,
      [this, docFolder](platform::Event&) {
        save_->removeEventListeners(this);
        if (!host::files().deleteRecursive(updateFolder_.substr(0, updateFolder_.size() - 1))) {
          // Sent but still stored: sending it again would repeat the change.
          passedOver_.insert(docFolder);
          nextDocument();
          return;
        }
        nextUpdate();
      },
      this);
  save_->addEventListener(
      OrinWebConstants::EVENT_SAVE_FAILED,
      [this](platform::Event&) {
        save_->removeEventListeners(this);
        finish();
      },
      this);
  // For a docFolder ending in "OfflineData/42" this gives "42".
  const std::string docId = docFolder.substr(docFolder.rfind('/') + 1);
  // The listeners must be in place first: with neither record stored, the save reports before this
  // call returns, and the folder is deleted as if sent.
  save_->saveAllChanges(docId, changes ? changes->document_element() : pugi::xml_node(), std::nullopt,
                        copy ? copy->document_element() : pugi::xml_node(), false);
}

}  // namespace server
