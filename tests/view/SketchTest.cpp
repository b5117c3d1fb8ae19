#include "support/CanvasFixture.h"

#include "view/DrawItem.h"
#include "view/gesture/Gesture.h"
#include "view/gesture/GestureEvent.h"
#include "view/gesture/MouseGesture.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace canvastest {

namespace {

using Path = std::vector<QPointF>;

// Corner paths of the four families in a box, each drawn both ways round.
Path rectCw(QRectF b) { return {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft(), b.topLeft()}; }
Path rectCcw(QRectF b) { return {b.topLeft(), b.bottomLeft(), b.bottomRight(), b.topRight(), b.topLeft()}; }
Path ellipse(QRectF b, double startDeg, bool clockwise) {
  Path out;
  for (int i = 0; i <= 36; ++i) {
    double a = (startDeg + (clockwise ? 1 : -1) * i * 10) * M_PI / 180;  // clockwise on screen
    out.push_back({b.center().x() + b.width() / 2 * std::cos(a), b.center().y() + b.height() / 2 * std::sin(a)});
  }
  return out;
}
Path triangleCw(QRectF b) {  // bottom-left, apex, bottom-right, back
  return {b.bottomLeft(), {b.center().x(), b.top()}, b.bottomRight(), b.bottomLeft()};
}
Path triangleCcw(QRectF b) {  // apex, bottom-left, bottom-right, back
  return {{b.center().x(), b.top()}, b.bottomLeft(), b.bottomRight(), {b.center().x(), b.top()}};
}
Path diamondCw(QRectF b) {  // left, top, right, bottom, back
  QPointF l(b.left(), b.center().y()), t(b.center().x(), b.top()), r(b.right(), b.center().y()),
      d(b.center().x(), b.bottom());
  return {l, t, r, d, l};
}
Path diamondCcw(QRectF b) {  // bottom, right, top, left, back
  QPointF l(b.left(), b.center().y()), t(b.center().x(), b.top()), r(b.right(), b.center().y()),
      d(b.center().x(), b.bottom());
  return {d, r, t, l, d};
}
Path zStroke(QRectF b) { return {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}; }

}  // namespace

class SketchTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    open("");
    editor().setSketchMode(true);
    ASSERT_NE(editor().gesture(), nullptr);
  }
  void TearDown() override {
    editor().setSketchMode(false);
    CanvasTest::TearDown();
  }

  // Draws a stroke along the path as a finger does: a move every 20 ms of clock time, one
  // sampling tick of the recogniser each, about `stepPx` apart.
  void stroke(const Path& path, double stepPx = 10) {
    press(path.front());
    tick();
    for (size_t i = 1; i < path.size(); ++i) {
      QPointF a = path[i - 1], b = path[i];
      int n = std::max(1, int(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) / stepPx)));
      for (int k = 1; k <= n; ++k) {
        move(a + (b - a) * (double(k) / n));
        tick();
      }
    }
    release(path.back());
  }
  void tick() { platform::Clock::instance().advance(20); }
  view::DrawItem* ink() { return editor().inkLayer(); }
  bool inkShown() { return ink() && !ink()->graphics().empty(); }
  // The labels the recogniser reports from now on.
  std::vector<std::string>& recognised() {
    if (!watching_) {
      watching_ = true;
      editor().gesture()->mouseGesture()->addEventListener(view::GestureEvent::GESTURE_MATCH, [this](platform::Event& e) {
        labels_.push_back(static_cast<view::GestureEvent&>(e).datas.toText());
      });
    }
    return labels_;
  }
  std::vector<std::string> added(const std::vector<std::string>& before) {
    std::vector<std::string> out;
    for (const auto& id : pageIds())
      if (std::find(before.begin(), before.end(), id) == before.end()) out.push_back(id);
    return out;
  }

 private:
  bool watching_ = false;
  std::vector<std::string> labels_;
};

