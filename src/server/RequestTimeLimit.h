#pragma once

// How long a request to the application server may go without its answer. A server that
// takes the connection and never answers would otherwise leave the request, and the busy
// overlay shown for it, waiting for ever. The capabilities answer's wait for the server
// ("doc-upload-wait-time-seconds") sets the limit once it has come; until then, and when
// it gives none, a default holds.

class QNetworkReply;

namespace server {

inline constexpr int INT_DEFAULT_REQUEST_TIME_LIMIT_SECONDS = 60;

// The limit now, in milliseconds.
double requestTimeLimitMs();

// Aborts the reply when it has not finished within the limit; it then finishes as a
// request without answer (OperationCanceledError). The limit runs on the project's clock.
void limitRequestTime(QNetworkReply* reply);

}  // namespace server
