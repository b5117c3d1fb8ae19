#pragma once

// The one loader of pictures by address for the whole run: http(s) addresses travel on the
// application's network manager (so the server session's cookies go along) within the
// request time limit (RequestLimits.h); answers larger than the byte limit, that are no
// picture, or whose header gives more pixels than the picture limits allow count as
// failures, so that no frame decodes them. Every picture that loaded is kept for the rest of
// the run under its address, within a bound on the pictures and bytes kept. Other addresses
// (local files) go to the loader that was in place before.

#include "components/CustomImageLoader.h"
#include "platform/Pictures.h"

#include <QByteArray>

#include <map>
#include <string>

namespace server {

class NetworkPictureLoader {
 public:
  static constexpr qint64 DEFAULT_MAX_BYTES = 2 * 1024 * 1024;
  // The cache starts over when it would hold more pictures or bytes than these.
  static constexpr size_t MAX_CACHED = 256;
  static constexpr qint64 MAX_CACHED_BYTES = 32ll * 1024 * 1024;
  static NetworkPictureLoader& instance();

  // The function to install as CustomImageLoader's picture loader.
  components::PictureLoader loader();
  void setMaxBytes(qint64 n) { maxBytes_ = n; }
  qint64 maxBytes() const { return maxBytes_; }
  void setPictureLimits(const platform::PictureLimits& limits) { pictureLimits_ = limits; }
  const platform::PictureLimits& pictureLimits() const { return pictureLimits_; }
  // Forgets every kept picture.
  void clearCache() {
    cache_.clear();
    cachedBytes_ = 0;
  }
  bool isCached(const std::string& url) const { return cache_.count(url) != 0; }
  // Network requests started so far (cache hits start none).
  int requestCount() const { return requests_; }

 private:
  NetworkPictureLoader() = default;
  std::shared_ptr<void> load(const std::string& url, std::function<void(const QByteArray&)> done,
                             std::function<void()> failed);
  void keep(const std::string& url, const QByteArray& bytes);

  qint64 maxBytes_ = DEFAULT_MAX_BYTES;
  platform::PictureLimits pictureLimits_;
  std::map<std::string, QByteArray> cache_;
  qint64 cachedBytes_ = 0;
  components::PictureLoader fallback_;
  int requests_ = 0;
};

}  // namespace server
