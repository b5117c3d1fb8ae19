#pragma once

// The drawing command recorder. Skins and element views draw into a Graphics object with
// the runtime's vector commands; the recording can be read back (tests) and replayed onto
// a QPainter. Paths consist only of move, line and quadratic-curve commands plus the
// rectangle, rounded-rectangle, circle and ellipse primitives.
//
// Replay follows the runtime's rules: the segments drawn between beginFill and endFill
// (or the next beginFill, or the end) make one figure filled with the even-odd rule and
// closed implicitly; each segment is stroked with the line style current when it was
// drawn, above the fill of its figure; a line style without a thickness draws nothing.

#include "platform/Matrix.h"

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace platform {

struct LineStyle {
  double thickness = std::numeric_limits<double>::quiet_NaN();  // NaN: no line
  std::uint32_t color = 0;
  double alpha = 1;
  bool pixelHinting = false;
  std::string scaleMode = "normal";  // "normal", "none", "horizontal", "vertical"
  std::string caps = "round";        // "round", "none", "square"
  std::string joints = "round";      // "round", "bevel", "miter"
  double miterLimit = 3;
  bool operator==(const LineStyle&) const = default;
};

struct GradientStyle {
  std::string type = "linear";  // "linear" or "radial"
  std::vector<std::uint32_t> colors;
  std::vector<double> alphas;
  std::vector<double> ratios;  // 0..255
  Matrix matrix;
  std::string spread = "pad";  // "pad", "reflect", "repeat"
  std::string interpolation = "rgb";
  double focalPointRatio = 0;
  bool operator==(const GradientStyle&) const = default;
};

struct FillStyle {
  enum class Kind { Solid, Gradient, Bitmap };
  Kind kind = Kind::Solid;
  std::uint32_t color = 0;
  double alpha = 1;
  GradientStyle gradient;
  QImage bitmap;
  Matrix bitmapMatrix;
  bool repeat = true;
  bool smooth = false;
};

struct GraphicsCommand {
  enum class Op {
    Clear,
    LineStyle,
    BeginFill,
    EndFill,
    MoveTo,
    LineTo,
    CurveTo,
    DrawRect,
    DrawRoundRect,
    DrawRoundRectComplex,
    DrawCircle,
    DrawEllipse
  };
  Op op;
  std::vector<double> args;
  // The style a LineStyle or BeginFill command sets. Commands with equal line styles, solid
  // fills or gradients share one style object: a page holds thousands of drawings that use a
  // handful of styles.
  std::shared_ptr<const LineStyle> lineStyle;
  std::shared_ptr<const FillStyle> fillStyle;
  const LineStyle& line() const;
  const FillStyle& fill() const;

  // Compact text for assertions, e.g. "M 0 0", "L 10 0", "Q 5 5 10 10", "R 0 0 10 20",
  // "F #ff0000 1", "S 2 #000000 1", "E".
  std::string toString() const;
};

class Graphics {
 public:
  Graphics();

  void clear();
  void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1, bool pixelHinting = false,
                 const std::string& scaleMode = "normal", const std::string& caps = "round",
                 const std::string& joints = "round", double miterLimit = 3);
  void lineStyle(const LineStyle& style);
  void noLine();
  void beginFill(std::uint32_t color, double alpha = 1);
  void beginGradientFill(const GradientStyle& gradient);
  void beginBitmapFill(const QImage& bitmap, const Matrix& matrix = {}, bool repeat = true, bool smooth = false);
  void endFill();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double controlX, double controlY, double anchorX, double anchorY);
  void drawRect(double x, double y, double w, double h);
  // Corner ellipse of ellipseWidth by ellipseHeight (NaN: same as the width).
  void drawRoundRect(double x, double y, double w, double h, double ellipseWidth,
                     double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
  void drawRoundRectComplex(double x, double y, double w, double h, double topLeft, double topRight,
                            double bottomLeft, double bottomRight);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double w, double h);

  const std::vector<GraphicsCommand>& commands() const { return commands_; }
  std::vector<std::string> describe() const;
  bool empty() const { return commands_.empty(); }

  void paint(QPainter& painter) const;
  // True when a paint of the recording leaves every pixel as it was: nothing is drawn, or
  // every figure is filled and stroked with fully transparent solid colours (touch areas).
  bool paintsNothing() const;
  // Bounds of everything drawn, strokes included; empty when nothing is drawn.
  QRectF bounds() const;
  // Inside a filled figure, or on a stroke (at least one unit wide).
  bool hitTest(const QPointF& p) const;

 private:
  struct Layer {
    bool fill;
    QPainterPath path;
    QBrush brush;
    QPen pen;
    // The area a wide stroke covers, as the painter's own stroker outlines it on an unscaled
    // page, made at the first such paint.
    mutable QPainterPath outline;
    mutable bool outlined = false;
  };
  // Paints a stroke as the painter would, from its kept outline where that gives the same pixels.
  static void paintStroke(QPainter& painter, const Layer& l);
  void push(GraphicsCommand c);
  const std::vector<Layer>& layers() const;

  std::vector<GraphicsCommand> commands_;
  mutable std::shared_ptr<std::vector<Layer>> layers_;
};

QColor toQColor(std::uint32_t rgb, double alpha = 1);

}  // namespace platform
