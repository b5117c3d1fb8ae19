#include "server/NetworkPictureLoader.h"

#include "platform/Clock.h"
#include "platform/net/Network.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace server {

NetworkPictureLoader& NetworkPictureLoader::instance() {
  static NetworkPictureLoader loader;
  return loader;
}

components::PictureLoader NetworkPictureLoader::loader() {
  if (!fallback_) {
    components::PictureLoader current = components::CustomImageLoader::pictureLoader();
    // Installing twice must not make the loader its own fallback.
    fallback_ = current;
  }
  return [this](const std::string& url, std::function<void(const QByteArray&)> done, std::function<void()> failed) {
    return load(url, std::move(done), std::move(failed));
  };
}

namespace {
// Ends the request when the caller drops its handle.
struct Pending {
  QPointer<QNetworkReply> reply;
  ~Pending() {
    if (reply && !reply->isFinished()) {
      reply->disconnect();
      reply->abort();
      reply->deleteLater();
    }
  }
};
}  // namespace

std::shared_ptr<void> NetworkPictureLoader::load(const std::string& url, std::function<void(const QByteArray&)> done,
                                                 std::function<void()> failed) {
  if (!platform::net::isHttpUrl(url)) {
    if (fallback_) return fallback_(url, std::move(done), std::move(failed));
    platform::Clock::instance().callLater([failed] { failed(); });
    return std::make_shared<int>(0);
  }
  auto handle = std::make_shared<Pending>();
  std::weak_ptr<Pending> alive = handle;
  if (auto it = cache_.find(url); it != cache_.end()) {
    QByteArray bytes = it->second;
    platform::Clock::instance().callLater([alive, done, bytes] {
      if (!alive.expired()) done(bytes);
    });
    return handle;
  }
  ++requests_;
  QNetworkRequest request = platform::net::makeRequest(platform::net::toUrl(url));
  QNetworkReply* reply = platform::net::manager().get(request);
  handle->reply = reply;
  const qint64 limit = maxBytes_;
  auto tooLarge = std::make_shared<bool>(false);
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit, tooLarge](qint64 received, qint64 total) {
    if (received > limit || total > limit) {
      *tooLarge = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, url, done, failed, alive, limit, tooLarge] {
    reply->deleteLater();
    if (auto h = alive.lock()) h->reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray bytes = *tooLarge ? QByteArray() : reply->readAll();
    if (alive.expired()) return;
    const bool ok = !*tooLarge && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 &&
                    !bytes.isEmpty() && bytes.size() <= limit && !QImage::fromData(bytes).isNull();
    if (!ok) {
      failed();
      return;
    }
    if (cache_.size() >= MAX_CACHED) cache_.clear();
    cache_[url] = bytes;
    done(bytes);
  });
  return handle;
}

}  // namespace server
