#include "app/Startup.h"

#include "control/Base.h"
#include "control/CreateLayout.h"
#include "control/OrinWebController.h"
#include "control/Services.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "platform/device/LaunchChannel.h"

#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace app {

int run(QApplication& app) {
  QStringList args = app.arguments().mid(1);
  platform::device::LaunchChannel channel;
  // A running editor takes the launch: the document opens there.
  if (channel.sendToRunning(args)) return 0;

  control::registerServices();

  auto* root = new control::VexaDiagramsAndriod();
  root->setWindowTitle("Diagrams");
  root->resize(1280, 800);
  root->initialize();
  root->show();

  control::OrinWebController& controller = root->orinWebController();
  controller.setLaunchArguments(args);
  channel.onLaunch = [&controller, root](const QStringList& later) {
    root->raise();
    root->activateWindow();
    controller.invoke(later);
  };
  channel.listen();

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

  // DIAGRAMS_REPORT_OPEN=1 prints the first screen and every opened document (for tests
  // that drive the program from outside).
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

  // The application has been created once the event loop runs.
  QTimer::singleShot(0, root, [root] { root->initApp(); });
  int rc = app.exec();
  channel.close();
  return rc;
}

}  // namespace app
