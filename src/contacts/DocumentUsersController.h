#pragma once

// The request for the users of a server document; reports the inherited "result".

#include "server/DataController.h"

#include <string>

namespace contacts {

class DocumentUsersController : public server::DataController {
 public:
  // appBaseURL + "getDocUsersX.do?docId=<id>&v=<ms>", no form fields.
  void getDocumentUsers(const std::string& docId);
};

}  // namespace contacts
