#pragma once

// Registers the server client's services with the lower layers: the request factory that
// the session model sends its requests through and the rights record of the open
// document. The application calls it once at start-up.

#include "model/services/RequestServices.h"

namespace server {

class RequestFactory : public services::RequestFactory {
 public:
  std::shared_ptr<services::Request> createRequest() override;
  std::shared_ptr<services::XmlLoader> createXmlLoader() override;
};

void registerServices();

}  // namespace server
