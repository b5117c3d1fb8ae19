#pragma once

// One HTTP POST to the application server, reported by one bubbling "result" event. With
// the result type "xml" (the default) the payload is the RequestResult of the answer; with
// "string" or "binary" it is the record {strResult: the answer unchanged, result:
// "Success"}; a binary answer's record also carries `requestResult`, the RequestResult
// whose `bytes` hold the answer. A request that gets no answer reports the failed
// RequestResult whatever the result type, also one that has not ended within the request
// time limit (RequestLimits.h). An answer larger than its bound, or a redirect away from the
// server, is a server failure. Nothing is retried.
//
// The base of the controllers that use one request object for each of their requests in
// turn (capabilities, rights, the server document list).

#include "model/services/RequestServices.h"
#include "server/RequestResult.h"

#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class QNetworkReply;

namespace server {

class DataController : public services::Request {
 public:
  static inline const std::string STR_RESULT_XML = "xml";
  static inline const std::string STR_RESULT_STRING = "string";
  static inline const std::string STR_RESULT_BINARY = "binary";

  DataController();
  // Drops any request still under way; it reports nothing.
  ~DataController() override;

  // POSTs to the URL, with the form fields (when given) URL-encoded in the body. A result
  // type given here replaces the object's type for this and later sends; the empty text
  // keeps it.
  void send(const std::string& url, const services::FormFields& fields = {},
            const std::string& resultType = std::string()) override;

  const std::string& resultType() const { return resultType_; }
  bool isBusy() const;

 private:
  void finished(QNetworkReply* reply, const std::string& resultType);

  std::string resultType_ = STR_RESULT_XML;
  std::vector<QPointer<QNetworkReply>> replies_;
  QObject context_;
};

}  // namespace server
