#pragma once

// How much one request to the application server, or one picture load, may take: the time
// of the whole request and the size of its answer. A server that takes the connection and
// then answers never, or one byte at a time, would otherwise leave the request, and the busy
// overlay shown for it, waiting for ever; one that answers without end would fill memory.
//
// The capabilities answer's wait for the server ("doc-upload-wait-time-seconds") sets the
// time limit once it has come; until then, and when it gives none, a default holds. The
// limit counts real time from the start of the request to the answer's last byte, as the
// network itself runs in real time. A request past a bound ends with an error like any
// request without answer; platform::net::cutOf() on its reply tells which bound cut it.

#include <QtGlobal>

class QNetworkReply;

namespace server {

inline constexpr int INT_DEFAULT_REQUEST_TIME_LIMIT_SECONDS = 60;

// Answers of the envelope and text loads: as large as the largest content part a document
// may have.
inline constexpr qint64 DEFAULT_MAX_ANSWER_BYTES = 32ll * 1024 * 1024;
// Archives of document parts: the content part and the pictures beside it.
inline constexpr qint64 DEFAULT_MAX_ARCHIVE_ANSWER_BYTES = 64ll * 1024 * 1024;

// The time limit now, in milliseconds.
int requestTimeLimitMs();

struct AnswerLimits {
  qint64 maxAnswerBytes = DEFAULT_MAX_ANSWER_BYTES;
  qint64 maxArchiveBytes = DEFAULT_MAX_ARCHIVE_ANSWER_BYTES;

  static AnswerLimits current();
  // Tests lower the bounds to keep their answers small.
  static void setCurrent(const AnswerLimits& limits);
};

// Holds a request that was just started to the time limit and its answer to `maxAnswerBytes`.
void limitRequest(QNetworkReply* reply, qint64 maxAnswerBytes);

}  // namespace server
