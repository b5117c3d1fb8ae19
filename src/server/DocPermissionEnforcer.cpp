/*
 * Finds out which server document is open, gets its details online or from the stored copy, and
 * derives rights, stamp and name from them. getDocumentPermissions() loads the stored copy first,
 * since it can supply the document id and the earlier stamp; both sources then meet in answered(),
 * which compares stamps, replaces the held information and reports. Each pugi node kept here is
 * only a handle into a tree, so it is held beside a shared pointer to its document.
 */
#include "server/DocPermissionEnforcer.h"

#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/constants/OrinWebConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Xml.h"
#include "platform/net/UrlEncoding.h"
#include "server/ServerPaths.h"
#include "server/SessionConstants.h"
#include "server/ValidateResponse.h"
#include "server/services/DocumentFiles.h"

namespace server {

using model::KVEventConstants;
using model::ManageConstants;
using model::ManageModel;

const model::SingletonKey& DocPermissionEnforcer::key() {
  static const model::SingletonKey k;
  return k;
}

DocPermissionEnforcer& DocPermissionEnforcer::instance() {
  static DocPermissionEnforcer enforcer(key());
  return enforcer;
}

DocPermissionEnforcer::DocPermissionEnforcer(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access. Use DocPermissionEnforcer._instance");
}

// A missing attribute reads as empty text and a null node has no attributes, so an answer without
// permissions takes all five rights away.
void DocPermissionEnforcer::applyPermissions(const pugi::xml_node& p) {
  auto granted = [&p](const char* name) { return std::string(p.attribute(name).value()) == "true"; };
  isRead_ = granted("read");
  isEdit_ = granted("edit");
  isClone_ = granted("clone");
  isPublic_ = granted("public");
  isOwner_ = granted("owner");
}

void DocPermissionEnforcer::clear() {
  setXmlDocInfo(pugi::xml_node());
  isRead_ = isEdit_ = isClone_ = isPublic_ = isOwner_ = false;
}

void DocPermissionEnforcer::setXmlDocInfo(const pugi::xml_node& info) {
  if (!info) {
    docInfoOwner_.reset();
    xmlDocInfo_ = pugi::xml_node();
    return;
  }
  auto doc = std::make_shared<pugi::xml_document>();
  // Copied before the old owner is released, because the node passed in may belong to the tree
  // held now.
  xmlDocInfo_ = doc->append_copy(info);
  docInfoOwner_ = doc;
}

// Missing steps on the path give null nodes and in the end an empty stamp, so callers test for
// empty text rather than for nodes.
std::string DocPermissionEnforcer::stampOf(const pugi::xml_node& info) {
  return info.child("docinfo").first_child().child("tsRef").text().get();
}

void DocPermissionEnforcer::report(const platform::Value& payload) {
  dispatchEvent(model::UIEvent(model::OrinWebConstants::EVENT_PERMISSION_LOADED, false, false, payload));
}

void DocPermissionEnforcer::getDocumentPermissions(const std::optional<std::string>& docId) {
  docId_ = docId.value_or(std::string());
  setXmlDocInfo(pugi::xml_node());
  previousOwner_.reset();
  previous_ = pugi::xml_node();

  const std::string stored = paths::workingFolder() + FILE_DOC_INFO;
  std::shared_ptr<pugi::xml_document> storedDoc = host::files().readXMLFile(stored);
  if (storedDoc && storedDoc->document_element()) {
    pugi::xml_node root = storedDoc->document_element();
    docInfoOwner_ = storedDoc;
    xmlDocInfo_ = root;
    previousOwner_ = storedDoc;
    previous_ = root;
    // An id in the stored copy overrides the caller's. With neither element present the caller's
    // id stays.
    if (pugi::xml_node document = root.child("document"))
      docId_ = document.attribute("id").value();
    else if (pugi::xml_node info = root.child("docinfo"); info)
      docId_ = root.child("docId").text().get();
  }

  if (docId_.empty()) {
    isRead_ = isEdit_ = isClone_ = isPublic_ = isOwner_ = true;
    platform::Record record;
    record["result"] = ManageConstants::STR_SUCCESS;
    record["docId"] = platform::Value();
    record["serverUpdate"] = false;
    report(platform::Value(std::move(record)));
    return;
  }

  if (ManageModel::instance().isNetStatus) {
    // Drops the listener of an earlier call still waiting, so that one answer is not handled
    // twice.
    removeEventListeners(KVEventConstants::EVENT_REQ_RESULT, this);
    addEventListener(
        KVEventConstants::EVENT_REQ_RESULT,
        [this](platform::Event& e) {
          removeEventListeners(KVEventConstants::EVENT_REQ_RESULT, this);
          answered(resultOf(e), true);
        },
        this);
    send(paths::endpoint(ManageConstants::STR_URL_GET_DOC_UNIFIEDDETAILS) + "?docId=" +
         platform::net::percentEncode(docId_) + "&v=" + paths::timeStamp());
    return;
  }

  // Offline: the stored answer stands in for the server's, checked the same way.
  if (!previous_) {
    answered(faultResult(ValidateResponse::STR_INTERNET_FAILURE, SessionConstants::STR_MSG_CHECK_CONNECTION), false);
    return;
  }
  answered(ValidateResponse::isResponseStatusOK(platform::xml::serialize(previous_)), false);
}

void DocPermissionEnforcer::answered(const RequestResultPtr& result, bool online) {
  RequestResultPtr r = result ? result : ValidateResponse::transportFailure();
  if (r->result != ManageConstants::STR_SUCCESS) {
    report(toValue(r));
    return;
  }
  const pugi::xml_node answer = r->xmlResult;
  std::string stamp;
  if (answer.child("document") && !std::string(answer.child("timestamp").text().get()).empty()) stamp = stampOf(answer);
  timestamp = stamp;

  bool serverUpdate;
  // A stored stamp "5" against an answer's "7" gives true; equal stamps or an empty stored stamp
  // give false. Without a stored document element, an online answer counts as an update and an
  // offline one does not.
  if (previous_ && previous_.child("document")) {
    const std::string own = stampOf(previous_);
    serverUpdate = !own.empty() && own != stamp;
  } else {
    serverUpdate = online;
  }

  // The owner moves together with the node: the node alone would point into a tree that is freed
  // with the result.
  docInfoOwner_ = r->document;
  xmlDocInfo_ = answer;
  ManageModel::instance().strDocName = answer.child("document").attribute("name").value();
  applyPermissions(answer.child("permissions"));
  // Only a fresh answer is stored; offline it came from this very file.
  if (online) host::files().writeXMLFile(paths::workingFolder() + FILE_DOC_INFO, answer);

  platform::Record record;
  record["result"] = ManageConstants::STR_SUCCESS;
  record["docId"] = docId_;
  record["serverUpdate"] = serverUpdate;
  report(platform::Value(std::move(record)));
}

}  // namespace server
