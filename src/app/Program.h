#pragma once

// The program's one way to start: main() and the whole-program tests both call
// startProgram(), so a test runs exactly the registrations, window and start-up chain a user
// gets. What a test may change is limited to StartOptions: the application server's address
// and the clock. Everything the program registers (theme, services, canvas, server client,
// notices) is registered here, always, through the wiring of Wiring.h.
//
//   auto program = app::startProgram({.arguments = args});
//   ...                                  // the event loop runs the start-up chain
//   program.reset();                     // closes the window; the next start is fresh
//
// Link the `app` library to use it.

#include "control/Base.h"
#include "control/OrinWebController.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QWindow;

namespace platform::device {
class LaunchChannel;
}

namespace app {

struct StartOptions {
  // The start arguments (main passes its command line after the program name): a document
  // file given here opens once the list has loaded.
  QStringList arguments;
  // The application server's base URL; empty takes "appurl" of config/config.xml.
  QString serverAddress;
  // True: time moves only through platform::Clock::advance (tests); false: real time.
  bool manualClock = false;
  // The local channel on which later launches hand over their arguments; empty: none.
  QString launchChannel;
  QSize windowSize{1280, 800};
};

// A running program: its top-level window and the document controller. Destroying it closes
// the window and resets the session (Session.h), so that another start in the same process
// is fresh.
class Program {
 public:
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  control::VexaDiagramsAndriod& root() { return *root_; }
  // The top-level window every pointer and key event of a real user arrives at.
  QWindow* window() const;
  // The document controller; its `exitApplication` (quit the event loop) is what the exit
  // question's Yes runs, and a test may replace that.
  control::OrinWebController& controller();

 private:
  friend std::unique_ptr<Program> startProgram(const StartOptions&);
  Program() = default;
  control::VexaDiagramsAndriod* root_ = nullptr;
  std::unique_ptr<platform::device::LaunchChannel> channel_;
};

// Registers everything the program needs, makes and shows the top-level window and queues the
// start of the application for the event loop's first turn.
std::unique_ptr<Program> startProgram(const StartOptions& options = {});

}  // namespace app
