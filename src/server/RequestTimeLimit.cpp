#include "server/RequestTimeLimit.h"

#include "model/ManageModel.h"
#include "platform/Clock.h"

#include <QNetworkReply>
#include <QPointer>

#include <cmath>

namespace server {

double requestTimeLimitMs() {
  int seconds = model::ManageModel::instance().intUploadWaitTime;
  if (seconds <= 0) seconds = INT_DEFAULT_REQUEST_TIME_LIMIT_SECONDS;
  return std::floor(static_cast<double>(seconds) * 1000.0);
}

void limitRequestTime(QNetworkReply* reply) {
  if (!reply) return;
  QPointer<QNetworkReply> watched(reply);
  platform::Clock::TimerId id = platform::Clock::instance().setTimeout(requestTimeLimitMs(), [watched] {
    if (watched && !watched->isFinished()) watched->abort();
  });
  // An answer in time, or a reply dropped by its owner, ends the wait.
  QObject::connect(reply, &QNetworkReply::finished, reply, [id] { platform::Clock::instance().clear(id); });
  QObject::connect(reply, &QObject::destroyed, [id] { platform::Clock::instance().clear(id); });
}

}  // namespace server
