#pragma once

// The one loader of pictures by address for the whole run: http(s) addresses travel on the
// application's network manager (so the server session's cookies go along), answers larger
// than the limit or that are no picture count as failures, and every picture that loaded is
// kept for the rest of the run under its address. Other addresses (local files) go to the
// loader that was in place before.

#include "components/CustomImageLoader.h"

#include <QByteArray>

#include <map>
#include <string>

namespace server {

class NetworkPictureLoader {
 public:
  static constexpr qint64 DEFAULT_MAX_BYTES = 2 * 1024 * 1024;
  // The cache starts over when it holds this many pictures.
  static constexpr size_t MAX_CACHED = 256;
  static NetworkPictureLoader& instance();

  // The function to install as CustomImageLoader's picture loader.
  components::PictureLoader loader();
  void setMaxBytes(qint64 n) { maxBytes_ = n; }
  qint64 maxBytes() const { return maxBytes_; }
  // Forgets every kept picture.
  void clearCache() { cache_.clear(); }
  bool isCached(const std::string& url) const { return cache_.count(url) != 0; }
  // Network requests started so far (cache hits start none).
  int requestCount() const { return requests_; }

 private:
  NetworkPictureLoader() = default;
  std::shared_ptr<void> load(const std::string& url, std::function<void(const QByteArray&)> done,
                             std::function<void()> failed);
  qint64 maxBytes_ = DEFAULT_MAX_BYTES;
  std::map<std::string, QByteArray> cache_;
  components::PictureLoader fallback_;
  int requests_ = 0;
};

}  // namespace server
