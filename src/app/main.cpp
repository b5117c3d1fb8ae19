// The editor's entry point: hands the launch to a running editor when there is one,
// otherwise starts the program and runs its event loop.
//
// DIAGRAMS_SCREENSHOT=<file.png> writes a picture of the window once start-up has shown its
// first screen (and DIAGRAMS_EXIT_AFTER_SCREENSHOT=1 then ends the run), so that a start
// can be checked without a display of one's own. DIAGRAMS_REPORT_OPEN=1 prints the first
// screen and every opened document, for tests that drive the program from outside.

#include "app/Program.h"
#include "control/Base.h"
#include "control/OrinWebController.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "platform/device/LaunchChannel.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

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
    controller.addEventListener("applicationInitComplete", [root, shot, exitAfter](platform::Event&) {
      // After the first screen has been laid out and painted.
      QTimer::singleShot(600, root, [root, shot, exitAfter] {
        root->grab().save(shot, "PNG");
        std::printf("screenshot %s docOpen=%d\n", shot.toLocal8Bit().constData(),
                    model::KVDiagramModel::instance().isDocOpen ? 1 : 0);
        std::fflush(stdout);
        if (exitAfter) QApplication::quit();
      });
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
  program.reset();
  return rc;
}
