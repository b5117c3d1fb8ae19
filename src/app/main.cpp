// The editor's entry point: hands the launch to a running editor when there is one,
// otherwise starts the program and runs its event loop.
//
// DIAGRAMS_SCREENSHOT=<file.png> writes a picture of the window once start-up has shown its
// first screen and it has settled (and DIAGRAMS_EXIT_AFTER_SCREENSHOT=1 then ends the run),
// so that a start can be checked without a display of one's own.
// DIAGRAMS_EXIT_AFTER_PAGE_FRAME=1 ends a start with a document right after the first frame
// that shows its page has been painted ("page painted docOpen=1"), or once it is clear that
// none will come ("no page to paint"), so that the start can be timed from outside.
// DIAGRAMS_REPORT_OPEN=1 prints the first screen and every opened document, for tests that
// drive the program from outside.

#include "app/Program.h"
#include "app/StartReports.h"
#include "business/DocCollabrations.h"
#include "control/Base.h"
#include "control/OrinWebController.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "platform/device/LaunchChannel.h"

#include <QApplication>
#include <QLocalServer>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Whether the end may leave the page, its views and every singleton to the system, which takes
// them back at once, where freeing them one by one costs longer than the open on a large page.
// Not with unsaved changes, nor with a collaboration still connected: the full end says
// goodbye to the broker, so that the other users see this one leave at once rather than after
// the keep-alive.
bool mayEndAtOnce() {
  return !model::KVDiagramModel::instance().hasDocChanges() && !business::DocCollabrations::instance().isStarted();
}

// Only what outlives the process is tidied: the launch socket and buffered output.
[[noreturn]] void endAtOnce(const QString& launchChannel, int rc) {
  QLocalServer::removeServer(launchChannel);
  std::fflush(nullptr);
  std::_Exit(rc);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("Diagrams");
  QApplication::setOrganizationName("Diagrams");

  app::StartOptions options;
  options.arguments = qapp.arguments().mid(1);
  options.launchChannel = platform::device::LaunchChannel::defaultName();
  {
    // A running editor takes the launch: the document opens there.
    platform::device::LaunchChannel channel(options.launchChannel);
    if (channel.sendToRunning(options.arguments)) return 0;
  }

  std::unique_ptr<app::Program> program = app::startProgram(options);
  control::OrinWebController& controller = program->controller();

  // A run started to be looked at from outside ends once it has been: at once where nothing is
  // left to do, else through the event loop, without first asking every window to close.
  const QString channel = options.launchChannel;
  auto endRun = [channel] {
    if (mayEndAtOnce()) endAtOnce(channel, 0);
    QCoreApplication::exit(0);
  };
  const QString shot = qEnvironmentVariable("DIAGRAMS_SCREENSHOT");
  const bool exitAfter = qEnvironmentVariableIntValue("DIAGRAMS_EXIT_AFTER_SCREENSHOT") == 1;
  if (!shot.isEmpty()) {
    app::watchSettledPicture(*program, [shot, exitAfter, endRun](const QPixmap& picture) {
      picture.save(shot, "PNG");
      std::printf("screenshot %s docOpen=%d\n", shot.toLocal8Bit().constData(),
                  model::KVDiagramModel::instance().isDocOpen ? 1 : 0);
      std::fflush(stdout);
      if (exitAfter) endRun();
    });
  }
  std::unique_ptr<app::FirstPageFrame> firstFrame;
  if (qEnvironmentVariableIntValue("DIAGRAMS_EXIT_AFTER_PAGE_FRAME") == 1) {
    firstFrame = std::make_unique<app::FirstPageFrame>(*program, [endRun](bool shown) {
      std::printf(shown ? "page painted docOpen=1\n" : "no page to paint\n");
      std::fflush(stdout);
      endRun();
    });
  }
  if (qEnvironmentVariableIntValue("DIAGRAMS_REPORT_OPEN") == 1) {
    controller.addEventListener("applicationInitComplete", [](platform::Event& e) {
      if (e.data().get("type").toText() == "showSplashScreen") std::printf("list shown\n");
      std::fflush(stdout);
    });
    controller.addEventListener("docXMLLoaded", [](platform::Event& e) {
      if (e.data().get("result").toText() == "Success")
        std::printf("opened %s\n", model::ManageModel::instance().strDocName.c_str());
      std::fflush(stdout);
    });
  }

  int rc = qapp.exec();
  if (mayEndAtOnce()) endAtOnce(options.launchChannel, rc);
  firstFrame.reset();
  program.reset();
  return rc;
}
