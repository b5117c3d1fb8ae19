/*
 * Applies opacity, shadow and glow filters and colour changes to widgets. The free setters store a
 * value in the widget itself when it is a SelfEffects that paints that property, and otherwise in
 * a DisplayEffect attached on demand and removed once neutral. When pixels must change, both
 * routes take the content as a picture, run applyColorTransform() and then applyFilters() on it,
 * and draw the result with the opacity. Filters work on a plane of floats, one alpha value from 0
 * to 255 per pixel, which is shifted, blurred and coloured.
 */
#include "platform/ui/DisplayEffect.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

Filter Filter::dropShadow(double distance, double angle, std::uint32_t color, double alpha, double blurX,
                          double blurY, double strength, int quality, bool inner, bool knockout) {
  Filter f;
  f.kind = Kind::DropShadow;
  f.distance = distance;
  f.angle = angle;
  f.color = color;
  f.alpha = alpha;
  f.blurX = blurX;
  f.blurY = blurY;
  f.strength = strength;
  f.quality = quality;
  f.inner = inner;
  f.knockout = knockout;
  return f;
}

Filter Filter::glow(std::uint32_t color, double alpha, double blurX, double blurY, double strength, int quality,
                    bool inner, bool knockout) {
  // A glow is a shadow at distance 0, which spreads evenly to all sides. applyOne() does not look
  // at kind, so the zero distance is what centres it.
  Filter f = dropShadow(0, 0, color, alpha, blurX, blurY, strength, quality, inner, knockout);
  f.kind = Kind::Glow;
  return f;
}

bool ColorTransform::isIdentity() const {
  return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
         redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

ColorTransform ColorTransform::solid(std::uint32_t rgb) {
  ColorTransform ct;
  // With the colour multipliers at 0 the old colour drops out and the offsets alone remain:
  // 0x336699 gives 51, 102 and 153. The alpha fields keep their defaults.
  ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0;
  ct.redOffset = (rgb >> 16) & 0xFF;
  ct.greenOffset = (rgb >> 8) & 0xFF;
  ct.blueOffset = rgb & 0xFF;
  return ct;
}

namespace {

// One box pass along a line of n values with stride `step`, edges clamped.
void boxPass(std::vector<float>& data, int width, int height, int box, bool horizontal) {
  if (box <= 1) return;
  // The window covers exactly box values: a box of 5 reaches 2 to each side, a box of 4 reaches 2
  // back and 1 ahead.
  const int left = box / 2;
  const int right = box - 1 - left;
  const int lines = horizontal ? height : width;
  const int n = horizontal ? width : height;
  std::vector<float> line(static_cast<size_t>(n));
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> float& {
      return horizontal ? data[static_cast<size_t>(l) * width + i] : data[static_cast<size_t>(i) * width + l];
    };
    // Copied first, because the results overwrite values the window still has to read.
    for (int i = 0; i < n; ++i) line[static_cast<size_t>(i)] = at(i);
    auto clamped = [&](int i) { return line[static_cast<size_t>(std::clamp(i, 0, n - 1))]; };
    double sum = 0;
    for (int i = -left; i <= right; ++i) sum += clamped(i);
    for (int i = 0; i < n; ++i) {
      at(i) = static_cast<float>(sum / box);
      // Slides the window by adding the value that enters and taking off the one that leaves, so
      // the cost per pixel does not grow with the box.
      sum += clamped(i + right + 1) - clamped(i - left);
    }
  }
}

// Reads the rows as QRgb, so the image must be in a 32-bit ARGB format; the callers convert first.
std::vector<float> alphaOf(const QImage& img) {
  std::vector<float> a(static_cast<size_t>(img.width()) * img.height());
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) a[static_cast<size_t>(y) * img.width() + x] = static_cast<float>(qAlpha(row[x]));
  }
  return a;
}

// Repeated rounds of box passes come close to a Gaussian blur; one round runs even for quality 0.
// A blur below 1.5 rounds to a box of 1 or less and leaves that direction unchanged.
void blur(std::vector<float>& a, int w, int h, double blurX, double blurY, int quality) {
  int bx = static_cast<int>(std::lround(blurX));
  int by = static_cast<int>(std::lround(blurY));
  for (int q = 0; q < std::max(1, quality); ++q) {
    boxPass(a, w, h, bx, true);
    boxPass(a, w, h, by, false);
  }
}

