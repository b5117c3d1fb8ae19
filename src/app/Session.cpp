#include "app/Session.h"

#include "business/DocCollabrations.h"
#include "components/UserAlerts.h"
#include "control/CreateLayout.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "platform/Clock.h"
#include "platform/ui/UIComponent.h"
#include "server/DocPermissionEnforcer.h"
#include "server/ValidateLogin.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"

namespace app {

void resetSession(std::unique_ptr<QWidget> window) {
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
  window.reset();
  // Nothing queued for the old window may run in the next start. The layout passes queued
  // with it go too: the menu bar and the palette outlive the window, and would otherwise
  // wait for a pass that never comes and never lay out again.
  platform::Clock::instance().reset();
  platform::ui::UIComponent::forgetPendingLayouts();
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

}  // namespace app
