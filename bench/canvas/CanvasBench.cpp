// Times the canvas on a large page: building a page of 1,000 shapes and 1,000 glued
// connectors, dragging one shape that has four glued connectors through 100 moves, and the
// release that records the move and puts the glued ends back on their glue points.

#include "../BenchProgram.h"
#include "model/KVDiagramModel.h"
#include "operations/Operations.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "view/Editor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The result is fractional milliseconds, so a drag step lasting a few microseconds still shows as
// a nonzero value.
double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// 40 columns by 25 rows make the 1,000 shapes. With the steps below, neighbouring shapes of 100 by
// 60 are 60 apart in both directions, which is the length of each connector.
constexpr int kCols = 40, kRows = 25;
constexpr double kW = 100, kH = 60, kStepX = 160, kStepY = 120;

std::string n(double v) { return platform::formatNumber(v); }
// Row first, then column: sid(2, 3) gives "s2_3". Shapes, connectors and the lookup in main() all
// build ids here, so a change of format stays consistent.
std::string sid(int r, int c) { return "s" + std::to_string(r) + "_" + std::to_string(c); }

// The order of the glue points matters: 0 is left, 1 top, 2 right and 3 bottom, and connector()
// writes these indexes into its glue attributes.
std::string shape(int r, int c) {
  double x = 20 + c * kStepX, y = 20 + r * kStepY;
  return "<svg kv:id=\"" + sid(r, c) + "\" type=\"shape\" name=\"Rectangle\" x=\"" + n(x) + "\" y=\"" + n(y) +
         "\" width=\"100\" height=\"60\" gluepoints=\"0,30 50,0 100,30 50,60\" fill=\"0xFFFFFF\" stroke=\"0\" "
         "stroke-width=\"2\"><g transform=\"translate(0,0)\"><g transform=\"translate(0,0)\"><rect width=\"100\" "
         "height=\"60\"/></g></g></svg>";
}

// A connector from the right (or bottom) glue point of one shape to the left (or top) one of the next.
std::string connector(int i, int r1, int c1, int r2, int c2, bool vertical) {
  // Both ends must land exactly on the glue points written by shape(). From s0_0 to s0_1 the
  // connector runs from 120,50 to 180,50, so its width is 60 and its height 0. Downwards from s0_3
  // to s1_3 it runs from 550,80 to 550,140, so its width is 0 and its height 60.
  double x1 = 20 + c1 * kStepX + (vertical ? 50 : 100), y1 = 20 + r1 * kStepY + (vertical ? 60 : 30);
  double x2 = 20 + c2 * kStepX + (vertical ? 50 : 0), y2 = 20 + r2 * kStepY + (vertical ? 0 : 30);
  return "<svg kv:id=\"c" + std::to_string(i) + "\" type=\"connector\" name=\"Step\" x=\"" + n(x1) + "\" y=\"" + n(y1) +
         "\" width=\"" + n(x2 - x1) + "\" height=\"" + n(y2 - y1) + "\" startShapeID=\"" + sid(r1, c1) +
         "\" endShapeID=\"" + sid(r2, c2) + "\" gluePositionStart=\"" + (vertical ? "bottomcenter" : "right") +
         "\" gluePositionEnd=\"" + (vertical ? "topcenter" : "left") + "\" glueStartPoint=\"" +
         (vertical ? "3" : "2") + "\" glueEndPoint=\"" + (vertical ? "1" : "0") +
         "\" stroke=\"0\" stroke-width=\"2\" arrowStart=\"none\" arrowEnd=\"simple\"><g transform=\"translate(0,0)\">"
         "<path d=\"\" stroke=\"#404040\" stroke-width=\"2\"/></g></svg>";
}

// All shapes are written before the connectors that name them. The counter i numbers the
// connectors across the three loops, so their ids run from c0 to c999.
std::string page() {
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style/><defs/>"
      "<g kv:id=\"0\" kv:name=\"page\"/>";
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) s += shape(r, c);
  int i = 0;
  // Each row links its 40 shapes with 39 connectors, 975 in all, so c0 to c38 lie in row 0.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c + 1 < kCols; ++c) s += connector(i++, r, c, r, c + 1, false);
  // Column 3 adds 24 vertical connectors, which brings the total to 999 and gives inner shapes of
  // that column glue on all four sides.
  for (int r = 0; r + 1 < kRows && i < 1000; ++r) s += connector(i++, r, 3, r + 1, 3, true);
  // One more connector, from s0_4 to s1_4, makes the total exactly 1,000. If the grid constants
  // change, the counts in these loops have to be worked out again.
  for (int r = 0; i < 1000; ++r) s += connector(i++, r, 4, r + 1, 4, true);
  return s + "</svg>";
}

// sendEvent delivers the event directly and returns once it has been handled, so a clock reading
// on either side covers the whole handling. The argument buttons is the state after the event,
// hence NoButton for a release.
void send(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
  QMouseEvent ev(type, p, w->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}

}  // namespace