TEST_F(SketchTest, EachFamilyDrawnEitherWayInsertsItsShapeFittedToTheInk) {
  const QRectF box(200, 150, 240, 160);
  // Too small needs both sides under 25: a low wide box and a narrow tall one are not.
  const QRectF low(200, 150, 240, 16), narrow(200, 150, 16, 200);
  struct Case {
    const char* what;
    Path path;
    const char* component;
    QRectF drawn;
  };
  const Case cases[] = {
      {"rectangle clockwise", rectCw(box), "Rectangle", box},
      {"rectangle counter-clockwise", rectCcw(box), "Rectangle", box},
      {"ellipse clockwise from the bottom", ellipse(box, 90, true), "Ellipse", box},
      {"ellipse counter-clockwise from the top", ellipse(box, 270, false), "Ellipse", box},
      {"triangle clockwise", triangleCw(box), "Triangle", box},
      {"triangle counter-clockwise", triangleCcw(box), "Triangle", box},
      {"diamond clockwise", diamondCw(box), "Decision", box},
      {"diamond counter-clockwise", diamondCcw(box), "Decision", box},
      {"low rectangle", rectCw(low), "Rectangle", low},
      {"narrow rectangle", rectCw(narrow), "Rectangle", narrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto before = pageIds();
    size_t undoBefore = undoSize();
    stroke(c.path);
    frames();
    auto ids = added(before);
    ASSERT_EQ(ids.size(), 1u);
    const std::string& id = ids.front();
    EXPECT_EQ(a(id, "name"), c.component);
    // The ink's box: the stroke's extent plus half the 6-pixel pen on every side.
    QRectF inkBox = editor().gesture()->rectDraw();
    platform::Point topLeft = editor().toPage({inkBox.x(), inkBox.y()});
    EXPECT_EQ(num(id, "x"), platform::roundHalfUp(topLeft.x));
    EXPECT_EQ(num(id, "y"), platform::roundHalfUp(topLeft.y));
    EXPECT_EQ(num(id, "width"), platform::roundHalfUp(inkBox.width()));
    EXPECT_EQ(num(id, "height"), platform::roundHalfUp(inkBox.height()));
    EXPECT_NEAR(inkBox.left(), c.drawn.left() - 3, 1.5);
    EXPECT_NEAR(inkBox.right(), c.drawn.right() + 3, 1.5);
    EXPECT_NEAR(inkBox.bottom(), c.drawn.bottom() + 3, 1.5);
    // Selected, one undo step, and undo removes it.
    ASSERT_TRUE(editor().transformTool()->targets());
    EXPECT_EQ(editor().transformTool()->targets()->front()->id(), id);
    EXPECT_EQ(undoSize(), undoBefore + 1);
    operations::UndoRedoManager::instance().undo();
    EXPECT_FALSE(element(id));
    frames(5);
  }
}

TEST_F(SketchTest, InkOfAnInsertionStaysTwoHundredMillisecondsThenGoes) {
  stroke(rectCw({100, 100, 200, 120}));
  EXPECT_TRUE(inkShown());
  platform::Clock::instance().advance(199);
  EXPECT_TRUE(inkShown());
  platform::Clock::instance().advance(1);
  EXPECT_FALSE(inkShown());
  EXPECT_EQ(pageIds().size(), 1u);
}

TEST_F(SketchTest, StrokesThatInsertNothingLoseTheirInkAtOnce) {
  struct Case {
    const char* what;
    Path path;
    std::vector<std::string> recognised;
  };
  const Case cases[] = {
      // Recognised as rectangles, but the boxes are 24 x 24 and 10 x 24 with the pen.
      {"too small", rectCw({100, 100, 18, 18}), {"RECTANGLE"}},
      {"too small and narrow", rectCw({100, 100, 4, 18}), {"RECTANGLE"}},
      // A straight line is the connector gesture.
      {"line", {{100, 300}, {400, 300}}, {"CONNECTOR"}},
      // A tap: no step at all.
      {"tap", {{300, 300}, {301, 300}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recognised().clear();
    stroke(c.path, 4);
    EXPECT_EQ(recognised(), c.recognised);
    EXPECT_FALSE(inkShown());
    EXPECT_TRUE(pageIds().empty());
    EXPECT_EQ(undoSize(), 0u);
  }
}

TEST_F(SketchTest, ZDeletesOnlyTheTopmostOverlappedObjectAndUndoBringsItBack) {
  editor().setSketchMode(false);
  open(shapeElement("low", 100, 100, 200, 200, sideGluePoints(200, 200)) +
       shapeElement("high", 150, 150, 200, 200, sideGluePoints(200, 200)) +
       shapeElement("apart", 600, 100, 100, 100, sideGluePoints(100, 100)));
  editor().setSketchMode(true);
  QPointF origin(editor().pagePosition().x, editor().pagePosition().y);
  // Starts on empty page left of the shapes and crosses both overlapping ones.
  stroke(zStroke(QRectF(QPointF(60, 160) + origin, QSizeF(200, 120))));
  frames();
  EXPECT_FALSE(element("high"));
  EXPECT_TRUE(element("low"));
  EXPECT_TRUE(element("apart"));
  EXPECT_FALSE(inkShown());
  EXPECT_EQ(undoSize(), 1u);
  operations::UndoRedoManager::instance().undo();
  frames();
  EXPECT_TRUE(element("high"));
  // A Z over empty page deletes nothing.
  stroke(zStroke(QRectF(QPointF(100, 450) + origin, QSizeF(200, 120))));
  frames();
  EXPECT_EQ(pageIds().size(), 3u);
}

TEST_F(SketchTest, AtZoomTwoTheShapeCoversTheInkInPageUnits) {
  editor().setZoomPage(2);
  frames();
  stroke(rectCw({100, 100, 200, 120}));
  frames();
  ASSERT_EQ(pageIds().size(), 1u);
  std::string id = pageIds().front();
  QRectF inkBox = editor().gesture()->rectDraw();
  EXPECT_EQ(num(id, "width"), platform::roundHalfUp(inkBox.width() / 2));
  EXPECT_EQ(num(id, "height"), platform::roundHalfUp(inkBox.height() / 2));
  platform::Point shown = editor().toStage({num(id, "x"), num(id, "y")});
  EXPECT_NEAR(shown.x, inkBox.x(), 2);
  EXPECT_NEAR(shown.y, inkBox.y(), 2);
}

TEST_F(SketchTest, ANewStrokeClearsThePreviousInkAndLeavingSketchModeDropsTheLayers) {
  stroke(rectCw({100, 100, 200, 120}));
  ASSERT_TRUE(inkShown());
  // The next press clears the held ink before the 200 ms are up.
  press({500, 400});
  tick();
  EXPECT_TRUE(ink()->graphics().describe().size() <= 3u) << "old ink still drawn";
  move({520, 400});
  tick();
  // Sketch mode ends mid-stroke: no result, no layers, nothing left to fire.
  editor().setSketchMode(false);
  EXPECT_EQ(editor().gesture(), nullptr);
  EXPECT_EQ(editor().inkLayer(), nullptr);
  release({560, 400});
  platform::Clock::instance().advance(500);
  EXPECT_EQ(pageIds().size(), 1u);
}

TEST_F(SketchTest, APanDuringAStrokeDropsItsInkAndInsertsNothing) {
  Path square = rectCw({100, 100, 200, 120});
  press(square[0]);
  tick();
  for (int i = 1; i <= 10; ++i) {
    move(square[0] + QPointF(20 * i, 0));
    tick();
  }
  ASSERT_TRUE(inkShown());
  QWheelEvent wheel(QPointF(300, 300), vp()->mapToGlobal(QPointF(300, 300)), QPoint(0, 0), QPoint(0, -120),
                    Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(vp(), &wheel);
  EXPECT_FALSE(inkShown());
  // The rest of the square and the lift come to nothing.
  for (size_t k = 2; k < square.size(); ++k) {
    move(square[k]);
    tick();
  }
  release(square.back());
  frames();
  EXPECT_TRUE(pageIds().empty());
  EXPECT_FALSE(inkShown());
}

TEST_F(SketchTest, InkIsDrawnBlackSixPixelsWideWithRoundEnds) {
  press({300, 300});
  tick();
  for (int i = 1; i <= 10; ++i) {
    move({300.0 + 12 * i, 300.0 + 6 * i});
    tick();
  }
  for (int i = 1; i <= 10; ++i) {
    move({420.0, 360.0 - 12 * i});
    tick();
  }
  // Look at it while the finger is still down.
  QImage img(editor().viewport()->size(), QImage::Format_ARGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    editor().render(&p, QRectF(), editor().viewport()->rect());
  }
  QDir().mkpath("screens");
  img.save("screens/sketch-ink.png");
  QColor mid = img.pixelColor(360, 330);
  EXPECT_LT(mid.red() + mid.green() + mid.blue(), 60) << "no black ink on the stroke";
  // Round caps: the ink reaches 3 pixels before the first point.
  QRectF b = ink()->graphics().bounds();
  EXPECT_NEAR(b.left(), 297, 0.01);
  EXPECT_NEAR(b.right(), 423, 0.01);
  release({420, 240});
}

}  // namespace canvastest
