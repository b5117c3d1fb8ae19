#pragma once

// A request factory for tests: every request is recorded with its URL and form fields and
// answers when the test says so, as the server client's request object does (exactly one
// bubbling "result" with a RequestResult).

#include <memory>
#include <string>
#include <vector>

#include "model/services/RequestServices.h"
#include "platform/Xml.h"

namespace testing_support {

class FakeRequest : public services::Request {
 public:
  std::string url;
  services::FormFields fields;
  std::string answerKind;
  bool sent = false;

  void send(const std::string& u, const services::FormFields& f, const std::string& kind) override {
    url = u;
    fields = f;
    answerKind = kind;
    sent = true;
  }

  // Answers with the XML text as the server's answer: status "1" fails, "2" is a
  // constraint violation, anything else succeeds.
  void answer(const std::string& xml) {
    auto result = std::make_shared<services::RequestResult>();
    platform::xml::ParseResult parsed = platform::xml::parse(xml);
    if (!parsed) {
      result->result = "Fault";
      result->type = "serverFailure";
      result->message = "Server failure. Please try after some time";
    } else {
      result->document = std::shared_ptr<pugi::xml_document>(std::move(parsed.doc));
      result->xmlResult = result->document->document_element();
      std::string status = result->xmlResult.attribute("status").value();
      result->result = (status == "1" || status == "2") ? "Fault" : "Success";
      if (status == "2") result->type = "constraintViolation";
      if (status == "1") result->type = "serverFailure";
      if (result->result == "Fault") result->message = result->xmlResult.attribute("msg").value();
    }
    deliver(result);
  }

  // The request failed without an answer.
  void fail() {
    auto result = std::make_shared<services::RequestResult>();
    result->result = "Fault";
    result->type = "internetConnectionFailure";
    result->message = "Please check your internet connection";
    deliver(result);
  }

  std::string field(const std::string& key) const {
    for (const auto& [k, v] : fields)
      if (k == key) return v;
    return {};
  }
  std::vector<std::string> fieldValues(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : fields)
      if (k == key) out.push_back(v);
    return out;
  }

 private:
  void deliver(const std::shared_ptr<services::RequestResult>& result) {
    dispatchEvent("result", platform::Value::object(services::RequestResultPtr(result)), true);
  }
};

class FakeXmlLoader : public services::XmlLoader {
 public:
  std::string url;
  void loadXML(const std::string& u) override { url = u; }
  void answer(const std::string& xml) {
    parsed_ = platform::xml::parse(xml);
    platform::Record r{{"result", platform::Value(parsed_ ? "Success" : "Fault")},
                       {"xmlData", parsed_ ? platform::Value(parsed_.root()) : platform::Value()},
                       {"type", platform::Value(type)}};
    dispatchEvent("xmlLoaded", platform::Value(r));
  }

 private:
  platform::xml::ParseResult parsed_;
};

class FakeRequestFactory : public services::RequestFactory {
 public:
  std::vector<std::shared_ptr<FakeRequest>> requests;
  std::vector<std::shared_ptr<FakeXmlLoader>> loaders;

  std::shared_ptr<services::Request> createRequest() override {
    requests.push_back(std::make_shared<FakeRequest>());
    return requests.back();
  }
  std::shared_ptr<services::XmlLoader> createXmlLoader() override {
    loaders.push_back(std::make_shared<FakeXmlLoader>());
    return loaders.back();
  }
};

// Registers a factory for the lifetime of the scope.
class ScopedRequests {
 public:
  ScopedRequests() { services::Requests::set(&factory); }
  ~ScopedRequests() { services::Requests::set(nullptr); }
  FakeRequestFactory factory;
};

}  // namespace testing_support