int main(int argc, char** argv) {
  // The application has to exist before any widget, so program comes before canvas. Being
  // destroyed in reverse order, the canvas window also goes first.
  bench::BenchProgram program(argc, argv);
  bench::CanvasHost canvas;
  view::Editor& editor = canvas.editor();

  auto& m = model::KVDiagramModel::instance();
  // The model is filled before initDocumentRendering(), which takes no page argument. A page that
  // fails to load ends the run here instead of giving timings for an empty canvas.
  if (!m.loadDocContent(page())) {
    std::fprintf(stderr, "page did not parse\n");
    return 1;
  }
  m.isDocOpen = true;
  editor.enforcePermissions();

  auto t0 = Clock::now();
  editor.initDocumentRendering();
  auto t1 = Clock::now();
  // Manual time stands still until it is advanced, so work scheduled for later stays out of the
  // first figure and is timed separately here.
  platform::Clock::instance().advance(100);  // the views report their creation
  auto t2 = Clock::now();
  std::printf("page build (1000 shapes, 1000 glued connectors): %.1f ms (+ %.1f ms creation reports)\n", ms(t0, t1),
              ms(t1, t2));
  std::printf("views: %zu\n", editor.pageViews().size());

  // The shape at row 2, column 3 has four glued connectors (left, right, top, bottom).
  QWidget* vp = editor.viewport();
  // s2_3 starts at x 500, y 260, away from the edges of the grid, so it has a neighbour on every
  // side.
  std::string target = sid(2, 3);
  view::ElementView* v = editor.viewById(target);
  // Half of 100 by 60 is added to reach the middle of the shape, away from its glue points. The
  // page position then goes through toStage() to become the position the mouse events use.
  QPointF start = editor.toStage({v->x() + 50, v->y() + 30}).toQt();
  send(vp, QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(vp, QEvent::MouseButtonRelease, start, Qt::NoButton);
  // Whatever the click scheduled within 50 ms runs now, outside the timed drag.
  platform::Clock::instance().advance(50);

  send(vp, QEvent::MouseButtonPress, start, Qt::LeftButton);
  std::vector<double> steps;
  // The loop sends 101 moves but keeps 100 times: the move for i = 0 is at the press position and
  // covers no distance. The last one, at an offset of 150,70, is also where the button is
  // released.
  for (int i = 0; i <= 100; ++i) {
    QPointF p = start + QPointF(i * 1.5, i * 0.7);
    auto a = Clock::now();
    send(vp, QEvent::MouseMove, p, Qt::LeftButton);
    auto b = Clock::now();
    if (i > 0) steps.push_back(ms(a, b));
  }
  auto r0 = Clock::now();
  send(vp, QEvent::MouseButtonRelease, start + QPointF(150, 70), Qt::NoButton);
  auto r1 = Clock::now();
  // Sorting puts the maximum last and lets the median be read at index 50, the upper of the two
  // middle values of 100.
  std::sort(steps.begin(), steps.end());
  double sum = 0;
  for (double s : steps) sum += s;
  std::printf("drag step (100 moves): mean %.3f ms, median %.3f ms, max %.3f ms\n", sum / steps.size(),
              steps[steps.size() / 2], steps.back());
  std::printf("release with re-gluing and re-routing: %.3f ms\n", ms(r0, r1));
  std::printf("moved shape at x %s y %s\n", v->xmlData().attribute("x").as_string(),
              v->xmlData().attribute("y").as_string());
  // A connector end dragged across the page: every move runs the glue hit test.
  view::ElementView* c = editor.viewById("c5");
  // c5 is the sixth connector of row 0, from s0_5 to s0_6, so the page puts it from 920,50 to
  // 980,50. The far corner of its box is therefore the end that is dragged.
  view::Views one{c};
  editor.showConnectorSelector(&one);
  QPointF end = editor.toStage({c->x() + c->boxWidth(), c->y() + c->boxHeight()}).toQt();
  send(vp, QEvent::MouseButtonPress, end, Qt::LeftButton);
  std::vector<double> endSteps;
  for (int i = 0; i <= 100; ++i) {
    auto a = Clock::now();
    send(vp, QEvent::MouseMove, end + QPointF(i * 1.5, i * 1.0), Qt::LeftButton);
    auto b = Clock::now();
    if (i > 0) endSteps.push_back(ms(a, b));
  }
  auto e0 = Clock::now();
  // The release is at the position of the last move, so its time holds the work of letting go and
  // no further travel.
  send(vp, QEvent::MouseButtonRelease, end + QPointF(150, 100), Qt::NoButton);
  auto e1 = Clock::now();
  std::sort(endSteps.begin(), endSteps.end());
  double endSum = 0;
  for (double x : endSteps) endSum += x;
  std::printf("connector end drag step (100 moves): mean %.3f ms, max %.3f ms; release %.3f ms\n",
              endSum / endSteps.size(), endSteps.back(), ms(e0, e1));
  // This is the peak of the whole run, including building the page text and loading it, not the
  // memory held at this point.
  std::printf("peak memory: %.1f MB\n", bench::peakKb() / 1024.0);
  return 0;
}