// Shifted copy; `outside` fills what comes in from beyond the edge.
std::vector<float> shifted(const std::vector<float>& a, int w, int h, int dx, int dy, float outside) {
  std::vector<float> r(a.size(), outside);
  for (int y = 0; y < h; ++y) {
    int sy = y - dy;
    if (sy < 0 || sy >= h) continue;
    for (int x = 0; x < w; ++x) {
      int sx = x - dx;
      if (sx < 0 || sx >= w) continue;
      r[static_cast<size_t>(y) * w + x] = a[static_cast<size_t>(sy) * w + sx];
    }
  }
  return r;
}

QImage colouredMask(const std::vector<float>& a, int w, int h, std::uint32_t rgb, double alpha) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      double av = std::clamp(a[static_cast<size_t>(y) * w + x] * alpha, 0.0, 255.0);
      int ai = static_cast<int>(std::lround(av));
      // The format is premultiplied, so the colour is scaled by the pixel's alpha and cannot
      // exceed it: colour 0xFF8000 with mask 128 and alpha 0.5 gives an alpha of 64 and stores 64,
      // 32 and 0.
      row[x] = qRgba(r * ai / 255, g * ai / 255, b * ai / 255, ai);
    }
  }
  return img;
}

// The result has the size of src, so the room an outer shadow spreads into must already be there
// as a transparent border.
QImage applyOne(const QImage& src, const Filter& f) {
  const int w = src.width(), h = src.height();
  std::vector<float> a = alphaOf(src);
  const double rad = f.angle * std::numbers::pi / 180.0;
  // The angle is in degrees and y grows downwards: distance 4 at 45 degrees moves by 3 and 3
  // pixels, at 90 degrees straight down by 4.
  const int dx = static_cast<int>(std::lround(f.distance * std::cos(rad)));
  const int dy = static_cast<int>(std::lround(f.distance * std::sin(rad)));
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  if (!f.inner) {
    std::vector<float> s = shifted(a, w, h, dx, dy, 0.0f);
    blur(s, w, h, f.blurX, f.blurY, f.quality);
    for (float& v : s) v = std::min(255.0f, static_cast<float>(v * f.strength));
    if (f.knockout) {
      // Knockout scales the shadow by what the source leaves uncovered, so nothing remains under
      // an opaque pixel, and the source itself is not drawn.
      for (size_t i = 0; i < s.size(); ++i) s[i] = s[i] * (255.0f - a[i]) / 255.0f;
      p.drawImage(0, 0, colouredMask(s, w, h, f.color, f.alpha));
    } else {
      p.drawImage(0, 0, colouredMask(s, w, h, f.color, f.alpha));
      p.drawImage(0, 0, src);
    }
  } else {
    std::vector<float> inv(a.size());
    // An inner shadow is cast by the surroundings, so the inverted alpha is shifted and blurred.
    // 255 comes in from beyond the edge, because outside the picture nothing is covered.
    for (size_t i = 0; i < a.size(); ++i) inv[i] = 255.0f - a[i];
    std::vector<float> s = shifted(inv, w, h, dx, dy, 255.0f);
    blur(s, w, h, f.blurX, f.blurY, f.quality);
    // Capped at 255 before the multiplication by the source's alpha, which confines the shadow to
    // the shape.
    for (size_t i = 0; i < s.size(); ++i) s[i] = std::min(255.0f, static_cast<float>(s[i] * f.strength)) * a[i] / 255.0f;
    if (!f.knockout) p.drawImage(0, 0, src);
    p.drawImage(0, 0, colouredMask(s, w, h, f.color, f.alpha));
  }
  p.end();
  return out;
}

}  // namespace

// The margins add up because each filter works on the output of the one before. Distance 4 with
// blur 4 and quality 1 needs 4 + 3 = 7 pixels; inner filters stay within the shape and need none.
int filterMargin(const std::vector<Filter>& filters) {
  double m = 0;
  for (const Filter& f : filters) {
    if (f.inner) continue;
    double blurPad = std::ceil(std::max(f.blurX, f.blurY) / 2.0 + 1) * std::max(1, f.quality);
    m += std::ceil(std::abs(f.distance)) + blurPad;
  }
  return static_cast<int>(m);
}

QImage blurAlpha(const QImage& alphaImage, double blurX, double blurY, int quality) {
  QImage src = alphaImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::vector<float> a = alphaOf(src);
  blur(a, src.width(), src.height(), blurX, blurY, quality);
  // Black with the blurred alpha: the colours of the input are not kept.
  return colouredMask(a, src.width(), src.height(), 0, 1);
}

