#pragma once

// The save chain of a server document: the change record, then the resource-copy record,
// then the parts (through UpdateDocumentFilesZip), then the write-back to the outside
// storage service, each only when given. Reports one "saveComplete" (no payload) or one
// "saveFailed" with the failed RequestResult of the step that failed; no later step runs.

#include "model/services/RequestOnce.h"
#include "platform/EventDispatcher.h"
#include "server/PartRecord.h"
#include "server/RequestResult.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

class UpdateDocumentFilesZip;

class UpdateDocumentXML : public platform::EventDispatcher {
 public:
  UpdateDocumentXML();
  ~UpdateDocumentXML() override;

  void saveAllChanges(const std::string& docId, const pugi::xml_node& changes = {},
                      std::optional<std::vector<PartRecord>> parts = std::nullopt,
                      const pugi::xml_node& resourceCopy = {}, bool serviceDoc = false);
  // Sends the write-back request on its own.
  void saveToServiceDoc();

 private:
  enum class Step { Changes, Copy, Parts, Service, Done };
  void run(Step step);
  void post(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields, Step next);
  void failed(const RequestResultPtr& result);

  std::string docId_;
  std::string changes_, copy_;
  bool hasChanges_ = false, hasCopy_ = false, serviceDoc_ = false;
  std::optional<std::vector<PartRecord>> parts_;
  services::RequestHandle request_;
  std::shared_ptr<UpdateDocumentFilesZip> zip_;
  std::shared_ptr<UpdateDocumentFilesZip> retiredZip_;
};

}  // namespace server
