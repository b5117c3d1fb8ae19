#include "platform/net/Network.h"

#include "platform/Text.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QSslConfiguration>
#include <QSslSocket>

namespace platform::net {

QNetworkAccessManager& manager() {
  // Made on first use (after the application object) and kept for the run.
  static QNetworkAccessManager* nam = [] {
    auto* m = new QNetworkAccessManager();
    m->setCookieJar(new QNetworkCookieJar(m));
    m->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    return m;
  }();
  return *nam;
}

QNetworkRequest makeRequest(const QUrl& url) {
  QNetworkRequest request(url);
  // A redirect to another scheme, host or port would take the session cookie and any
  // credential in the query along: it ends the request instead (ReplyCut::Redirect).
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  // Answers come as they are, never compressed: the answer bound (ReplyBounds.h) then counts
  // what the reply holds, where a few hundred kilobytes of compressed answer could unpack to
  // hundreds of megabytes past it. (With the header set here, the client unpacks nothing.)
  request.setRawHeader("Accept-Encoding", "identity");
  if (url.scheme() == QLatin1String("https") && QSslSocket::supportsSsl()) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(ssl);
  }
  return request;
}

QUrl toUrl(const std::string& url) { return QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::TolerantMode); }

bool isHttpUrl(const std::string& url) {
  QUrl u = toUrl(url);
  if (!u.isValid() || u.isRelative() || u.host().isEmpty()) return false;
  const QString scheme = u.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isAcceptableBaseUrl(const std::string& current, const std::string& candidate) {
  if (!isHttpUrl(candidate)) return false;
  if (!current.empty() && toUrl(current).scheme().toLower() == QLatin1String("https") &&
      toUrl(candidate).scheme().toLower() != QLatin1String("https"))
    return false;
  return true;
}

std::string redactedUrl(const std::string& url) {
  size_t cut = url.find_first_of("?;");
  return cut == std::string::npos ? url : url.substr(0, cut);
}

}  // namespace platform::net
