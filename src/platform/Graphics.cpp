/*
 * Records drawing calls as a list of commands and turns that list, when first needed, into fill
 * and stroke layers in paint order. Drawing calls end in push(), which appends a command and drops
 * the cached layers; layers() replays the commands and keeps the result, which painting, bounds,
 * hit testing and the transparency check all read. Equal line styles, solid fills and gradients
 * are looked up in tables that last as long as the process, so commands can point to one shared
 * object. Const methods therefore still write: they may build the layers, and painting may add
 * stroke outlines to them.
 */
#include "platform/Graphics.h"

#include "platform/NumberText.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>

namespace platform {

// Bits above the low 24 are ignored and alpha is clamped to 0..1: 0x3366CC gives red 51, green
// 102, blue 204.
QColor toQColor(std::uint32_t rgb, double alpha) {
  QColor c((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  return c;
}

namespace {

// Pads to six digits, so 0xFF becomes "#0000ff".
std::string hexColor(std::uint32_t rgb) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
  return buf;
}

// Gradients are laid out on a fixed square from -819.2 to 819.2 around the origin; the style's
// matrix then maps that square into drawing coordinates.
QBrush makeBrush(const FillStyle& f) {
  switch (f.kind) {
    case FillStyle::Kind::Solid: return QBrush(toQColor(f.color, f.alpha));
    case FillStyle::Kind::Gradient: {
      const GradientStyle& g = f.gradient;
      QGradientStops stops;
      // The shortest of the three lists decides how many stops are made, so lists of unequal
      // length are never read past their end. Ratios run to 255: 51 becomes position 0.2.
      size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
      for (size_t i = 0; i < n; ++i)
        stops.push_back({std::clamp(g.ratios[i] / 255.0, 0.0, 1.0), toQColor(g.colors[i], g.alphas[i])});
      QGradient::Spread spread = g.spread == "reflect"  ? QGradient::ReflectSpread
                                 : g.spread == "repeat" ? QGradient::RepeatSpread
                                                        : QGradient::PadSpread;
      QBrush brush;
      if (g.type == "radial") {
        // The focal point moves along the x axis only, before the matrix applies: a ratio of 0.5
        // puts it at 409.6, halfway to the edge.
        QRadialGradient rg(QPointF(0, 0), 819.2, QPointF(std::clamp(g.focalPointRatio, -1.0, 1.0) * 819.2, 0));
        rg.setStops(stops);
        rg.setSpread(spread);
        brush = QBrush(rg);
      } else {
        QLinearGradient lg(QPointF(-819.2, 0), QPointF(819.2, 0));
        lg.setStops(stops);
        lg.setSpread(spread);
        brush = QBrush(lg);
      }
      // With a matrix that only scales by 0.1, a linear ramp runs from -81.92 to 81.92; any
      // rotation or offset of the gradient comes from here too.
      brush.setTransform(g.matrix.toQt());
      return brush;
    }
    case FillStyle::Kind::Bitmap: {
      QBrush brush(f.bitmap);
      brush.setTransform(f.bitmapMatrix.toQt());
      return brush;
    }
  }
  return {};
}

// Expects a style that passed hasLine(). Cap and joint names that are not recognised fall back to
// round.
QPen makePen(const LineStyle& s) {
  QPen pen(toQColor(s.color, s.alpha));
  pen.setWidthF(s.thickness);
  // A cosmetic pen keeps its width in device pixels however the painter is scaled. Thickness 0 is
  // such a hairline, one pixel wide, not an absent line.
  pen.setCosmetic(s.scaleMode == "none" || s.thickness == 0);
  if (s.thickness == 0) pen.setWidthF(1);
  pen.setCapStyle(s.caps == "none" ? Qt::FlatCap : s.caps == "square" ? Qt::SquareCap : Qt::RoundCap);
  pen.setJoinStyle(s.joints == "bevel" ? Qt::BevelJoin : s.joints == "miter" ? Qt::MiterJoin : Qt::RoundJoin);
  pen.setMiterLimit(s.miterLimit);
  return pen;
}

// NaN, infinite and negative thicknesses mean no line; 0 does count as one.
bool hasLine(const LineStyle& s) { return std::isfinite(s.thickness) && s.thickness >= 0; }

// Shared style objects, one per distinct value. The table is bounded: past its size a style
// gets an object of its own, which is only less compact.
constexpr size_t kMaxSharedStyles = 4096;

// Folds one value into the running hash. The shifted copies of h make the order of calls matter,
// so styles with the same values in different fields tend to hash apart.
template <typename T>
void mix(size_t& h, const T& v) {
  h ^= std::hash<T>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

// Covers the fields that operator== compares. A field left out would only cause more collisions,
// because equality is still checked after the lookup; hashing something that equality ignores
// would stop equal styles from being shared.
size_t hashOf(const LineStyle& s) {
  size_t h = 0;
  mix(h, s.thickness);
  mix(h, s.color);
  mix(h, s.alpha);
  mix(h, s.pixelHinting);
  mix(h, s.scaleMode);
  mix(h, s.caps);
  mix(h, s.joints);
  mix(h, s.miterLimit);
  return h;
}

size_t hashOf(const GradientStyle& g) {
  size_t h = 0;
  mix(h, g.type);
  for (auto c : g.colors) mix(h, c);
  for (auto a : g.alphas) mix(h, a);
  for (auto r : g.ratios) mix(h, r);
  for (double m : {g.matrix.a, g.matrix.b, g.matrix.c, g.matrix.d, g.matrix.tx, g.matrix.ty}) mix(h, m);
  mix(h, g.spread);
  mix(h, g.interpolation);
  mix(h, g.focalPointRatio);
  return h;
}

// Finds an equal value among those with the same hash, or makes a new object. The value is moved
// from only on a miss. Table entries are never removed, so a style in the table outlives the
// drawings that used it.
template <typename T, typename Same>
std::shared_ptr<const T> shared(std::unordered_multimap<size_t, std::shared_ptr<const T>>& table, size_t hash,
                                T&& value, Same same) {
  auto [from, to] = table.equal_range(hash);
  for (auto it = from; it != to; ++it)
    if (same(*it->second, value)) return it->second;
  auto made = std::make_shared<const T>(std::move(value));
  // A full table still serves the styles it holds; only new ones stay out of it.
  if (table.size() < kMaxSharedStyles) table.emplace(hash, made);
  return made;
}

// NaN thicknesses (no line) compare unequal as numbers but are one style.
bool sameLine(const LineStyle& a, const LineStyle& b) {
  bool aNone = std::isnan(a.thickness), bNone = std::isnan(b.thickness);
  if (aNone != bNone) return false;
  // NaN is not equal even to itself, so both thicknesses are set to 0 on copies before the default
  // comparison looks at the remaining fields.
  LineStyle x = a, y = b;
  if (aNone) x.thickness = y.thickness = 0;
  return x == y;
}

std::shared_ptr<const LineStyle> sharedLine(LineStyle s) {
  static std::unordered_multimap<size_t, std::shared_ptr<const LineStyle>> table;
  LineStyle key = s;
  // NaN has many bit patterns, which could hash differently, so the key uses 0 in its place. The
  // XOR with 1 below then separates a missing line from a hairline with the same other fields.
  // Passing std::move(s) only binds a reference, so reading s.thickness in that call is still
  // valid.
  if (std::isnan(key.thickness)) key.thickness = 0;
  return shared(table, hashOf(key) ^ (std::isnan(s.thickness) ? 1 : 0), std::move(s), sameLine);
}

// Must not be used for bitmap fills: it would compare their unused gradients and find them equal.
// sharedFill() returns before reaching it for those.
bool sameFill(const FillStyle& a, const FillStyle& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == FillStyle::Kind::Solid) return a.color == b.color && a.alpha == b.alpha;
  return a.gradient == b.gradient;
}

std::shared_ptr<const FillStyle> sharedFill(FillStyle f) {
  static std::unordered_multimap<size_t, std::shared_ptr<const FillStyle>> table;
  // Bitmaps are not compared; each keeps its own.
  if (f.kind == FillStyle::Kind::Bitmap) return std::make_shared<const FillStyle>(std::move(f));
  // Starting from the kind lets solid fills and gradients share one table.
  size_t h = static_cast<size_t>(f.kind);
  if (f.kind == FillStyle::Kind::Solid) {
    mix(h, f.color);
    mix(h, f.alpha);
  } else {
    mix(h, hashOf(f.gradient));
  }
  return shared(table, h, std::move(f), sameFill);
}

}  // namespace

// The fallback is static, so the returned reference stays valid; its NaN thickness means no line.
const LineStyle& GraphicsCommand::line() const {
  static const LineStyle none;
  return lineStyle ? *lineStyle : none;
}

// The fallback for a command without a fill style is opaque black.
const FillStyle& GraphicsCommand::fill() const {
  static const FillStyle none;
  return fillStyle ? *fillStyle : none;
}

// A gradient's text holds only its type and colours, and a bitmap's only "B", so fills that differ
// in alphas, ratios or matrix read the same here.
std::string GraphicsCommand::toString() const {
  auto nums = [&](const char* tag) {
    std::string s = tag;
    for (double a : args) s += " " + formatNumber(a);
    return s;
  };
  const LineStyle& line = this->line();
  const FillStyle& fill = this->fill();
  switch (op) {
    case Op::Clear: return "C";
    case Op::LineStyle:
      if (!hasLine(line)) return "S none";
      {
        // Built by appending: one long concatenation chain trips a false -Wrestrict in GCC 12.
        std::string s = "S ";
        s += formatNumber(line.thickness);
        s += ' ';
        s += hexColor(line.color);
        s += ' ';
        s += formatNumber(line.alpha);
        return s;
      }
    case Op::BeginFill:
      if (fill.kind == FillStyle::Kind::Solid) {
        std::string s = "F ";
        s += hexColor(fill.color);
        s += ' ';
        s += formatNumber(fill.alpha);
        return s;
      }
      if (fill.kind == FillStyle::Kind::Gradient) {
        std::string s = "G " + fill.gradient.type;
        for (size_t i = 0; i < fill.gradient.colors.size(); ++i) s += " " + hexColor(fill.gradient.colors[i]);
        return s;
      }
      return "B";
    case Op::EndFill: return "E";
    case Op::MoveTo: return nums("M");
    case Op::LineTo: return nums("L");
    case Op::CurveTo: return nums("Q");
    case Op::DrawRect: return nums("R");
    case Op::DrawRoundRect: return nums("RR");
    case Op::DrawRoundRectComplex: return nums("RC");
    case Op::DrawCircle: return nums("O");
    case Op::DrawEllipse: return nums("EL");
  }
  return {};
}

Graphics::Graphics() = default;

// Dropping the layers is what makes the new command show at the next paint. A copied Graphics
// shares the same layers; the reset lets go of them here only, and the copy keeps its own
// reference.
void Graphics::push(GraphicsCommand c) {
  commands_.push_back(std::move(c));
  layers_.reset();
}

// Empties the list instead of recording a Clear command, so the pen position, line style and open
// fill start afresh too.
void Graphics::clear() {
  commands_.clear();
  layers_.reset();
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha, bool pixelHinting,
                         const std::string& scaleMode, const std::string& caps, const std::string& joints,
                         double miterLimit) {
  lineStyle(LineStyle{thickness, color, alpha, pixelHinting, scaleMode, caps, joints, miterLimit});
}

void Graphics::lineStyle(const LineStyle& style) {
  push({GraphicsCommand::Op::LineStyle, {}, sharedLine(style), nullptr});
}

// Recorded as an ordinary line style whose thickness is NaN, which hasLine() rejects.
void Graphics::noLine() { lineStyle(LineStyle{}); }

void Graphics::beginFill(std::uint32_t color, double alpha) {
  FillStyle f;
  f.kind = FillStyle::Kind::Solid;
  // Masked before the lookup, so 0xFF112233 and 0x112233 share one style.
  f.color = color & 0xFFFFFF;
  f.alpha = alpha;
  push({GraphicsCommand::Op::BeginFill, {}, nullptr, sharedFill(std::move(f))});
}

void Graphics::beginGradientFill(const GradientStyle& gradient) {
  FillStyle f;
  f.kind = FillStyle::Kind::Gradient;
  f.gradient = gradient;
  push({GraphicsCommand::Op::BeginFill, {}, nullptr, sharedFill(std::move(f))});
}

void Graphics::beginBitmapFill(const QImage& bitmap, const Matrix& matrix, bool repeat, bool smooth) {
  FillStyle f;
  f.kind = FillStyle::Kind::Bitmap;
  f.bitmap = bitmap;
  f.bitmapMatrix = matrix;
  f.repeat = repeat;
  f.smooth = smooth;
  push({GraphicsCommand::Op::BeginFill, {}, nullptr, sharedFill(std::move(f))});
}

void Graphics::endFill() { push({GraphicsCommand::Op::EndFill, {}, nullptr, nullptr}); }
void Graphics::moveTo(double x, double y) { push({GraphicsCommand::Op::MoveTo, {x, y}, nullptr, nullptr}); }
void Graphics::lineTo(double x, double y) { push({GraphicsCommand::Op::LineTo, {x, y}, nullptr, nullptr}); }
void Graphics::curveTo(double cx, double cy, double ax, double ay) {
  push({GraphicsCommand::Op::CurveTo, {cx, cy, ax, ay}, nullptr, nullptr});
}
void Graphics::drawRect(double x, double y, double w, double h) {
  push({GraphicsCommand::Op::DrawRect, {x, y, w, h}, nullptr, nullptr});
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  // Settled while recording, so the command carries the real corner height and replay needs no
  // special case.
  if (std::isnan(eh)) eh = ew;
  push({GraphicsCommand::Op::DrawRoundRect, {x, y, w, h, ew, eh}, nullptr, nullptr});
}
void Graphics::drawRoundRectComplex(double x, double y, double w, double h, double tl, double tr, double bl,
                                    double br) {
  push({GraphicsCommand::Op::DrawRoundRectComplex, {x, y, w, h, tl, tr, bl, br}, nullptr, nullptr});
}
void Graphics::drawCircle(double x, double y, double r) { push({GraphicsCommand::Op::DrawCircle, {x, y, r}, nullptr, nullptr}); }
void Graphics::drawEllipse(double x, double y, double w, double h) {
  push({GraphicsCommand::Op::DrawEllipse, {x, y, w, h}, nullptr, nullptr});
}

std::vector<std::string> Graphics::describe() const {
  std::vector<std::string> out;
  out.reserve(commands_.size());
  for (auto& c : commands_) out.push_back(c.toString());
  return out;
}

namespace {

// Goes clockwise from the end of the top-left corner. Each corner is one quadratic curve with its
// control point on the rectangle's corner.
QPainterPath roundRectComplex(double x, double y, double w, double h, double tl, double tr, double bl, double br) {
  QPainterPath p;
  // Radii are limited to half the shorter side so that neighbouring corners cannot overlap: in a
  // 20 by 10 box a radius of 8 becomes 5.
  double m = std::min(w, h) / 2;
  tl = std::clamp(tl, 0.0, m);
  tr = std::clamp(tr, 0.0, m);
  bl = std::clamp(bl, 0.0, m);
  br = std::clamp(br, 0.0, m);
  p.moveTo(x + tl, y);
  p.lineTo(x + w - tr, y);
  p.quadTo(x + w, y, x + w, y + tr);
  p.lineTo(x + w, y + h - br);
  p.quadTo(x + w, y + h, x + w - br, y + h);
  p.lineTo(x + bl, y + h);
  p.quadTo(x, y + h, x, y + h - bl);
  p.lineTo(x, y + tl);
  p.quadTo(x, y, x + tl, y);
  p.closeSubpath();
  return p;
}

}  // namespace

// Walks the commands with a pen position, a current line style and possibly an open fill. Each
// segment goes both to the fill path, if one is open, and to the stroke path; the lambdas below
// decide when these become layers.
const std::vector<Graphics::Layer>& Graphics::layers() const {
  if (layers_) return *layers_;
  auto out = std::make_shared<std::vector<Layer>>();

  LineStyle line;  // no line until a line style is set
  bool filling = false;
  QBrush fillBrush;
  QPainterPath fillPath;
  std::vector<Layer> fillStrokes;  // strokes drawn while the fill is open go above it
  QPainterPath stroke;
  QPointF pos(0, 0);

  // Ends the stroke collected so far with the style in `line`, so it has to run before that style
  // changes. With no line set, the collected segments are discarded.
  auto flushStroke = [&] {
    if (!stroke.isEmpty() && hasLine(line)) {
      Layer l{false, stroke, {}, makePen(line)};
      if (filling) fillStrokes.push_back(std::move(l));
      else out->push_back(std::move(l));
    }
    // The new path starts at the pen position, so the next segment joins on. A path with only a
    // moveTo counts as empty, so flushing twice adds no second layer.
    stroke = QPainterPath();
    stroke.moveTo(pos);
  };
  auto closeFill = [&] {
    // Must come before `filling` is cleared: the last stroke would otherwise go out beneath its
    // own fill. A figure drawn with style A and then B becomes three layers: fill, A, B.
    flushStroke();
    if (filling) {
      fillPath.setFillRule(Qt::OddEvenFill);
      if (!fillPath.isEmpty()) out->push_back(Layer{true, fillPath, fillBrush, {}});
      for (auto& s : fillStrokes) out->push_back(std::move(s));
    }
    fillStrokes.clear();
    fillPath = QPainterPath();
    filling = false;
  };
  // Adds a primitive to the open fill and gives its outline a layer of its own, apart from the
  // lines before it. `end` is where the pen is left.
  auto addClosed = [&](const QPainterPath& shape, QPointF end) {
    if (filling) fillPath.addPath(shape);
    if (hasLine(line)) {
      flushStroke();
      stroke.addPath(shape);
    }
    pos = end;
    flushStroke();
    // Later segments of the same fill then start from the pen, not from wherever the added shape
    // ended.
    if (filling) fillPath.moveTo(pos);
  };
  stroke.moveTo(pos);

  for (const GraphicsCommand& c : commands_) {
    const auto& a = c.args;
    switch (c.op) {
      case GraphicsCommand::Op::Clear:
        out->clear();
        fillStrokes.clear();
        fillPath = QPainterPath();
        filling = false;
        line = LineStyle{};
        pos = QPointF(0, 0);
        stroke = QPainterPath();
        stroke.moveTo(pos);
        break;
      case GraphicsCommand::Op::LineStyle:
        // Segments drawn so far belong to the old style, so they are flushed before `line` is
        // replaced.
        flushStroke();
        line = c.line();
        break;
      case GraphicsCommand::Op::BeginFill:
        // A second beginFill ends the first figure as endFill would.
        closeFill();
        filling = true;
        fillBrush = makeBrush(c.fill());
        fillPath = QPainterPath();
        fillPath.moveTo(pos);
        break;
      case GraphicsCommand::Op::EndFill: closeFill(); break;
      case GraphicsCommand::Op::MoveTo:
        pos = QPointF(a[0], a[1]);
        if (filling) fillPath.moveTo(pos);
        // No flush here: separate runs of lines in one style stay subpaths of one layer.
        stroke.moveTo(pos);
        break;
      case GraphicsCommand::Op::LineTo:
        pos = QPointF(a[0], a[1]);
        if (filling) fillPath.lineTo(pos);
        stroke.lineTo(pos);
        break;
      case GraphicsCommand::Op::CurveTo:
        pos = QPointF(a[2], a[3]);
        if (filling) fillPath.quadTo(QPointF(a[0], a[1]), pos);
        stroke.quadTo(QPointF(a[0], a[1]), pos);
        break;
      case GraphicsCommand::Op::DrawRect: {
        QPainterPath p;
        p.addRect(a[0], a[1], a[2], a[3]);
        addClosed(p, QPointF(a[0], a[1]));
        break;
      }
      case GraphicsCommand::Op::DrawRoundRect: {
        QPainterPath p;
        // The command holds full corner sizes while Qt takes radii, hence the halving.
        p.addRoundedRect(a[0], a[1], a[2], a[3], a[4] / 2, a[5] / 2);
        // The pen is left on the right edge where the bottom corner begins: a 100 by 50 box at the
        // origin with 20 by 20 corners leaves it at (100, 40).
        addClosed(p, QPointF(a[0] + a[2], a[1] + a[3] - a[5] / 2));
        break;
      }
      case GraphicsCommand::Op::DrawRoundRectComplex:
        addClosed(roundRectComplex(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]), QPointF(a[0] + a[4], a[1]));
        break;
      case GraphicsCommand::Op::DrawCircle: {
        QPainterPath p;
        p.addEllipse(QPointF(a[0], a[1]), a[2], a[2]);
        addClosed(p, QPointF(a[0] + a[2], a[1]));
        break;
      }
      case GraphicsCommand::Op::DrawEllipse: {
        QPainterPath p;
        p.addEllipse(a[0], a[1], a[2], a[3]);
        // The rightmost point: an ellipse in a 40 by 20 box at the origin leaves the pen at (40,
        // 10).
        addClosed(p, QPointF(a[0] + a[2], a[1] + a[3] / 2));
        break;
      }
    }
  }
  // Emits a figure or stroke still open when the commands run out.
  closeFill();
  layers_ = out;
  return *layers_;
}

namespace {

// Whether the raster painter would draw this stroke by outlining it with its stroker and
// filling the outline (a solid, scaled pen wider than a pixel), and on an unscaled page
// outline it exactly as QPainterPathStroker does (which outlines at the curve tolerance of an
// unscaled page). A path of lines only is drawn line by line instead.
bool strokedByOutline(const QPainter& painter, const QPen& pen, const QPainterPath& path) {
  const QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  // Only a pure translation passes; under scaling or rotation the painter strokes the path itself.
  if (painter.deviceTransform().type() > QTransform::TxTranslate) return false;
  if (pen.isCosmetic() || !(pen.widthF() > 1) || pen.style() != Qt::SolidLine) return false;
  if (pen.brush().style() != Qt::SolidPattern) return false;
  const int n = path.elementCount();
  bool linesOnly = true;
  // True only for strictly alternating move and line elements. Move, line, move, line stays lines
  // only; move, line, line has a line at index 2, where a move is expected, so it takes the
  // outline route.
  for (int i = 0; i < n && linesOnly; ++i) linesOnly = path.elementAt(i).type == (i % 2 ? QPainterPath::LineToElement : QPainterPath::MoveToElement);
  return !linesOnly;
}

}  // namespace

void Graphics::paintStroke(QPainter& painter, const Layer& l) {
  // Outlining a wide stroke is most of its cost, and the outline of an unscaled stroke is the
  // same at every paint: it is kept, and filled as the painter fills the outline it makes.
  if (!strokedByOutline(painter, l.pen, l.path)) {
    painter.strokePath(l.path, l.pen);
    return;
  }
  // The layer is const but these two members are mutable. The outline lives as long as its layer,
  // so a changed recording gets new ones.
  if (!l.outlined) {
    l.outlined = true;
    l.outline = QPainterPathStroker(l.pen).createStroke(l.path);
  }
  painter.fillPath(l.outline, l.pen.brush());
}

void Graphics::paint(QPainter& painter) const {
  for (const Layer& l : layers()) {
    if (l.fill) {
      painter.fillPath(l.path, l.brush);
    } else {
      paintStroke(painter, l);
    }
  }
}

bool Graphics::paintsNothing() const {
  // Only solid brushes can count as clear. A gradient or bitmap is taken to paint something, even
  // if all its colours are transparent.
  auto clear = [](const QBrush& b) { return b.style() == Qt::NoBrush || (b.style() == Qt::SolidPattern && b.color().rgba64().alpha() == 0); };
  for (const Layer& l : layers()) {
    if (l.fill ? !clear(l.brush) : l.pen.style() != Qt::NoPen && !clear(l.pen.brush())) return false;
  }
  return true;
}

QRectF Graphics::bounds() const {
  QRectF r;
  for (const Layer& l : layers()) {
    QRectF b = l.path.boundingRect();
    if (!l.fill) {
      // A pen reaches half its width to each side: width 4 on a line from (0, 0) to (10, 0) gives
      // x from -2 to 12 and y from -2 to 2. A cosmetic width is in device pixels, unknown here, so
      // half a unit stands for it.
      double hw = l.pen.isCosmetic() ? 0.5 : l.pen.widthF() / 2;
      b.adjust(-hw, -hw, hw, hw);
    }
    // The first layer replaces the null rectangle, so the origin is not pulled into the bounds.
    r = r.isNull() ? b : r.united(b);
  }
  return r;
}

// Brushes and pen colours are not consulted, so fully transparent figures are still hit. Fills use
// the even-odd rule set in layers(), so a point in a hole misses that fill.
bool Graphics::hitTest(const QPointF& p) const {
  for (const Layer& l : layers()) {
    if (l.fill) {
      if (l.path.contains(p)) return true;
    } else {
      QPainterPathStroker stroker;
      // Widening thin strokes to one unit gives hairlines an area that a point can fall in.
      stroker.setWidth(std::max(1.0, l.pen.widthF()));
      if (stroker.createStroke(l.path).contains(p)) return true;
    }
  }
  return false;
}

}  // namespace platform