QImage applyFilters(const QImage& source, const std::vector<Filter>& filters, int* margin) {
  QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (margin) *margin = 0;
  for (const Filter& f : filters) {
    // Such a filter is skipped whole, so its knockout does not hide the source either.
    if (f.alpha <= 0 || f.strength <= 0) continue;
    img = applyOne(img, f);
  }
  return img;
}

QImage applyColorTransform(const QImage& source, const ColorTransform& ct) {
  if (ct.isIdentity()) return source;
  // Converted to straight alpha, because the multipliers and offsets are meant for colours not yet
  // scaled by it.
  QImage img = source.convertToFormat(QImage::Format_ARGB32);
  auto ch = [](int v, double m, double o) { return std::clamp(static_cast<int>(std::lround(v * m + o)), 0, 255); };
  for (int y = 0; y < img.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      QRgb c = row[x];
      // A transparent pixel stays transparent unless the alpha offset lifts it, so its colour need
      // not be computed.
      if (qAlpha(c) == 0 && ct.alphaOffset <= 0) continue;
      row[x] = qRgba(ch(qRed(c), ct.redMultiplier, ct.redOffset), ch(qGreen(c), ct.greenMultiplier, ct.greenOffset),
                     ch(qBlue(c), ct.blueMultiplier, ct.blueOffset), ch(qAlpha(c), ct.alphaMultiplier, ct.alphaOffset));
    }
  }
  return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

DisplayEffect::DisplayEffect(QObject* parent) : QGraphicsEffect(parent) {}

void DisplayEffect::setAlpha(double alpha) {
  // Clamped before the comparison, so setting 1.5 on an opaque effect is no change and causes no
  // repaint.
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  update();
}

void DisplayEffect::setFilters(std::vector<Filter> filters) {
  if (filters == filters_) return;
  filters_ = std::move(filters);
  // boundingRectFor() depends on the filters, so Qt must ask for it again, or a larger shadow
  // would be cut at the old bounds. Alpha and colour leave the bounds alone.
  updateBoundingRect();
  update();
}

void DisplayEffect::setColorTransform(const ColorTransform& ct) {
  if (ct == colorTransform_) return;
  colorTransform_ = ct;
  update();
}

bool DisplayEffect::isNeutral() const { return alpha_ == 1 && filters_.empty() && colorTransform_.isIdentity(); }

QRectF DisplayEffect::boundingRectFor(const QRectF& sourceRect) const {
  int m = filterMargin(filters_);
  return sourceRect.adjusted(-m, -m, m, m);
}

void DisplayEffect::draw(QPainter* painter) {
  if (alpha_ <= 0) return;
  // Widgets paint with painters of their own, which do not inherit this painter's
  // opacity; so the source is always taken as a picture and drawn through the effects.
  QPoint offset;
  const QPixmap pm = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
  if (pm.isNull()) return;
  painter->save();
  // The pixmap and its offset are in device coordinates already, so the painter's transform must
  // not be applied again.
  painter->setWorldTransform(QTransform());
  painter->setOpacity(painter->opacity() * alpha_);
  if (filters_.empty() && colorTransform_.isIdentity()) {
    painter->drawPixmap(offset, pm);
  } else {
    // Colour comes first: the filters then see the changed alpha, while the shadow and glow
    // colours stay as given.
    QImage img = applyColorTransform(pm.toImage(), colorTransform_);
    img = applyFilters(img, filters_);
    painter->drawImage(offset, img);
  }
  painter->restore();
}

namespace {
// An effect of another class reads as none here, and ensureEffect() then replaces it.
DisplayEffect* effectOf(const QWidget* w) { return w ? qobject_cast<DisplayEffect*>(w->graphicsEffect()) : nullptr; }

DisplayEffect* ensureEffect(QWidget* w) {
  DisplayEffect* e = effectOf(w);
  if (!e) {
    e = new DisplayEffect;
    w->setGraphicsEffect(e);  // the widget takes ownership
  }
  return e;
}

void dropIfNeutral(QWidget* w) {
  DisplayEffect* e = effectOf(w);
  // Taking the effect off deletes it, so no pointer to it may be used afterwards.
  if (e && e->isNeutral()) w->setGraphicsEffect(nullptr);
}
}  // namespace

