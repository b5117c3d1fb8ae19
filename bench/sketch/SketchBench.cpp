// How often sketched strokes come out as the user meant them: synthetic finger strokes of
// the four shape families (varied size and aspect, start corner, direction, speed and
// jitter) drawn through the real canvas in sketch mode, a pointer move every 20 ms of clock
// time, and random scribbles that should insert nothing. Prints, per family, the share of
// strokes that inserted exactly one shape of the intended kind, what the others became, and
// the share of scribbles that inserted something, and the share inserted as intended for
// strokes drawn clockwise on screen ("clockwise") and the other way round ("counter").

#include "../BenchProgram.h"

#include "model/KVDiagramModel.h"
#include "operations/Operations.h"
#include "operations/UndoRedoManager.h"
#include "platform/Clock.h"
#include "view/Editor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using Path = std::vector<QPointF>;

constexpr int kPerFamily = 250;
constexpr int kScribbles = 250;

void send(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
  QMouseEvent ev(type, p, w->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}

// The closed outline of a family in a w x h box, as corner points (the ellipse as many).
Path outline(const std::string& family, double w, double h) {
  if (family == "Rectangle") return {{0, 0}, {w, 0}, {w, h}, {0, h}};
  if (family == "Triangle") return {{w / 2, 0}, {w, h}, {0, h}};
  if (family == "Decision") return {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
  Path pts;
  for (int k = 0; k < 48; ++k) {
    const double a = 2 * std::numbers::pi * k / 48;
    pts.push_back({w / 2 + w / 2 * std::cos(a), h / 2 + h / 2 * std::sin(a)});
  }
  return pts;
}

// One closed stroke round the outline, from a chosen corner, either way round.
Path closedStroke(Path corners, size_t start, bool reverse) {
  if (reverse) std::reverse(corners.begin(), corners.end());
  std::rotate(corners.begin(), corners.begin() + static_cast<long>(start % corners.size()), corners.end());
  corners.push_back(corners.front());
  return corners;
}

// The finger's position at every 20 ms tick along a path at `perTick` pixels a tick, with
// jitter; the first is the press.
Path ticks(const Path& path, QPointF origin, double perTick, double jitter, std::mt19937& rng) {
  std::normal_distribution<double> noise(0, jitter);
  Path out{origin + path.front()};
  double carry = perTick;
  for (size_t k = 1; k < path.size(); ++k) {
    QPointF a = path[k - 1], b = path[k];
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    double at = carry;
    for (; at <= len; at += perTick)
      out.push_back(origin + a + (b - a) * (at / len) + QPointF(noise(rng), noise(rng)));
    carry = at - len;
  }
  out.push_back(origin + path.back());
  return out;
}

Path scribble(std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const int n = 15 + int(unit(rng) * 50);
  double dir = unit(rng) * 2 * std::numbers::pi, speed = 6 + unit(rng) * 20;
  Path out{{0, 0}};
  QPointF p(0, 0);
  for (int i = 0; i < n; ++i) {
    dir += (unit(rng) - 0.5) * 2.4;  // up to about 70 degrees a tick either way
    p += QPointF(std::cos(dir), std::sin(dir)) * speed;
    out.push_back(p);
  }
  return out;
}

struct Canvas {
  QWidget host;
  view::Editor& ed = view::Editor::instance();
  Canvas() {
    host.resize(1240, 940);
    ed.setParent(&host);
    ed.setGeometry(40, 40, 1200, 900);
    host.show();
    auto& m = model::KVDiagramModel::instance();
    m.loadDocContent(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style/><defs/>"
        "<g kv:id=\"0\" kv:name=\"page\"/></svg>");
    m.isDocOpen = true;
    ed.enforcePermissions();
    ed.initDocumentRendering();
    settle(200);
    ed.setSketchMode(true);
  }
  void settle(double ms) { platform::Clock::instance().advance(ms); }
  // Draws the stroke and tells what it added (component names), then takes it back.
  std::vector<std::string> draw(const Path& at) {
    QWidget* vp = ed.viewport();
    auto before = ed.pageViews().size();
    send(vp, QEvent::MouseButtonPress, at.front(), Qt::LeftButton);
    for (size_t k = 1; k < at.size(); ++k) {
      platform::Clock::instance().advance(20);
      send(vp, QEvent::MouseMove, at[k], Qt::LeftButton);
    }
    platform::Clock::instance().advance(20);
    send(vp, QEvent::MouseButtonRelease, at.back(), Qt::NoButton);
    settle(300);
    std::vector<std::string> added;
    auto views = ed.pageViews();
    for (size_t i = before; i < views.size(); ++i)
      added.push_back(views[i]->xmlData().attribute("name").as_string());
    auto& history = operations::UndoRedoManager::instance();
    for (size_t i = before; i < views.size(); ++i) history.undo();
    settle(100);
    return added;
  }
};

}  // namespace

int main(int argc, char** argv) {
  bench::BenchProgram program(argc, argv);
  Canvas canvas;
  std::mt19937 rng(14);
  std::uniform_real_distribution<double> unit(0, 1);

  std::printf("%-10s %8s %9s %9s %9s  %s\n", "family", "strokes", "intended", "clockwise", "counter", "otherwise");
  for (const std::string family : {"Rectangle", "Ellipse", "Triangle", "Decision"}) {
    int good = 0, goodWay[2] = {0, 0}, drawnWay[2] = {0, 0};
    std::map<std::string, int> other;
    for (int s = 0; s < kPerFamily; ++s) {
      const double w = 60 + unit(rng) * 440, h = std::clamp(w * (0.4 + unit(rng) * 1.2), 50.0, 700.0);
      Path corners = outline(family, w, h);
      const bool reverse = unit(rng) < 0.5;
      ++drawnWay[reverse];
      Path path = closedStroke(corners, size_t(unit(rng) * corners.size()), reverse);
      QPointF origin(20 + unit(rng) * (1160 - w), 20 + unit(rng) * (860 - h));
      Path at = ticks(path, origin, 6 + unit(rng) * 24, unit(rng) * 3, rng);
      auto added = canvas.draw(at);
      if (added.size() == 1 && added.front() == family) {
        ++good;
        ++goodWay[reverse];
      } else
        ++other[added.empty() ? "nothing" : added.front()];
    }
    std::string rest;
    for (auto& [what, n] : other) rest += what + " " + std::to_string(n) + "  ";
    std::printf("%-10s %8d %8.1f%% %8.1f%% %8.1f%%  %s\n", family.c_str(), kPerFamily, 100.0 * good / kPerFamily,
                100.0 * goodWay[0] / std::max(1, drawnWay[0]), 100.0 * goodWay[1] / std::max(1, drawnWay[1]),
                rest.c_str());
  }
  int inserted = 0;
  for (int s = 0; s < kScribbles; ++s) {
    Path path = scribble(rng);
    QPointF origin(400 + unit(rng) * 400, 300 + unit(rng) * 300);
    Path at;
    for (QPointF p : path) at.push_back(origin + p);
    if (!canvas.draw(at).empty()) ++inserted;
  }
  std::printf("scribbles  %8d %8.1f%% inserted something\n", kScribbles, 100.0 * inserted / kScribbles);
  canvas.ed.setSketchMode(false);
  canvas.ed.clear();
  canvas.ed.setParent(nullptr);
  return 0;
}
