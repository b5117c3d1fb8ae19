/*
 * Saves pictures as PNG files in a folder and gives the application one shared, replaceable
 * gallery. Failures in addImage() are thrown as std::runtime_error.
 */
#include "platform/device/PictureGallery.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::device {

FolderPictureGallery::FolderPictureGallery(QString folder) : folder_(std::move(folder)) {
  if (folder_.isEmpty()) folder_ = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

bool FolderPictureGallery::supportsAddImage() const { return !folder_.isEmpty(); }

QString FolderPictureGallery::addImage(const QImage& image, const QString& name) {
  if (image.isNull()) throw std::runtime_error("There is no picture to add");
  if (!QDir().mkpath(folder_)) throw std::runtime_error("The picture folder could not be created");
  QString base = name;
  // Path separators become underscores, so "a/b" stays one file name inside the folder.
  base.replace('/', '_').replace('\\', '_');
  if (base.trimmed().isEmpty()) base = "Diagram";
  QDir dir(folder_);
  QString path = dir.filePath(base + ".png");
  // An existing "Diagram.png" leads to "Diagram (2).png", then "Diagram (3).png".
  for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QStringLiteral("%1 (%2).png").arg(base).arg(n));
  // QSaveFile puts the file in place only at commit(), so a failed write leaves no partial
  // picture.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || !image.save(&f, "PNG") || !f.commit())
    throw std::runtime_error("The picture could not be written");
  return path;
}

namespace {
std::shared_ptr<PictureGallery>& galleryHolder() {
  static std::shared_ptr<PictureGallery> gallery = std::make_shared<FolderPictureGallery>();
  return gallery;
}
}  // namespace

PictureGallery& pictureGallery() { return *galleryHolder(); }
// References obtained earlier from pictureGallery() do not keep the replaced gallery alive.
void setPictureGallery(std::shared_ptr<PictureGallery> gallery) { galleryHolder() = std::move(gallery); }

}  // namespace platform::device
