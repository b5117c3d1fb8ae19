/*
 * Fetches pictures over HTTP, checks them by size and header, and caches the ones that pass.
 * load() returns a handle that the caller must keep: dropping it ends the request or silences a
 * waiting cache hit. Callbacks for http addresses come later from the event loop, not from inside
 * load(), so the caller has the handle before an outcome arrives.
 */
#include "server/NetworkPictureLoader.h"

#include "platform/Clock.h"
#include "platform/net/Network.h"
#include "platform/net/ReplyBounds.h"
#include "server/RequestLimits.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace server {

NetworkPictureLoader& NetworkPictureLoader::instance() {
  static NetworkPictureLoader loader;
  return loader;
}

components::PictureLoader NetworkPictureLoader::loader() {
  // Taken on the first call, so that call has to come before this loader is installed, while the
  // earlier one is still in place.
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

void NetworkPictureLoader::keep(const std::string& url, const QByteArray& bytes) {
  // The whole cache goes rather than single pictures: with 31 MB held, a 2 MB picture empties it
  // and becomes the only entry.
  if (cache_.size() >= MAX_CACHED || cachedBytes_ + bytes.size() > MAX_CACHED_BYTES) {
    cache_.clear();
    cachedBytes_ = 0;
  }
  auto [it, added] = cache_.emplace(url, bytes);
  // Two loads of one address can be under way together; the second replaces the bytes, so the
  // first one's size is taken off before the new size is added.
  if (!added) {
    cachedBytes_ -= it->second.size();
    it->second = bytes;
  }
  cachedBytes_ += bytes.size();
}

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
    // A copy, since the cache may be emptied before the later call runs.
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
  // The same time limit as every request, and the picture bound for the answer.
  limitRequest(reply, maxBytes_);
  QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, url, done, failed, alive] {
    reply->deleteLater();
    if (auto h = alive.lock()) h->reply = nullptr;
    if (alive.expired()) return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool answered = platform::net::cutOf(reply) == platform::net::ReplyCut::None &&
                          reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    const QByteArray bytes = answered ? reply->readAll() : QByteArray();
    // Only the header is read here: the frame that shows the picture decodes it.
    if (bytes.isEmpty() || bytes.size() > maxBytes_ ||
        !platform::fitsPictureLimits(platform::pictureSize(bytes), pictureLimits_)) {
      failed();
      return;
    }
    // Kept before done runs, so a request for the same address made from inside it is a cache hit.
    keep(url, bytes);
    done(bytes);
  });
  return handle;
}

}  // namespace server
