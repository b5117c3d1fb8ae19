#pragma once

// The rights of the open document and its server revision stamp. A document without a
// server id is the user's own and gets every right; a server document's rights come from
// the server while it is reachable and from the copy of the last answer stored with the
// document ("docInfo.xml" in the working folder) while it is not.
//
// Reports "permissionLoaded" {result "Success", docId, serverUpdate} or the failed
// RequestResult.

#include "model/services/RequestServices.h"
#include "model/util/Singleton.h"
#include "server/DataController.h"

#include <memory>
#include <optional>
#include <string>

namespace server {

class DocPermissionEnforcer : public DataController, public services::DocumentRights {
 public:
  static inline const std::string FILE_DOC_INFO = "docInfo.xml";

  static DocPermissionEnforcer& instance();
  explicit DocPermissionEnforcer(const model::SingletonKey& key);

  // `docId` is the server id the caller knows, or none for a local document.
  void getDocumentPermissions(const std::optional<std::string>& docId);
  // Sets the five rights from a `permissions` element; each is granted only by "true".
  void applyPermissions(const pugi::xml_node& permissions);
  void clear();

  bool isRead() const { return isRead_; }
  bool isEdit() const { return isEdit_; }
  bool isClone() const { return isClone_; }
  bool isPublic() const { return isPublic_; }
  bool isOwner() const { return isOwner_; }

  pugi::xml_node xmlDocInfo() const override { return xmlDocInfo_; }
  // Null forgets the held information; any other node is copied.
  void setXmlDocInfo(const pugi::xml_node& info);

  std::string timestamp;

 private:
  static const model::SingletonKey& key();
  void answered(const RequestResultPtr& result, bool online);
  void report(const platform::Value& payload);
  static std::string stampOf(const pugi::xml_node& info);

  bool isRead_ = false, isEdit_ = false, isClone_ = false, isPublic_ = false, isOwner_ = false;
  std::shared_ptr<pugi::xml_document> docInfoOwner_;
  pugi::xml_node xmlDocInfo_;
  // The information held before the request: its stamp decides whether to download.
  std::shared_ptr<pugi::xml_document> previousOwner_;
  pugi::xml_node previous_;
  std::string docId_;
};

}  // namespace server
