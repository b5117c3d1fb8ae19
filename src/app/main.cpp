// The editor's entry point: hands the launch to a running editor when there is one,
// otherwise starts the program and runs its event loop.
//
// DIAGRAMS_SCREENSHOT=<file.png> writes a picture of the window once start-up has shown its
// first screen (and DIAGRAMS_EXIT_AFTER_SCREENSHOT=1 then ends the run), so that a start
// can be checked without a display of one's own. DIAGRAMS_REPORT_OPEN=1 prints the first
// screen and every opened document, for tests that drive the program from outside.

#include "app/Program.h"
#include "business/DocCollabrations.h"
#include "control/Base.h"
#include "control/OrinWebController.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "platform/device/LaunchChannel.h"
#include "platform/ui/Tween.h"

#include <QApplication>
#include <QLocalServer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {
// What the frames after the last slide still settle (the clock's deferred calls, a layout
// pass) before the picture is taken.
constexpr int kSettleMs = 100;
constexpr int kPollMs = 10;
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
  control::VexaDiagramsAndriod* root = &program->root();
  control::OrinWebController& controller = program->controller();

  const QString shot = qEnvironmentVariable("DIAGRAMS_SCREENSHOT");
  const bool exitAfter = qEnvironmentVariableIntValue("DIAGRAMS_EXIT_AFTER_SCREENSHOT") == 1;
  if (!shot.isEmpty()) {
    auto taken = std::make_shared<bool>(false);
    auto takeShot = [root, shot, exitAfter, taken] {
      if (*taken) return;
      *taken = true;
      root->grab().save(shot, "PNG");
      std::printf("screenshot %s docOpen=%d\n", shot.toLocal8Bit().constData(),
                  model::KVDiagramModel::instance().isDocOpen ? 1 : 0);
      std::fflush(stdout);
      if (exitAfter) QApplication::quit();
    };
    controller.addEventListener("applicationInitComplete", [root, takeShot](platform::Event&) {
      // After the first screen has been laid out and painted, and what it starts has settled.
      QTimer::singleShot(600, root, takeShot);
    });
    // A start that opens a document is pictured as soon as its page has been built and what
    // slides in with it (the shape list) has come to rest, however long the build takes: the
    // fixed wait above would otherwise be most of the run.
    controller.addEventListener("docXMLLoaded", [root, takeShot](platform::Event& e) {
      if (e.data().get("result").toText() != "Success") return;
      // Polled: the picture is taken once the page is built and nothing has moved for the
      // settling time.
      auto poll = std::make_shared<std::function<void()>>();
      auto quiet = std::make_shared<int>(0);
      *poll = [root, takeShot, poll, quiet] {
        bool moving =
            !model::KVDiagramModel::instance().isDocumentRendered || platform::ui::Tween::anyPlaying();
        *quiet = moving ? 0 : *quiet + kPollMs;
        if (*quiet >= kSettleMs) takeShot();
        else QTimer::singleShot(kPollMs, root, *poll);
      };
      QTimer::singleShot(0, root, *poll);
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
  if (!model::KVDiagramModel::instance().hasDocChanges() && !business::DocCollabrations::instance().isStarted()) {
    // Nothing is left unsaved: the system takes back the page, its views and every singleton
    // at once, where freeing them one by one costs longer than the open on a large page. Only
    // what outlives the process is tidied: the launch socket and buffered output. A
    // collaboration still connected takes the full end, which says goodbye to the broker, so
    // that the other users see this one leave at once rather than after the keep-alive.
    QLocalServer::removeServer(options.launchChannel);
    std::fflush(nullptr);
    std::_Exit(rc);
  }
  program.reset();
  return rc;
}
