// Watches what a widget repaints, and checks a screen change against it: a widget keeps its
// old pixels outside what it repaints, so every pixel an edit changed must lie in the
// repainted area, or the screen shows stale pixels there.
#pragma once

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

namespace testsupport {

struct PaintWatch : QObject {
  QRegion painted;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

struct ScreenChange {
  int changed = 0;  // pixels that differ between the two pictures
  int missed = 0;   // of those, the ones outside the repainted area
};

inline ScreenChange screenChange(const QImage& before, const QImage& after, const QRegion& painted) {
  ScreenChange c;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) {
        ++c.changed;
        if (!painted.contains(QPoint(x, y))) ++c.missed;
      }
  return c;
}

}  // namespace testsupport
