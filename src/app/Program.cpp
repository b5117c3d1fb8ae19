/*
 * Brings the editor up from wiring to a shown window and takes it down again. startProgram() sets
 * the clock mode, fills the library slots, builds the root widget and then hands the controller
 * its server address and arguments. The queued initApp() runs on a later event loop turn, so it
 * finds that configuration in place. Program holds the root as a raw pointer, which its destructor
 * passes to resetSession() as an owning one.
 */
#include "app/Program.h"

#include "app/Session.h"
#include "app/Wiring.h"
#include "control/Base.h"
#include "control/OrinWebController.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/device/LaunchChannel.h"

#include <QTimer>
#include <QWindow>

#include <utility>

namespace app {

namespace {

// Fills every library's slots, in the order Wiring.h gives.
void wireAll() {
  wireSkinsIntoComponents();
  wireServerIntoModel();
  wireControlIntoServer();
  wireControlIntoView();
  wireOperationsIntoView();
  wireViewIntoControl();
  wireOperationsIntoControl();
  wirePropertiesIntoView();
  wirePropertiesIntoControl();
  wireServerIntoControl();
  wireComponentsIntoControl();
  wireBusinessIntoOperations();
  wireBusinessIntoControl();
  wireServerIntoComponents();
  wireShareIntoControl();
  wireContactsIntoControl();
}

}  // namespace

std::unique_ptr<Program> startProgram(const StartOptions& options) {
  platform::Clock::instance().setManual(options.manualClock);
  wireAll();

  // The constructor is private and only this friend function may call it, so std::make_unique
  // would not compile here.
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

  // With an empty name channel_ stays null, which the destructor allows for.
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
  // onLaunch captures the root as a raw pointer, so the channel goes before resetSession() deletes
  // that widget.
  if (channel_) channel_->close();
  channel_.reset();
  resetSession(std::unique_ptr<QWidget>(std::exchange(root_, nullptr)));
}

// Also null while the root has no native window yet.
QWindow* Program::window() const { return root_ ? root_->windowHandle() : nullptr; }

control::OrinWebController& Program::controller() { return root_->orinWebController(); }

}  // namespace app
