#pragma once

// How a benchmark program starts, made first thing in main(): the application on the
// offscreen platform, the clock in manual mode (the benchmark moves time itself) and the
// editing operations registered, as the program registers them at start-up.

#include "operations/Operations.h"
#include "platform/Clock.h"
#include "view/Editor.h"

#include <QApplication>
#include <QByteArray>
#include <QWidget>

#include <sys/resource.h>

namespace bench {

class BenchProgram {
 public:
  BenchProgram(int& argc, char** argv) : app_(offscreen(argc), argv) {
    platform::Clock::instance().setManual(true);
    operations::registerOperations();
  }
  QApplication& app() { return app_; }

 private:
  // The platform is chosen when the application is made, so it is set on the way in.
  static int& offscreen(int& argc) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
  }
  QApplication app_;
};

// The canvas alone in a window of the editor's size, shown and laid out.
class CanvasHost {
 public:
  CanvasHost() {
    host_.resize(1240, 841);
    editor().setParent(&host_);
    editor().setGeometry(40, 41, 1200, 800);
    host_.show();
    QApplication::processEvents();
  }
  view::Editor& editor() { return view::Editor::instance(); }

 private:
  QWidget host_;
};

// The process's peak resident memory so far, in kilobytes.
inline long peakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace bench
