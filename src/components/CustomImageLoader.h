#pragma once

// A framed picture: a picture loaded from an address, a picture given as encoded bytes,
// or a fixed graphic (also the default user picture). Only the latest address is heard.

#include "platform/ui/UIComponent.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace components {

// Loads the bytes at an address and calls exactly one of the two handlers later, on the
// UI thread. Dropping the returned handle abandons the load (no handler runs after that).
using PictureLoader = std::function<std::shared_ptr<void>(const std::string& url,
                                                          std::function<void(const QByteArray&)> done,
                                                          std::function<void()> failed)>;

// Shows encoded picture bytes scaled to fit its box with the proportions kept.
class ImageControl : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit ImageControl(QWidget* parent = nullptr);
  void setSource(const QByteArray& bytes);
  const QImage& image() const { return image_; }
  // Where the picture is drawn inside the box.
  QRectF pictureRect() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage image_;
};

class CustomImageLoader : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit CustomImageLoader(QWidget* parent = nullptr);
  ~CustomImageLoader() override;

  // The loader of pictures by address. The default reads local files (paths and file:
  // addresses); the network layer installs one that uses the application's connection.
  static void setPictureLoader(PictureLoader loader);
  static PictureLoader pictureLoader();

  void setUrl(const std::string& url);
  const std::string& url() const { return url_; }
  void setBaSource(const QByteArray& bytes);
  void setIcon(QWidget* icon);
  void setIcon(const QImage& picture);
  QWidget* icon() const { return icon_; }
  void setUseDefaultUserIcon(bool v) { useDefaultUserIcon_ = v; }
  bool useDefaultUserIcon() const { return useDefaultUserIcon_; }
  void setBorderFrame(bool on);
  bool borderFrame() const { return borderFrame_; }
  int padding() const { return padding_; }
  void removeAllItems() override;

  bool isLoading() const { return loaderImage_ != nullptr; }
  const QImage& bmpdImage() const { return bmpdImage_; }
  platform::ui::UIComponent* shBmpImage() const { return shBmpImage_; }
  ImageControl* baImage() const { return baImage_; }

 protected:
  void updateDisplayList(double w, double h) override;

 private:
  void loadFinished(const QByteArray& bytes);
  void loadFailed();
  void failure();
  void drawBitmapData();
  void removeBitmapData();
  void removeIcon();
  void removeByteImage();
  void drawBG(double w, double h);

  std::string url_;
  bool hasUrl_ = false;
  std::shared_ptr<void> loaderImage_;
  QImage bmpdImage_;
  QPointer<platform::ui::UIComponent> shBmpImage_;
  QPointer<ImageControl> baImage_;
  QPointer<QWidget> icon_;
  bool useDefaultUserIcon_ = false;
  bool borderFrame_ = true;
  int padding_ = 3;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace components
