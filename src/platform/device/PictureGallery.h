#pragma once

// The device's picture gallery. On a desktop it is the user's Pictures folder; a picture is
// added as a PNG file under a name of its own, never replacing one already there.

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace platform::device {

class PictureGallery {
 public:
  virtual ~PictureGallery() = default;
  virtual bool supportsAddImage() const = 0;
  // Adds the picture; returns where it went. Throws std::runtime_error when it cannot.
  virtual QString addImage(const QImage& image, const QString& name) = 0;
};

class FolderPictureGallery : public PictureGallery {
 public:
  // The folder defaults to the user's Pictures folder.
  explicit FolderPictureGallery(QString folder = {});
  bool supportsAddImage() const override;
  QString addImage(const QImage& image, const QString& name) override;
  QString folder() const { return folder_; }

 private:
  QString folder_;
};

// The gallery the application uses; tests replace it.
PictureGallery& pictureGallery();
void setPictureGallery(std::shared_ptr<PictureGallery> gallery);

}  // namespace platform::device
