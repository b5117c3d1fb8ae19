/*
 * Shows one of three contents in a framed box: a picture fetched by address, encoded bytes in an
 * ImageControl, or a graphic widget. setUrl starts a load that comes back through loadFinished or
 * loadFailed; the other two are given directly. Drawing or setting one content removes the others,
 * and updateDisplayList places what is there and paints the frame. The counter in generation_
 * decides whether a late result still counts.
 */
#include "components/CustomImageLoader.h"

#include "components/framework/Controls.h"
#include "components/framework/Icons.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <QFile>
#include <QPainter>
#include <QUrl>

#include <cmath>
#include <numbers>

namespace components {

// ---- ImageControl -----------------------------------------------------------------------

ImageControl::ImageControl(QWidget* parent) : UIComponent(parent) {}

void ImageControl::setSource(const QByteArray& bytes) {
  image_ = QImage::fromData(bytes);
  update();
}

// The smaller of the two ratios makes the whole picture fit: 200 by 100 in a box of 74 by 74 gives
// 0.37, so it is drawn 74 by 37 at (0, 18.5). An empty rectangle means there is nothing to draw.
QRectF ImageControl::pictureRect() const {
  if (image_.isNull() || width() <= 0 || height() <= 0) return {};
  const double s = std::min(width() / static_cast<double>(image_.width()), height() / static_cast<double>(image_.height()));
  const double w = image_.width() * s, h = image_.height() * s;
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void ImageControl::paintEvent(QPaintEvent* e) {
  UIComponent::paintEvent(e);
  if (image_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(pictureRect(), image_);
}

// ---- loader -----------------------------------------------------------------------------

namespace {

struct FileLoad {
  bool cancelled = false;
};

PictureLoader& loaderSlot() {
  static PictureLoader loader = [](const std::string& url, std::function<void(const QByteArray&)> done,
                                   std::function<void()> failed) -> std::shared_ptr<void> {
    auto handle = std::make_shared<FileLoad>();
    // The queued call holds only a weak reference, so once the caller drops the handle the lock
    // fails and neither handler runs.
    std::weak_ptr<FileLoad> weak = handle;
    platform::Clock::instance().callLater([weak, url, done = std::move(done), failed = std::move(failed)] {
      auto h = weak.lock();
      if (!h || h->cancelled) return;
      QString path = platform::toQString(url);
      const QUrl u(path);
      // A scheme of one letter is a Windows drive, as in C:/a.png, and counts as a path; longer
      // ones such as http fail.
      if (u.isLocalFile()) path = u.toLocalFile();
      else if (!u.scheme().isEmpty() && u.scheme().size() > 1) {
        failed();
        return;
      }
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) {
        failed();
        return;
      }
      done(f.readAll());
    });
    return handle;
  };
  return loader;
}

}  // namespace

void CustomImageLoader::setPictureLoader(PictureLoader loader) { loaderSlot() = std::move(loader); }
PictureLoader CustomImageLoader::pictureLoader() { return loaderSlot(); }

// ---- CustomImageLoader ------------------------------------------------------------------

CustomImageLoader::CustomImageLoader(QWidget* parent) : UIComponent(parent) {
  setFilters({platform::ui::Filter::dropShadow(2, 45, 0x000000, 1, 3, 3, 0.5, 1, false, false)});
}

CustomImageLoader::~CustomImageLoader() { loaderImage_.reset(); }

void CustomImageLoader::setUrl(const std::string& url) {
  // The same address again does nothing, even after a failed load.
  if (hasUrl_ && url == url_) return;
  hasUrl_ = true;
  url_ = url;
  // A new address abandons the earlier load.
  loaderImage_.reset();
  // Each load remembers the count at its start. The handlers check it through a weak pointer
  // before they use this object, so a result that comes after a newer address, or after the widget
  // is destroyed, is dropped.
  const int gen = ++*generation_;
  std::weak_ptr<int> alive = generation_;
  auto stillCurrent = [alive, gen] {
    auto g = alive.lock();
    return g && *g == gen;
  };
  PictureLoader loader = loaderSlot();
  if (!loader) return;
  loaderImage_ = loader(
      url,
      [this, stillCurrent](const QByteArray& bytes) {
        if (stillCurrent()) loadFinished(bytes);
      },
      [this, stillCurrent] {
        if (stillCurrent()) loadFailed();
      });
}

void CustomImageLoader::loadFinished(const QByteArray& bytes) {
  loaderImage_.reset();
  ++*generation_;
  QImage img = QImage::fromData(bytes);
  if (img.isNull()) {
    failure();
    return;
  }
  bmpdImage_ = img;
  // With no size yet this draws nothing; the picture stays in bmpdImage_ and is drawn at a later
  // layout.
  drawBitmapData();
}

void CustomImageLoader::loadFailed() {
  loaderImage_.reset();
  ++*generation_;
  failure();
}

void CustomImageLoader::failure() {
  if (useDefaultUserIcon_) setIcon(Icons::get(Icons::CONTACTS_USER_DEFAULT));
}

void CustomImageLoader::drawBitmapData() {
  const double w = width(), h = height();
  if (!(w > 0 && h > 0) || bmpdImage_.isNull()) return;
  removeIcon();
  removeByteImage();
  if (!shBmpImage_) {
    shBmpImage_ = new platform::ui::UIComponent;
    shBmpImage_->setName("shBmpImage");
    addChild(shBmpImage_);
  }
  shBmpImage_->setGeometry(0, 0, width(), height());
  platform::Graphics& g = shBmpImage_->graphics();
  g.clear();
  const double p = padding_;
  const double bw = bmpdImage_.width(), bh = bmpdImage_.height();
  platform::Matrix m;
  // Width and height scale separately, so the picture fills the inner box without keeping its
  // proportions: 100 by 50 in a box of 56 by 56 with padding 3 is drawn 50 by 50, scaled by 0.5
  // and 1.
  m.scale((w - 2 * p) / bw, (h - 2 * p) / bh);
  m.translate(p, p);
  g.beginBitmapFill(bmpdImage_, m, false, true);
  g.drawRect(p, p, w - 2 * p, h - 2 * p);
  g.endFill();
  shBmpImage_->update();
}

// bmpdImage_ has to be cleared too: updateDisplayList would otherwise draw the old picture again
// and throw out the content that replaced it.
void CustomImageLoader::removeBitmapData() {
  if (!shBmpImage_) {
    bmpdImage_ = QImage();
    return;
  }
  shBmpImage_->graphics().clear();
  removeChild(shBmpImage_);
  shBmpImage_ = nullptr;
  bmpdImage_ = QImage();
}

void CustomImageLoader::removeIcon() {
  if (icon_) removeChild(icon_);
  icon_ = nullptr;
}

void CustomImageLoader::removeByteImage() {
  if (baImage_) removeChild(baImage_);
  baImage_ = nullptr;
}

void CustomImageLoader::setBaSource(const QByteArray& bytes) {
  removeByteImage();
  auto* img = new ImageControl;
  img->setName("baImage");
  img->resize(std::max(0, width() - 6), std::max(0, height() - 6));
  removeIcon();
  removeBitmapData();
  img->setSource(bytes);
  baImage_ = img;
  addChild(img);
  invalidateDisplayList();
}

// A load still running is not stopped; its picture takes the icon's place when it arrives.
void CustomImageLoader::setIcon(QWidget* icon) {
  removeIcon();
  removeBitmapData();
  removeByteImage();
  icon_ = icon;
  if (icon) addChild(icon);
  invalidateDisplayList();
}

void CustomImageLoader::setIcon(const QImage& picture) {
  auto* d = new IconDisplay;
  d->setImage(picture);
  d->sizeToImage();
  setIcon(d);
}

void CustomImageLoader::setBorderFrame(bool on) {
  borderFrame_ = on;
  padding_ = on ? 3 : 0;
  invalidateDisplayList();
}

void CustomImageLoader::removeAllItems() {
  loaderImage_.reset();
  ++*generation_;
  removeBitmapData();
  removeIcon();
  UIComponent::removeAllItems();
}

void CustomImageLoader::updateDisplayList(double w, double h) {
  if (!bmpdImage_.isNull()) drawBitmapData();
  if (icon_) icon_->move(static_cast<int>((w - icon_->width()) / 2), static_cast<int>((h - icon_->height()) / 2));
  if (baImage_)
    baImage_->move(static_cast<int>((w - baImage_->width()) / 2), static_cast<int>((h - baImage_->height()) / 2));
  drawBG(w, h);
}

void CustomImageLoader::drawBG(double w, double h) {
  platform::Graphics& g = graphics();
  g.clear();
  g.noLine();
  platform::GradientStyle gs;
  gs.type = "linear";
  gs.colors = {0x595959, 0x959595, 0x555555, 0x2E2E2E, 0x484848, 0x2B2B2B};
  gs.alphas = {1, 1, 1, 1, 1, 1};
  gs.ratios = {0, 20, 127, 140, 230, 250};
  gs.matrix = platform::Matrix::gradientBox(w, h, std::numbers::pi / 2);
  g.beginGradientFill(gs);
  g.drawRect(0, 0, w, h);
  g.endFill();
  // The black inner box covers the gradient except for a rim as wide as the padding, which is the
  // visible frame; with padding 0 none of it shows.
  const double p = padding_;
  g.beginFill(0x000000, 1);
  g.drawRect(p, p, w - 2 * p, h - 2 * p);
  g.endFill();
  update();
}

}  // namespace components
