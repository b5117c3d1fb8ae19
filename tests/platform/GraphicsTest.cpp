/*
 * Records drawing commands in a Graphics object and checks them in two ways: as data, through
 * describe(), bounds(), hitTest() and the stored styles, and as pixels, by painting into an image
 * and sampling it. Sample points are chosen so that one pixel tells two outcomes apart, such as
 * stroke above fill or fill below. The last test instead compares whole images with what QPainter
 * draws for the same path, so there the two descriptions of each figure must match exactly.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <string>

#include "platform/Graphics.h"

using platform::Graphics;

namespace {

QImage render(const Graphics& g, int w = 100, int h = 100) {
  QImage image(w, h, QImage::Format_ARGB32);
  // A fresh QImage holds undefined pixels. Clearing it to transparent lets a test read alpha 0 as
  // "nothing was painted here".
  image.fill(Qt::transparent);
  QPainter painter(&image);
  g.paint(painter);
  painter.end();
  return image;
}

QRgb at(const QImage& image, int x, int y) {
  return image.pixel(x, y);
}

}  // namespace

TEST(Graphics, RecordsCommandsAsCompactText) {
  Graphics g;
  g.lineStyle(2, 0x000000);
  g.beginFill(0xFF0000, 0.5);
  g.moveTo(0, 0);
  g.lineTo(10, 0);
  g.curveTo(15, 5, 10, 10);
  g.endFill();
  g.noLine();
  g.drawRect(1, 2, 3, 4);
  // Values left out of the calls are recorded too: the 1 that ends the first line style is the
  // default alpha, and noLine() is kept as a command of its own, "S none".
  EXPECT_EQ(g.describe(), (std::vector<std::string>{"S 2 #000000 1", "F #ff0000 0.5", "M 0 0", "L 10 0",
                                                    "Q 15 5 10 10", "E", "S none", "R 1 2 3 4"}));
  g.clear();
  EXPECT_TRUE(g.empty());
}

TEST(Graphics, FigureIsFilledEvenOddAndClosedImplicitly) {
  Graphics g;
  g.beginFill(0x0000FF);
  // Two overlapping squares in one figure: the overlap stays empty.
  g.drawRect(10, 10, 50, 50);
  // The squares span 10 to 60 and 30 to 80. The sample at 15 lies in the first alone and 75 in the
  // second alone, while 45 lies in both, is enclosed twice, and so counts as outside under the
  // even-odd rule.
  g.drawRect(30, 30, 50, 50);
  g.endFill();
  // An open triangle is closed by the fill.
  g.beginFill(0x00FF00);
  g.moveTo(0, 90);
  g.lineTo(20, 90);
  // The missing side runs from (0, 99) back to (0, 90). At y = 92 the slanted side is near x = 15,
  // so the sample at x = 3 is well inside the closed triangle.
  g.lineTo(0, 99);
  g.endFill();
  QImage image = render(g);
  EXPECT_EQ(at(image, 15, 15), qRgb(0, 0, 255));
  EXPECT_EQ(qAlpha(at(image, 45, 45)), 0);  // the overlap
  EXPECT_EQ(at(image, 75, 75), qRgb(0, 0, 255));
  EXPECT_EQ(at(image, 3, 92), qRgb(0, 255, 0));
}

TEST(Graphics, StrokeLiesAboveTheFillAndNeedsAThickness) {
  Graphics g;
  // A line of width 4 is centred on the edge, so the left side at x = 20 covers 18 to 22. Pixel 20
  // also lies within the fill and is red only if the stroke is painted last.
  g.lineStyle(4, 0xFF0000);
  g.beginFill(0xFFFFFF);
  g.drawRect(20, 20, 60, 60);
  g.endFill();
  g.lineStyle(std::nan(""));  // no thickness: nothing is stroked
  g.moveTo(0, 95);
  g.lineTo(100, 95);
  QImage image = render(g);
  EXPECT_EQ(at(image, 20, 50), qRgb(255, 0, 0));
  EXPECT_EQ(at(image, 50, 50), qRgb(255, 255, 255));
  EXPECT_EQ(qAlpha(at(image, 50, 95)), 0);
}

TEST(Graphics, BoundsIncludeStrokesAndHitTestFollowsFills) {
  Graphics g;
  EXPECT_TRUE(g.bounds().isEmpty());
  g.lineStyle(4, 0);
  g.beginFill(0xCCCCCC, 0);  // an invisible fill still takes touches
  g.drawRect(10, 10, 30, 20);
  g.endFill();
  QRectF b = g.bounds();
  // Half of the width of 4 is added on each side: the rectangle from (10, 10) to (40, 30) grows to
  // (8, 8) and (42, 32).
  EXPECT_NEAR(b.left(), 8, 0.01);
  EXPECT_NEAR(b.top(), 8, 0.01);
  EXPECT_NEAR(b.right(), 42, 0.01);
  EXPECT_NEAR(b.bottom(), 32, 0.01);
  EXPECT_TRUE(g.hitTest(QPointF(25, 20)));
  // x = 41 is past the filled area, which ends at 40, but within the stroke, which reaches 42.
  EXPECT_TRUE(g.hitTest(QPointF(41, 20)));  // on the stroke
  EXPECT_FALSE(g.hitTest(QPointF(60, 60)));
}

TEST(Graphics, VerticalGradientShadesFromTopToBottom) {
  platform::GradientStyle gradient;
  gradient.colors = {0xFFFFFF, 0x000000};
  gradient.alphas = {1, 1};
  gradient.ratios = {0, 255};
  // The angle of a quarter turn makes the ramp run down the box instead of across it.
  gradient.matrix = platform::Matrix::gradientBox(100, 100, M_PI / 2, 0, 0);
  Graphics g;
  g.beginGradientFill(gradient);
  g.drawRect(0, 0, 100, 100);
  g.endFill();
  QImage image = render(g);
  // Row 3 is about 3.5 percent down the ramp, so red is near 246; row 96 gives about 9 and the
  // middle about 126. The limits leave room for rounding in the painter's colour table.
  EXPECT_GT(qRed(at(image, 50, 3)), 235);
  EXPECT_LT(qRed(at(image, 50, 96)), 20);
  EXPECT_NEAR(qRed(at(image, 50, 50)), 128, 12);
  EXPECT_EQ(qRed(at(image, 5, 50)), qRed(at(image, 95, 50)));  // no change across
}

namespace {

// The style object the first command of a one-command recording sets.
const platform::GraphicsCommand& only(const Graphics& g) { return g.commands().front(); }

// The angle enters the matrix alone, so two ramps with different angles are equal in colours,
// alphas and ratios. This lets the "gradient matrix" case show that the matrix takes part in the
// comparison.
platform::GradientStyle greyRamp(double angle) {
  platform::GradientStyle s;
  s.colors = {0xFFFFFF, 0xD1D1D1};
  s.alphas = {1, 1};
  s.ratios = {0, 255};
  s.matrix = platform::Matrix::gradientBox(120, 60, angle, 0, 0);
  return s;
}

}  // namespace

TEST(Graphics, EqualStylesShareOneObjectAndUnequalOnesNever) {
  using Record = std::function<void(Graphics&)>;
  struct Case {
    const char* what;
    Record first, second;
    bool shared;
  };
  const Case cases[] = {
      {"same line", [](Graphics& g) { g.lineStyle(2, 0x404040); }, [](Graphics& g) { g.lineStyle(2, 0x404040); }, true},
      {"no line twice", [](Graphics& g) { g.noLine(); }, [](Graphics& g) { g.noLine(); }, true},
      {"line width", [](Graphics& g) { g.lineStyle(2, 0x404040); }, [](Graphics& g) { g.lineStyle(3, 0x404040); }, false},
      {"line caps", [](Graphics& g) { g.lineStyle(2, 0, 1, false, "normal", "none"); },
       [](Graphics& g) { g.lineStyle(2, 0, 1, false, "normal", "square"); }, false},
      {"no line against zero width", [](Graphics& g) { g.noLine(); }, [](Graphics& g) { g.lineStyle(0); }, false},
      {"same solid fill", [](Graphics& g) { g.beginFill(0xFF0000, 0.5); }, [](Graphics& g) { g.beginFill(0xFF0000, 0.5); }, true},
      {"fill alpha", [](Graphics& g) { g.beginFill(0xFF0000, 0.5); }, [](Graphics& g) { g.beginFill(0xFF0000, 1); }, false},
      {"same gradient", [](Graphics& g) { g.beginGradientFill(greyRamp(M_PI / 2)); },
       [](Graphics& g) { g.beginGradientFill(greyRamp(M_PI / 2)); }, true},
      {"gradient matrix", [](Graphics& g) { g.beginGradientFill(greyRamp(M_PI / 2)); },
       [](Graphics& g) { g.beginGradientFill(greyRamp(0)); }, false},
  };
  for (const Case& c : cases) {
    // Two separate recordings are used, so the cases show sharing between Graphics objects and not
    // merely within one.
    Graphics a, b;
    c.first(a);
    c.second(b);
    const auto& x = only(a);
    const auto& y = only(b);
    // Each case pairs two line commands or two fill commands, so the kind of the first one decides
    // which style field to compare for both.
    bool same = x.op == platform::GraphicsCommand::Op::LineStyle ? x.lineStyle == y.lineStyle : x.fillStyle == y.fillStyle;
    EXPECT_EQ(same, c.shared) << c.what;
    // Shared or not, each recording reads back the style it was given.
    EXPECT_EQ(a.describe(), std::vector<std::string>{x.toString()}) << c.what;
  }
  // What a command reads back is the value it was given, also after the other one goes.
  auto kept = [] {
    // The recording is built inside a lambda and returned by value, so the styles are read after
    // the function that set them has ended.
    Graphics g;
    g.lineStyle(4, 0x123456, 0.25, false, "none", "square", "miter", 7);
    return g;
  }();
  EXPECT_EQ(only(kept).line().caps, "square");
  EXPECT_EQ(only(kept).line().miterLimit, 7);
  EXPECT_EQ(only(kept).line().scaleMode, "none");
}

TEST(Graphics, FiguresWithSharedStylesPaintAsTheirOwnWould) {
  auto draw = [](Graphics& g, std::uint32_t fill, double x) {
    g.lineStyle(2, 0x000000);
    g.beginFill(fill);
    g.drawRect(x, 10, 30, 30);
    g.endFill();
  };
  Graphics a, b;
  // The first figure of b has the same line and fill as a; its second has the same line with
  // another fill. A mix-up of shared styles would show as a wrong colour at x = 65 or 105.
  draw(a, 0xFF0000, 10);
  draw(b, 0xFF0000, 50);
  draw(b, 0x0000FF, 90);
  QImage img(140, 50, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  a.paint(p);
  b.paint(p);
  p.end();
  EXPECT_EQ(img.pixelColor(25, 25), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(65, 25), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(105, 25), QColor(Qt::blue));
  // The outline of width 2 around the left edge at x = 10 covers 9 to 11, so this pixel belongs to
  // the stroke.
  EXPECT_EQ(img.pixelColor(10, 25), QColor(Qt::black));
}

// A wide stroke on an unscaled page is filled from the outline the figure keeps: it must give
// the pixels the painter's own stroke gives, for every kind of line, cap, join and offset, with
// and without antialiasing, at the first paint and at later ones; scaled, it is stroked.
TEST(Graphics, KeptStrokeOutlinesPaintAsThePainterStrokes) {
  struct Figure {
    const char* name;
    // Each function gives the same geometry twice, once to the recording and once to the path. A
    // change to one half must be made in the other, or the images differ for a reason unrelated to
    // stroking.
    std::function<void(Graphics&, QPainterPath&)> draw;  // the figure and the path it strokes
  };
  const Figure figures[] = {
      {"curve",
       [](Graphics& g, QPainterPath& p) {
         g.moveTo(5, 40);
         g.curveTo(30, -10, 70, 60);
         g.curveTo(90, 80, 95, 20);
         p.moveTo(5, 40);
         p.quadTo(30, -10, 70, 60);
         p.quadTo(90, 80, 95, 20);
       }},
      {"steps",
       [](Graphics& g, QPainterPath& p) {
         g.moveTo(5, 10);
         g.lineTo(50, 10);
         g.lineTo(50, 60);
         g.lineTo(90, 60);
         p.moveTo(5, 10);
         p.lineTo(50, 10);
         p.lineTo(50, 60);
         p.lineTo(90, 60);
       }},
      {"straight",
       [](Graphics& g, QPainterPath& p) {
         g.moveTo(7.5, 12.25);
         g.lineTo(88.5, 61.75);
         p.moveTo(7.5, 12.25);
         p.lineTo(88.5, 61.75);
       }},
      {"sharp turn and a point",
       [](Graphics& g, QPainterPath& p) {
         g.moveTo(10, 60);
         g.lineTo(50, 10);
         g.lineTo(60, 65);
         // Repeats the previous point to add a segment of zero length; the last two calls make a
         // whole figure without length, where any mark comes from the caps alone.
         g.lineTo(60, 65);
         g.moveTo(80, 30);
         g.lineTo(80, 30);
         p.moveTo(10, 60);
         p.lineTo(50, 10);
         p.lineTo(60, 65);
         p.lineTo(60, 65);
         p.moveTo(80, 30);
         p.lineTo(80, 30);
       }},
  };
  struct Pen {
    double width;
    const char* caps;
    const char* joints;
    double alpha;
  };
  // The pen with alpha 0.5 would reveal places where an outline is filled twice, as these come out
  // darker; an opaque pen hides that.
  const Pen pens[] = {{2, "round", "round", 1}, {1.5, "none", "miter", 1}, {5, "square", "bevel", 0.5}, {9, "round", "miter", 1}};
  // The first three views only shift the page, by nothing, by fractions and by whole units; the
  // last two scale it. In the last one the shift is applied before the scale, so it moves the page
  // by 0.6 and 0.2.
  const QTransform views[] = {QTransform(), QTransform::fromTranslate(3.5, 2.25), QTransform::fromTranslate(-20, 7),
                              QTransform::fromScale(0.75, 0.75), QTransform::fromScale(2, 2).translate(0.3, 0.1)};
  for (const Figure& f : figures) {
    for (const Pen& pen : pens) {
      // One recording serves every view and both antialiasing settings, so an outline kept from an
      // earlier paint must still be right under the next view.
      Graphics g;
      QPainterPath path;
      g.lineStyle(pen.width, 0x204080, pen.alpha, false, "normal", pen.caps, pen.joints, 3);
      f.draw(g, path);
      QPen qpen(platform::toQColor(0x204080, pen.alpha));
      qpen.setWidthF(pen.width);
      qpen.setCapStyle(std::string(pen.caps) == "none" ? Qt::FlatCap : std::string(pen.caps) == "square" ? Qt::SquareCap : Qt::RoundCap);
      qpen.setJoinStyle(std::string(pen.joints) == "miter" ? Qt::MiterJoin : std::string(pen.joints) == "bevel" ? Qt::BevelJoin : Qt::RoundJoin);
      // Must equal the last argument of the lineStyle() call above, or mitred corners would be cut
      // off at different lengths.
      qpen.setMiterLimit(3);
      for (const QTransform& view : views) {
        for (bool antialiased : {true, false}) {
          // Both sides are painted through this helper with the same image format, background,
          // hint and transform, so that only the way of stroking can make a difference.
          auto paint = [&](const std::function<void(QPainter&)>& draw) {
            QImage img(120, 100, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, antialiased);
            p.setTransform(view);
            draw(p);
            return img;
          };
          const QImage expected = paint([&](QPainter& p) { p.strokePath(path, qpen); });
          for (int round = 0; round < 2; ++round) {
            const QImage got = paint([&](QPainter& p) { g.paint(p); });
            // The images must be identical, with no tolerance. With 4 figures, 4 pens, 5 views, 2
            // hints and 2 rounds this runs 320 times, hence the long message naming the
            // combination.
            EXPECT_TRUE(got == expected) << f.name << ", width " << pen.width << " " << pen.caps << "/" << pen.joints
                                         << ", view " << view.dx() << "," << view.dy() << " x" << view.m11()
                                         << (antialiased ? ", antialiased" : "") << ", paint " << round + 1;
          }
        }
      }
    }
  }
}
