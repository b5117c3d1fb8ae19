#pragma once

// Per-widget display effects of the runtime: opacity, a colour transform and a list of
// bitmap filters (drop shadow, inner shadow, glow, inner glow). They apply to a widget
// together with its children, as one layer, through one QGraphicsEffect of our own. The
// blur is ours (box blur repeated by the filter's quality), since Qt offers none for
// inner shadows and glows.

#include <QGraphicsEffect>
#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace platform::ui {

struct Filter {
  enum class Kind { DropShadow, Glow };
  Kind kind = Kind::DropShadow;
  double distance = 4;
  double angle = 45;  // degrees; 90 points straight down
  std::uint32_t color = 0;
  double alpha = 1;
  double blurX = 4;
  double blurY = 4;
  double strength = 1;
  int quality = 1;
  bool inner = false;
  bool knockout = false;

  static Filter dropShadow(double distance = 4, double angle = 45, std::uint32_t color = 0, double alpha = 1,
                           double blurX = 4, double blurY = 4, double strength = 1, int quality = 1,
                           bool inner = false, bool knockout = false);
  static Filter glow(std::uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                     double strength = 2, int quality = 1, bool inner = false, bool knockout = false);
  bool operator==(const Filter&) const = default;
};

// Multipliers and offsets (0..255) per channel; the identity leaves colours as they are.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
  bool isIdentity() const;
  // Every pixel takes the colour and keeps its own opacity.
  static ColorTransform solid(std::uint32_t rgb);
  bool operator==(const ColorTransform&) const = default;
};

class DisplayEffect : public QGraphicsEffect {
  Q_OBJECT
 public:
  explicit DisplayEffect(QObject* parent = nullptr);

  void setAlpha(double alpha);
  double alpha() const { return alpha_; }
  void setFilters(std::vector<Filter> filters);
  const std::vector<Filter>& filters() const { return filters_; }
  void setColorTransform(const ColorTransform& ct);
  const ColorTransform& colorTransform() const { return colorTransform_; }
  bool isNeutral() const;

  QRectF boundingRectFor(const QRectF& sourceRect) const override;

 protected:
  void draw(QPainter* painter) override;

 private:
  double alpha_ = 1;
  std::vector<Filter> filters_;
  ColorTransform colorTransform_;
};

// Qt cannot nest graphics effects on widgets, so leaf widgets (pictures, labels, plain
// drawings) apply their own effects while painting. Such a widget implements this
// interface; the helpers below then hand it the values instead of installing an effect.
struct EffectState {
  double alpha = 1;
  std::vector<Filter> filters;
  ColorTransform colorTransform;
};

class SelfEffects {
 public:
  virtual ~SelfEffects() = default;
  // Which of the three the widget applies itself.
  virtual bool paintsAlphaItself() const { return true; }
  virtual bool paintsFiltersItself() const { return true; }
  virtual bool paintsColorItself() const { return true; }
  EffectState& effectState() { return effects_; }
  const EffectState& effectState() const { return effects_; }
  virtual void effectsChanged() = 0;
  // Runs `paint` into an image of the widget's size and draws it through the effects.
  void paintWithEffects(QPainter& painter, const QSize& size, const std::function<void(QPainter&)>& paint) const;
  bool hasSelfEffects() const;

 private:
  EffectState effects_;
};

// Helpers that install the effect on demand and drop it again when it has nothing to do.
void setAlpha(QWidget* w, double alpha);
double alpha(const QWidget* w);
void setFilters(QWidget* w, std::vector<Filter> filters);
std::vector<Filter> filters(const QWidget* w);
void setColorTransform(QWidget* w, const ColorTransform& ct);
ColorTransform colorTransform(const QWidget* w);

// The filter pipeline itself, on a premultiplied ARGB image (also used by painters that
// draw filtered pictures without a widget). The result is larger than the source by
// `margin` on each side when outer filters need room; `margin` tells by how much.
QImage applyFilters(const QImage& source, const std::vector<Filter>& filters, int* margin = nullptr);
// Box blur of the alpha channel, `quality` passes.
QImage blurAlpha(const QImage& alphaImage, double blurX, double blurY, int quality);
QImage applyColorTransform(const QImage& source, const ColorTransform& ct);
int filterMargin(const std::vector<Filter>& filters);

}  // namespace platform::ui
