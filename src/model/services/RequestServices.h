#pragma once

// What the session model needs of the server client: one request object per request,
// the XML loader and the rights record of the open server document. The server client
// registers the factories; tests register doubles.

#include "model/services/ServiceSlot.h"
#include "platform/EventDispatcher.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services {

// The record that every server request yields (the payload of "result", carried as
// platform::Value::object(std::shared_ptr<const RequestResult>)).
struct RequestResult {
  std::string result;   // "Success" or "Fault"
  std::string type;     // failure kind: "sessionTimeOut", "duplicateLogin", "serverFailure", ...
  std::string message;  // text for the user on a failure
  pugi::xml_node xmlResult;                     // the answer's root element, null without an answer
  std::shared_ptr<pugi::xml_document> document;  // owns xmlResult
  std::string bytes;  // the answer unchanged, for the binary answer kind
};
using RequestResultPtr = std::shared_ptr<const RequestResult>;

using FormFields = std::vector<std::pair<std::string, std::string>>;

// One server request. Sends exactly one "result" event (bubbling) when it ends.
class Request : public platform::EventDispatcher {
 public:
  // POST to the URL with the fields URL-encoded in the body; `answerKind` "xml" or "binary".
  virtual void send(const std::string& url, const FormFields& fields = {}, const std::string& answerKind = "xml") = 0;
};

// Loads one XML file by URL and sends "xmlLoaded" with {result, xmlData, type}.
class XmlLoader : public platform::EventDispatcher {
 public:
  std::string type;
  bool isIgnoreWhiteSpace = true;
  virtual void loadXML(const std::string& url) = 0;
};

class RequestFactory {
 public:
  virtual ~RequestFactory() = default;
  virtual std::shared_ptr<Request> createRequest() = 0;
  virtual std::shared_ptr<XmlLoader> createXmlLoader() = 0;
};

using Requests = ServiceSlot<RequestFactory>;

// The rights record tree of the open server document (null when none is held).
class DocumentRights {
 public:
  virtual ~DocumentRights() = default;
  virtual pugi::xml_node xmlDocInfo() const = 0;
};

using Rights = ServiceSlot<DocumentRights>;

}  // namespace services
