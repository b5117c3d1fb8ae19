/*
 * Builds the address of the document's user list and sends it through the inherited controller.
 */
#include "contacts/DocumentUsersController.h"

#include "model/ManageModel.h"
#include "model/constants/ManageConstants.h"
#include "model/util/StringUtils.h"
#include "platform/net/UrlEncoding.h"

namespace contacts {

// Encoding keeps characters such as "&" in the id from splitting the query.
void DocumentUsersController::getDocumentUsers(const std::string& docId) {
  send(model::ManageModel::instance().appBaseURL + model::ManageConstants::STR_URL_DOCUSERS + "?docId=" +
       platform::net::percentEncode(docId) + "&v=" + std::to_string(model::TimeStamp::getTimeStamp()));
}

}  // namespace contacts
