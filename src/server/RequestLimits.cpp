/*
 * Turns the session's upload wait into milliseconds and bounds a reply with it and the caller's
 * byte limit. The answer limits are one record shared by the whole process.
 */
#include "server/RequestLimits.h"

#include "model/ManageModel.h"
#include "platform/net/ReplyBounds.h"

namespace server {

int requestTimeLimitMs() {
  int seconds = model::ManageModel::instance().intUploadWaitTime;
  // Zero or less gives 60 seconds, hence 60000.
  if (seconds <= 0) seconds = INT_DEFAULT_REQUEST_TIME_LIMIT_SECONDS;
  return seconds * 1000;
}

namespace {
AnswerLimits& stored() {
  static AnswerLimits limits;
  return limits;
}
}  // namespace

AnswerLimits AnswerLimits::current() {
  return stored();
}
void AnswerLimits::setCurrent(const AnswerLimits& limits) {
  stored() = limits;
}

void limitRequest(QNetworkReply* reply, qint64 maxAnswerBytes) {
  platform::net::bound(reply, {requestTimeLimitMs(), maxAnswerBytes});
}

}  // namespace server
