#pragma once

// How long a request to the application server may go without its answer. A server that
// takes the connection and never answers would otherwise leave the request, and the busy
// overlay shown for it, waiting for ever. The capabilities answer's wait for the server
// ("doc-upload-wait-time-seconds") sets the limit once it has come; until then, and when
// it gives none, a default holds.
//
// The limit is the HTTP client's transfer time-out: it counts real time in which no byte
// moves, as the network itself runs in real time, and the reply then ends with an error
// like any request without answer.

class QNetworkRequest;

namespace server {

inline constexpr int INT_DEFAULT_REQUEST_TIME_LIMIT_SECONDS = 60;

// The limit now, in milliseconds.
int requestTimeLimitMs();

// Sets the limit on a request before it is sent.
void limitRequestTime(QNetworkRequest& request);

}  // namespace server
