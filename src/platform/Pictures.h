#pragma once

// Pictures that come from outside (a picked file, a server's answer) are checked before they
// are decoded: a few kilobytes of PNG can stand for a picture of 5,000 × 5,000 pixels, which
// takes 100 MB once decoded and seconds to decode. The size is read from the picture's
// header; a picture past the bounds, or whose size cannot be read, is refused undecoded.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace platform {

struct PictureLimits {
  // Pixels of one picture: 16 MB decoded, far above any profile picture.
  qint64 maxPixels = 2048ll * 2048;
  // Pixels along either side, for pictures drawn in a long strip.
  int maxSide = 8192;
};

// The size that the picture's header gives; invalid when the bytes are no picture that the
// platform can read.
QSize pictureSize(const QByteArray& bytes);

// Whether a picture of this size stays within the limits.
bool fitsPictureLimits(QSize size, const PictureLimits& limits = {});

// The decoded picture, or a null one when the bytes are no picture or one past the limits.
// The decoder may allocate no more than such a picture needs.
QImage decodePicture(const QByteArray& bytes, const PictureLimits& limits = {});

}  // namespace platform
