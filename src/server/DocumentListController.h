#pragma once

// Asks the server for a list of server documents with a context, a sort order and
// filters; the answer comes as the inherited "result" with the RequestResult. The sort
// order of each key flips on every call that asks for it, starting ascending.

#include "server/DataController.h"

#include <string>

namespace server {

class DocumentListController : public DataController {
 public:
  bool isDateDesc = false;
  bool isAuthorDesc = false;
  bool isNameDesc = false;

  void getDocumentList(const std::string& context = "sharedByMe", const std::string& docType = std::string(),
                       const std::string& sortKey = "createdate", const std::string& workspaceId = std::string(),
                       const std::string& favourite = std::string());
};

}  // namespace server
