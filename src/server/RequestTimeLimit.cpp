/*
 * Gives a request the session's upload wait as its transfer time-out: 30 seconds become 30000 ms,
 * zero or less becomes 60000.
 */
#include "server/RequestTimeLimit.h"

#include "model/ManageModel.h"

#include <QNetworkRequest>

namespace server {

int requestTimeLimitMs() {
  int seconds = model::ManageModel::instance().intUploadWaitTime;
  if (seconds <= 0) seconds = INT_DEFAULT_REQUEST_TIME_LIMIT_SECONDS;
  return seconds * 1000;
}

void limitRequestTime(QNetworkRequest& request) { request.setTransferTimeout(requestTimeLimitMs()); }

}  // namespace server
