#pragma once

// Sends the changes stored while the server was out of reach ("OfflineData/<docId>/
// <update>/changes.xml" and "resourcesCopy.xml"), document by document and update by
// update, through the save chain, then calls the continuation. The first failed update
// stops the replay; it and the later ones stay stored for the next replay.
//
// A stored record that cannot be read is never sent nor deleted: its document's replay
// stops there (the update and its successors stay, in order) and the replay goes on with
// the next document. A folder that cannot be deleted is passed over the same way, so the
// replay never sends one update twice nor runs in a circle.

#include "platform/EventDispatcher.h"
#include "platform/Value.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace server {

class UpdateDocumentXML;

class OfflineUpdateController : public platform::EventDispatcher {
 public:
  OfflineUpdateController();
  ~OfflineUpdateController() override;

  void initOfflineUpdate(platform::Function continuation, platform::Array arguments = {});

 private:
  void nextDocument();
  void nextUpdate();
  void finish();

  platform::Function continuation_;
  platform::Array arguments_;
  std::string documentFolder_;
  std::string updateFolder_;
  std::set<std::string> passedOver_;
  std::shared_ptr<UpdateDocumentXML> save_;
  // Saves whose report may still be on the call stack (an empty update reports at once);
  // kept until the next replay.
  std::vector<std::shared_ptr<UpdateDocumentXML>> retired_;
};

}  // namespace server
