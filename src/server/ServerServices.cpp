/*
 * Hands the lower layers one request factory and the shared rights record.
 */
#include "server/ServerServices.h"

#include "server/DataController.h"
#include "server/DocPermissionEnforcer.h"
#include "server/XMLLoader.h"

namespace server {

std::shared_ptr<services::Request> RequestFactory::createRequest() { return std::make_shared<DataController>(); }

std::shared_ptr<services::XmlLoader> RequestFactory::createXmlLoader() { return std::make_shared<XMLLoader>(); }

void registerServices() {
  // Static, because only its address is registered and it must outlive this call.
  static RequestFactory factory;
  services::Requests::set(&factory);
  services::Rights::set(&DocPermissionEnforcer::instance());
}

}  // namespace server
