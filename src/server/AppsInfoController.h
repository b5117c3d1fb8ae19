#pragma once

// Asks the server once per run what it offers and writes the answer into the session
// model: upload limits and wait, captcha settings, the messaging channels, the document
// kinds and, when named, a replacement base URL and static-file URL. Reports
// "appsInfoComplete" with the RequestResult whether the request succeeded or not.

#include "model/util/Singleton.h"
#include "server/DataController.h"

#include <memory>
#include <string>

namespace server {

class AppsInfoController : public DataController {
 public:
  static AppsInfoController& instance();
  explicit AppsInfoController(const model::SingletonKey& key);

  void init();
  // The version of a resource file in the last successful answer; empty when none.
  std::string getVersionNo(const std::string& filePath) const;

  // Writes a successful answer's root into the session model.
  void applyAnswer(const pugi::xml_node& root);

 private:
  static const model::SingletonKey& key();
  void answered(const RequestResultPtr& result);

  std::shared_ptr<pugi::xml_document> versionsOwner_;
  pugi::xml_node versions_;
};

}  // namespace server
