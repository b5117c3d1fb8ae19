#pragma once

// Bounds held on one reply of the HTTP client: the time the whole request may take, from
// its start to the answer's last byte, and the size its answer may have. The client's own
// transfer time-out counts only time in which no byte moves, so an answer dripped one byte
// at a time would never end by it; and a reply keeps all of its answer in memory until it
// is read. A reply past a bound is aborted and ends like any request without answer; its
// cut tells the caller why.
//
// Redirects are followed only within the request's own scheme, host and port (see
// makeRequest()), so that neither the session cookie nor a credential in a query travels to
// another server; a redirect that leaves it ends the reply with the cut Redirect.

#include <QtGlobal>

class QNetworkReply;

namespace platform::net {

struct ReplyBounds {
  // Milliseconds from now until the reply must have finished; 0 for no limit.
  int timeLimitMs = 0;
  // Bytes the answer may hold; 0 for no limit.
  qint64 maxAnswerBytes = 0;
};

enum class ReplyCut {
  None,       // the reply ended on its own (answered, or failed in transport)
  TimeLimit,  // the whole request took longer than its time limit
  TooLarge,   // the answer was announced or found larger than its bound
  Redirect,   // the server sent the request on to another scheme, host or port
};

// Holds a reply that was just started to the bounds.
void bound(QNetworkReply* reply, const ReplyBounds& bounds);

// Why the reply ended early; meaningful once it has finished.
ReplyCut cutOf(const QNetworkReply* reply);

}  // namespace platform::net