bool SelfEffects::hasSelfEffects() const {
  return (paintsAlphaItself() && effects_.alpha != 1) || (paintsFiltersItself() && !effects_.filters.empty()) ||
         (paintsColorItself() && !effects_.colorTransform.isIdentity());
}

void SelfEffects::paintWithEffects(QPainter& painter, const QSize& size, const std::function<void(QPainter&)>& paint) const {
  if (!hasSelfEffects()) {
    paint(painter);
    return;
  }
  const double a = paintsAlphaItself() ? effects_.alpha : 1.0;
  if (a <= 0) return;
  const bool imageNeeded = (paintsFiltersItself() && !effects_.filters.empty()) ||
                           (paintsColorItself() && !effects_.colorTransform.isIdentity());
  if (!imageNeeded) {
    painter.save();
    // Opacity alone needs no picture. It is multiplied into the painter's own, so a paint function
    // that sets an opacity itself overrides it.
    painter.setOpacity(painter.opacity() * a);
    paint(painter);
    painter.restore();
    return;
  }
  // At least 1 by 1, since a QImage without area is null and cannot be painted on.
  QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    // The inner scope ends this painter before the picture is processed below.
    QPainter p(&img);
    p.setRenderHints(painter.renderHints());
    paint(p);
  }
  if (paintsColorItself()) img = applyColorTransform(img, effects_.colorTransform);
  if (paintsFiltersItself()) img = applyFilters(img, effects_.filters);
  painter.save();
  painter.setOpacity(painter.opacity() * a);
  painter.drawImage(0, 0, img);
  painter.restore();
}

namespace {
// The cast is made at run time and gives null for a null widget, which the getters rely on.
SelfEffects* selfOf(const QWidget* w) { return dynamic_cast<SelfEffects*>(const_cast<QWidget*>(w)); }
}  // namespace

void setAlpha(QWidget* w, double a) {
  if (!w) return;
  // Decided for each property on its own: a widget may paint its alpha itself and leave its
  // filters to a DisplayEffect.
  if (SelfEffects* s = selfOf(w); s && s->paintsAlphaItself()) {
    a = std::clamp(a, 0.0, 1.0);
    if (s->effectState().alpha != a) {
      s->effectState().alpha = a;
      s->effectsChanged();
    }
    return;
  }
  // Full opacity is already in force without an effect, so none is made just to be dropped again.
  if (a == 1 && !effectOf(w)) return;
  ensureEffect(w)->setAlpha(a);
  dropIfNeutral(w);
}

double alpha(const QWidget* w) {
  if (SelfEffects* s = selfOf(w); s && s->paintsAlphaItself()) return s->effectState().alpha;
  DisplayEffect* e = effectOf(w);
  return e ? e->alpha() : 1.0;
}

void setFilters(QWidget* w, std::vector<Filter> f) {
  if (!w) return;
  if (SelfEffects* s = selfOf(w); s && s->paintsFiltersItself()) {
    if (s->effectState().filters != f) {
      s->effectState().filters = std::move(f);
      s->effectsChanged();
    }
    return;
  }
  if (f.empty() && !effectOf(w)) return;
  ensureEffect(w)->setFilters(std::move(f));
  // An empty list may leave the effect neutral; it stays while alpha or colour is still set.
  dropIfNeutral(w);
}

std::vector<Filter> filters(const QWidget* w) {
  // Must test the same condition as setFilters(), or it would read from the place not written to.
  if (SelfEffects* s = selfOf(w); s && s->paintsFiltersItself()) return s->effectState().filters;
  DisplayEffect* e = effectOf(w);
  return e ? e->filters() : std::vector<Filter>{};
}

void setColorTransform(QWidget* w, const ColorTransform& ct) {
  if (!w) return;
  if (SelfEffects* s = selfOf(w); s && s->paintsColorItself()) {
    // Compared first, so that setting the same transform again does not call effectsChanged().
    if (!(s->effectState().colorTransform == ct)) {
      s->effectState().colorTransform = ct;
      s->effectsChanged();
    }
    return;
  }
  if (ct.isIdentity() && !effectOf(w)) return;
  ensureEffect(w)->setColorTransform(ct);
  dropIfNeutral(w);
}

ColorTransform colorTransform(const QWidget* w) {
  if (SelfEffects* s = selfOf(w); s && s->paintsColorItself()) return s->effectState().colorTransform;
  DisplayEffect* e = effectOf(w);
  return e ? e->colorTransform() : ColorTransform{};
}

}  // namespace platform::ui
