#include "platform/net/ReplyBounds.h"

#include <QNetworkReply>
#include <QTimer>
#include <QVariant>

namespace platform::net {

namespace {

constexpr const char* kCutProperty = "diagramsReplyCut";

void cut(QNetworkReply* reply, ReplyCut why) {
  if (reply->isFinished()) return;
  // Set before the abort: the abort reports the end at once, to handlers that read it.
  reply->setProperty(kCutProperty, static_cast<int>(why));
  reply->abort();
}

}  // namespace

void bound(QNetworkReply* reply, const ReplyBounds& bounds) {
  if (!reply) return;
  if (bounds.timeLimitMs > 0) {
    // A child of the reply: it goes with the reply, and fires only while the reply lives.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    // A coarse timer may fire a twentieth early: a limit is a limit.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, reply, [reply] { cut(reply, ReplyCut::TimeLimit); });
    QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    timer->start(bounds.timeLimitMs);
  }
  if (bounds.maxAnswerBytes > 0) {
    const qint64 limit = bounds.maxAnswerBytes;
    // An announced length over the bound is refused before any of the answer is taken.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit] {
      bool known = false;
      const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
      if (known && length > limit) cut(reply, ReplyCut::TooLarge);
    });
    // What the reply holds unread, counted as it arrives (after any decompression).
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, limit] {
      if (reply->bytesAvailable() > limit) cut(reply, ReplyCut::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, limit](qint64 received, qint64 total) {
                       if (received > limit || total > limit) cut(reply, ReplyCut::TooLarge);
                     });
  }
}

ReplyCut cutOf(const QNetworkReply* reply) {
  if (!reply) return ReplyCut::None;
  const QVariant marked = reply->property(kCutProperty);
  if (marked.isValid()) return static_cast<ReplyCut>(marked.toInt());
  // The redirect policy refuses a redirect to another origin with this error.
  if (reply->error() == QNetworkReply::InsecureRedirectError) return ReplyCut::Redirect;
  return ReplyCut::None;
}

}  // namespace platform::net
