#pragma once

// One request to the application server, answered once. requestOnce() makes the request
// through the registered request factory, so it is the server client's own request with
// every bound it holds (the whole-request time limit, the answer caps, the redirect rule)
// and its reading of the answer (the session's expiry, the failure texts). It sends the
// request and hands the answer to `done` once.
//
// The returned handle owns the request: dropping it, or cancel(), drops the request, and an
// answer that comes later reaches no one. A handle may be dropped or replaced from inside
// `done` (a chain of requests sends its next one from there).

#include "model/services/RequestServices.h"

#include <functional>
#include <memory>
#include <string>

namespace services {

// The answer: for the "xml" kind the answer's record, for "binary" the record whose `bytes`
// hold the answer (or, without an answer, the failed record). Null only when no request
// factory is registered.
using AnswerHandler = std::function<void(const RequestResultPtr&)>;

class RequestHandle {
 public:
  RequestHandle() = default;
  RequestHandle(RequestHandle&&) noexcept = default;
  RequestHandle& operator=(RequestHandle&& other) noexcept;
  ~RequestHandle();

  // Sent and not yet answered.
  bool isBusy() const;
  // Drops the request; its answer is not handed on.
  void cancel();

 private:
  struct Pending;
  explicit RequestHandle(std::shared_ptr<Pending> pending) : pending_(std::move(pending)) {}
  friend RequestHandle requestOnce(const std::string&, const FormFields&, AnswerHandler, const std::string&);

  std::shared_ptr<Pending> pending_;
};

// POSTs to the URL with the fields URL-encoded in the body; `answerKind` "xml" or "binary".
// Without a registered factory nothing is sent: `done` hears null at once and the handle is
// empty.
[[nodiscard]] RequestHandle requestOnce(const std::string& url, const FormFields& fields, AnswerHandler done,
                                        const std::string& answerKind = "xml");

}  // namespace services
