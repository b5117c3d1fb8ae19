#include "platform/Pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace platform {

QSize pictureSize(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  return reader.canRead() ? reader.size() : QSize();
}

bool fitsPictureLimits(QSize size, const PictureLimits& limits) {
  if (!size.isValid() || size.isEmpty()) return false;
  if (size.width() > limits.maxSide || size.height() > limits.maxSide) return false;
  return static_cast<qint64>(size.width()) * size.height() <= limits.maxPixels;
}

namespace {

// The reader's allocation limit is one value for the whole process; it is lowered only
// while a picture from outside is decoded (on the UI thread) and put back afterwards.
class AllocationLimit {
 public:
  explicit AllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(megabytes);
  }
  ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

 private:
  int previous_;
};

}  // namespace

QImage decodePicture(const QByteArray& bytes, const PictureLimits& limits) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  if (!reader.canRead() || !fitsPictureLimits(reader.size(), limits)) return {};
  // Four bytes a pixel, and one megabyte over for the decoder's rounding.
  const qint64 megabytes = limits.maxPixels * 4 / (1024 * 1024) + 1;
  AllocationLimit allocation(static_cast<int>(std::min<qint64>(megabytes, 1 << 20)));
  QImage picture = reader.read();
  return picture;
}

}  // namespace platform
