#pragma once

// The one HTTP client of the run: a single QNetworkAccessManager with a single cookie jar,
// so that the server session set up by the login travels back as the cookies the server
// set. Requests made through makeRequest() verify the server's certificate over https and
// follow a redirect only within the request's own scheme, host and port.

#include <QNetworkRequest>
#include <QUrl>

#include <string>

class QNetworkAccessManager;

namespace platform::net {

QNetworkAccessManager& manager();

// A request for the URL with the transport settings every request of the application uses.
QNetworkRequest makeRequest(const QUrl& url);

// The URL text as a QUrl, taking its percent escapes as they stand (the callers encode
// every value themselves).
QUrl toUrl(const std::string& url);

// True for an absolute http or https URL with a host.
bool isHttpUrl(const std::string& url);
// Whether a base URL sent by the server may replace the current one: it must be an
// absolute http(s) URL, and a current https base is never replaced by plain http.
bool isAcceptableBaseUrl(const std::string& current, const std::string& candidate);

// The URL without its query and ";" path parameters, for diagnostics: queries and session
// segments may carry credentials or session ids and are never written out.
std::string redactedUrl(const std::string& url);

}  // namespace platform::net
