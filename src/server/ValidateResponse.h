#pragma once

// Turns the text of a server answer into a RequestResult by the envelope on its root:
// `status` "1" is a failure whose `code` names the kind ("UVK020" duplicate login, "UVK019"
// session time-out, any other a server failure), "2" a constraint violation, and any other
// status, or none, success. Text that is not XML is a server failure.

#include "server/RequestResult.h"

#include <string>
#include <string_view>

namespace server {

class ValidateResponse {
 public:
  static inline const std::string STR_DUPLICATE_LOGIN = "duplicateLogin";
  static inline const std::string STR_SESSION_TIME_OUT = "sessionTimeOut";
  static inline const std::string STR_SERVER_FAILURE = "serverFailure";
  static inline const std::string STR_CONSTRAINT_VIOLATION = "constraintViolation";
  static inline const std::string STR_INTERNET_FAILURE = "internetConnectionFailure";

  // The record for the answer text of a request.
  static RequestResultPtr isResponseStatusOK(std::string_view answer);
  // The same for the answer text of a multipart upload.
  static RequestResultPtr isFileResponseStatusOK(std::string_view answer);
  // The record of a request that got no answer: a server failure while the server is
  // reachable, else a connection failure.
  static RequestResultPtr transportFailure();
};

}  // namespace server
