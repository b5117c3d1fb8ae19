/*
 * Classifies the text of an answer by parsing it and reading the attributes of its root, and
 * builds the record that callers branch on. isResponseStatusOK does the work and the upload
 * variant forwards to it. faultResult supplies the records that have no tree: for text that does
 * not parse, and for requests that got no answer. No state is kept between calls; transportFailure
 * also reads the network flag of ManageModel.
 */
#include "server/ValidateResponse.h"

#include "model/ManageModel.h"
#include "model/constants/ManageConstants.h"
#include "server/SessionConstants.h"

#include <pugixml.hpp>

namespace server {

// Leaves document and xmlResult unset, so a reader of a fault must not count on a tree. Faults
// found through the status attribute do carry one.
RequestResultPtr faultResult(const std::string& type, const std::string& message) {
  auto r = std::make_shared<RequestResult>();
  r->result = model::ManageConstants::STR_FAULT;
  r->type = type;
  r->message = message;
  return r;
}

namespace {

bool hasMarkup(std::string_view text) { return text.find('<') != std::string_view::npos; }

}  // namespace

RequestResultPtr ValidateResponse::isResponseStatusOK(std::string_view answer) {
  auto doc = std::make_shared<pugi::xml_document>();
  pugi::xml_node root;
  if (hasMarkup(answer)) {
    // White space between elements is dropped; pugixml keeps no global parser state, so
    // every later parse keeps its own setting.
    pugi::xml_parse_result parsed =
        doc->load_buffer(answer.data(), answer.size(), pugi::parse_default, pugi::encoding_utf8);
    root = doc->document_element();
    if (!parsed || !root)
      return faultResult(STR_SERVER_FAILURE, SessionConstants::STR_MSG_CHECK_SERVER_CONNECTION);
  } else {
    // Text without markup stands for an answer whose root has no attributes and children.
    root = doc->append_child("response");
  }

  auto r = std::make_shared<RequestResult>();
  // xmlResult is a handle into this tree, so the record shares ownership of the document to keep
  // the node valid.
  r->document = doc;
  r->xmlResult = root;
  // pugixml gives an empty string for a missing attribute, so a root without a status falls
  // through to success.
  const std::string status = root.attribute("status").value();
  const std::string code = root.attribute("code").value();
  if (status == SessionConstants::STR_RESPONSE_STATUS_FAILURE) {
    // Status "1" with code "UVK019" and msg "Expired" ends as a fault of type sessionTimeOut with
    // the message "Expired".
    r->result = model::ManageConstants::STR_FAULT;
    if (code == SessionConstants::STR_RESPONSE_CODE_DUPLICATE_LOGIN)
      r->type = STR_DUPLICATE_LOGIN;
    else if (code == SessionConstants::STR_RESPONSE_CODE_SESSION_TIMEOUT)
      r->type = STR_SESSION_TIME_OUT;
    else
      r->type = STR_SERVER_FAILURE;
    r->message = root.attribute("msg").value();
  } else if (status == SessionConstants::STR_RESPONSE_STATUS_CONSTRAINT_VIOLATION) {
    r->result = model::ManageConstants::STR_FAULT;
    r->type = STR_CONSTRAINT_VIOLATION;
    r->message = root.attribute("msg").value();
  } else {
    r->result = model::ManageConstants::STR_SUCCESS;
  }
  return r;
}

RequestResultPtr ValidateResponse::isFileResponseStatusOK(std::string_view answer) { return isResponseStatusOK(answer); }

RequestResultPtr ValidateResponse::transportFailure() {
  if (model::ManageModel::instance().isNetStatus)
    return faultResult(STR_SERVER_FAILURE, SessionConstants::STR_MSG_CHECK_SERVER_CONNECTION);
  return faultResult(STR_INTERNET_FAILURE, SessionConstants::STR_MSG_CHECK_CONNECTION);
}

}  // namespace server
