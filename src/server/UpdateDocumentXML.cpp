/*
 * Runs a save as a row of steps held in one switch. run() enters at a step, starts the first one
 * from there on that has something to send, and returns; the answer calls run() again with the
 * following step. A step with nothing to send falls through, so with no input at all the
 * completion event is dispatched before saveAllChanges() returns. A failed answer ends in failed()
 * instead. The inputs wait in fields between the answers, so one object handles one save at a
 * time.
 */
#include "server/UpdateDocumentXML.h"

#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/constants/OrinWebConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Xml.h"
#include "platform/net/UrlEncoding.h"
#include "server/ServerPaths.h"
#include "server/UpdateDocumentFilesZip.h"
#include "server/ValidateResponse.h"

namespace server {

using model::KVEventConstants;
using model::OrinWebConstants;

UpdateDocumentXML::UpdateDocumentXML() = default;

UpdateDocumentXML::~UpdateDocumentXML() {
  // The listeners capture this and must not be called after it is gone.
  if (zip_) zip_->removeEventListeners(this);
}

void UpdateDocumentXML::saveAllChanges(const std::string& docId, const pugi::xml_node& changes,
                                       std::optional<std::vector<PartRecord>> parts, const pugi::xml_node& resourceCopy,
                                       bool serviceDoc) {
  docId_ = docId;
  hasChanges_ = static_cast<bool>(changes);
  // Kept as text, since the nodes belong to the caller's documents, which may be gone when a later
  // request is sent.
  changes_ = hasChanges_ ? platform::xml::serialize(changes) : std::string();
  hasCopy_ = static_cast<bool>(resourceCopy);
  copy_ = hasCopy_ ? platform::xml::serialize(resourceCopy) : std::string();
  parts_ = std::move(parts);
  serviceDoc_ = serviceDoc;
  run(Step::Changes);
}

void UpdateDocumentXML::saveToServiceDoc() {
  // docId_ is the id last given to saveAllChanges(). A good answer leads straight to Done, so the
  // completion event follows here too.
  post(paths::endpoint(OrinWebConstants::URL_UPDATE_SERVICEDOC) + "?docId=" + platform::net::percentEncode(docId_) +
           "&v=" + paths::timeStamp(),
       {}, Step::Done);
}

void UpdateDocumentXML::failed(const RequestResultPtr& result) {
  dispatchEvent(model::UIEvent(OrinWebConstants::EVENT_SAVE_FAILED, false, false,
                               toValue(result ? result : ValidateResponse::transportFailure())));
}

void UpdateDocumentXML::post(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                             Step next) {
  request_ = services::requestOnce(url, fields, [this, next](const RequestResultPtr& result) {
    if (!result || result->result != model::ManageConstants::STR_SUCCESS) {
      failed(result);
      return;
    }
    run(next);
  });
}

void UpdateDocumentXML::run(Step step) {
  switch (step) {
    case Step::Changes:
      if (hasChanges_) {
        post(paths::endpoint(OrinWebConstants::URL_UPDATE_DOC_XML_RESOURCES) + "?timeStamp=" + paths::timeStamp(),
             {{"docId", docId_}, {"resourceInfo", changes_}}, Step::Copy);
        return;
      }
      [[fallthrough]];
    case Step::Copy:
      if (hasCopy_) {
        post(paths::endpoint(OrinWebConstants::URL_COPY_COMMON_DOC_RESOURCES) + "?timeStamp=" + paths::timeStamp(),
             {{"docId", docId_}, {"xmlContent", copy_}}, Step::Parts);
        return;
      }
      [[fallthrough]];
    case Step::Parts:
      if (parts_) {
        if (zip_) zip_->removeEventListeners(this);
        // A listener may start the next save on this object while the old zip_ is still reporting;
        // held here, it survives that call.
        retiredZip_ = std::move(zip_);
        zip_ = std::make_shared<UpdateDocumentFilesZip>(docId_);
        zip_->addEventListener(
            OrinWebConstants::EVENT_SAVE_COMPLETE,
            [this](platform::Event&) {
              zip_->removeEventListeners(this);
              run(Step::Service);
            },
            this);
        zip_->addEventListener(
            OrinWebConstants::EVENT_SAVE_FAILED,
            [this](platform::Event& e) {
              zip_->removeEventListeners(this);
              failed(resultOf(e));
            },
            this);
        std::vector<PartRecord> parts = std::move(*parts_);
        // Parts that were given but are empty still count as given and are handed on.
        parts_.reset();
        zip_->initSave(std::move(parts));
        return;
      }
      [[fallthrough]];
    case Step::Service:
      if (serviceDoc_) {
        // Cleared before sending, so one saveAllChanges() leads to one write-back at most.
        serviceDoc_ = false;
        saveToServiceDoc();
        return;
      }
      [[fallthrough]];
    case Step::Done:
      dispatchEvent(model::UIEvent(OrinWebConstants::EVENT_SAVE_COMPLETE));
      return;
  }
}

}  // namespace server
