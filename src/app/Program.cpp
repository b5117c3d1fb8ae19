#include "app/Program.h"

#include "business/DocCollabrations.h"
#include "components/UserAlerts.h"
#include "contacts/OnlineScreens.h"
#include "control/Base.h"
#include "control/CreateLayout.h"
#include "control/OrinWebController.h"
#include "control/Services.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/device/LaunchChannel.h"
#include "server/DocPermissionEnforcer.h"
#include "server/ServerServices.h"
#include "server/ValidateLogin.h"
#include "skins/DarkTheme.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <QTimer>
#include <QWindow>

namespace app {

namespace {

// Everything the program serves to its lower layers. Each registration replaces the
// previous one, so a second start in the same process registers the same things again.
void registerAll() {
  skins::registerDarkTheme();
  server::registerServices();
  control::registerServices();
  contacts::registerOnlineScreens();
}

}  // namespace

std::unique_ptr<Program> startProgram(const StartOptions& options) {
  platform::Clock::instance().setManual(options.manualClock);
  registerAll();

  std::unique_ptr<Program> program(new Program());
  auto* root = new control::VexaDiagramsAndriod();
  program->root_ = root;
  root->setWindowTitle("Diagrams");
  root->resize(options.windowSize);
  root->initialize();
  root->show();

  control::OrinWebController& controller = root->orinWebController();
  controller.serverAddress = platform::fromQString(options.serverAddress);
  controller.setLaunchArguments(options.arguments);

  if (!options.launchChannel.isEmpty()) {
    program->channel_ = std::make_unique<platform::device::LaunchChannel>(options.launchChannel);
    program->channel_->onLaunch = [&controller, root](const QStringList& later) {
      root->raise();
      root->activateWindow();
      controller.invoke(later);
    };
    program->channel_->listen();
  }

  // The application counts as created once the event loop runs.
  QTimer::singleShot(0, root, [root] { root->initApp(); });
  return program;
}

Program::~Program() {
  if (channel_) channel_->close();
  channel_.reset();
  // The canvas and the palette live for the process: they leave sketch mode and the page
  // with this window, and the palette's shape list is back out for the next start.
  if (view::Editor::exists()) {
    view::Editor& editor = view::Editor::instance();
    if (editor.sketchMode()) editor.setSketchMode(false);
    editor.clear();
    // A page let go of is freed on later turns of the event loop, which this window will not
    // see: what is left of it goes now.
    editor.freeReleasedPages();
  }
  if (view::UILibrary::exists()) {
    view::ControlList* list = view::UILibrary::instance().controlList();
    list->open = true;
    list->move(45, list->y());
  }
  control::CreateLayout::instance().resetForTests();
  business::DocCollabrations::instance().resetForTests();
  components::UserAlertsController::instance().reset();
  delete root_;
  root_ = nullptr;
  // Nothing queued for the old window may run in the next start.
  platform::Clock::instance().reset();
  model::KVDiagramModel::instance().clear();
  model::KVDiagramModel::instance().setHasDocChanges(false);
  model::ManageModel& m = model::ManageModel::instance();
  m.resetAccount();
  m.strDocId.clear();
  m.strDocName.clear();
  m.isNetStatus = false;
  server::ValidateLogin::instance().reset();
  server::DocPermissionEnforcer::instance().clear();
}

QWindow* Program::window() const { return root_ ? root_->windowHandle() : nullptr; }

control::OrinWebController& Program::controller() { return root_->orinWebController(); }

}  // namespace app
