/*
 * Joins the libraries by storing pointers, callbacks and registrations in the slots of whichever
 * library needs them. Many of the shell's slots sit on the CreateLayout singleton, and its widget
 * makers are lambdas, so a widget is built or fetched when a maker is called rather than during
 * wiring. Makers are assigned and replace what was there, while reset hooks are appended and sit
 * side by side. The palette maker is the one slot filled in two steps, which makes the order of
 * those two calls matter.
 */
#include "app/Wiring.h"

#include "business/DocCollabrations.h"
#include "components/CustomImageLoader.h"
#include "contacts/Contacts.h"
#include "contacts/UserProfile.h"
#include "control/CreateLayout.h"
#include "control/Notices.h"
#include "control/ServerBridge.h"
#include "control/Services.h"
#include "model/ManageModel.h"
#include "operations/Operations.h"
#include "operations/UndoRedoManager.h"
#include "properties/Properties.h"
#include "properties/PropertiesServices.h"
#include "properties/PropertiesToolBar.h"
#include "properties/ZoomOptions.h"
#include "server/NetworkPictureLoader.h"
#include "server/ServerServices.h"
#include "server/services/DocumentFiles.h"
#include "share/DocShareView.h"
#include "skins/DarkTheme.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/Editor.h"
#include "view/services/EditorServices.h"

#include <functional>

namespace app {

void wireSkinsIntoComponents() { skins::registerDarkTheme(); }

void wireServerIntoModel() { server::registerServices(); }

void wireControlIntoServer() { server::host::Files::set(&control::controllerFiles()); }

void wireControlIntoView() {
  // Both slots receive addresses, so the objects behind them have to outlive every use the canvas
  // makes of them.
  view::Shell::set(&control::canvasShellHooks());
  view::Permission::set(&control::canvasEditRight());
}

void wireOperationsIntoView() { operations::registerOperations(); }

void wireViewIntoControl() {
  control::CreateLayout::instance().makePalette = []() -> QWidget* {
    return &view::UILibrary::make(view::Editor::instance());
  };
}

void wireOperationsIntoControl() {
  control::CreateLayout::instance().resetHooks.push_back([] { operations::UndoRedoManager::instance().clearStack(); });
}

void wirePropertiesIntoView() { properties::registerProperties(); }

void wirePropertiesIntoControl() {
  control::CreateLayout& shell = control::CreateLayout::instance();
  // The properties bar is a single shared instance, whereas each call of the zoom maker below
  // returns a new, parentless widget for the caller to place and own.
  shell.makePropertiesBar = []() -> QWidget* { return &properties::Properties::instance(); };
  shell.makeZoomOptions = []() -> QWidget* { return new properties::ZoomOptions(); };
  // The edit toolbar sits in the palette, so the palette's maker hands it over.
  std::function<QWidget*()> palette = shell.makePalette;
  // The earlier maker is captured by value. Calling shell.makePalette from inside the lambda would
  // call the lambda itself without end. A second start does not stack wrappers, since
  // wireViewIntoControl() first assigns a plain maker again.
  shell.makePalette = [palette]() -> QWidget* {
    QWidget* p = palette ? palette() : nullptr;
    // Only the shared palette gets the edit toolbar; a null or any other widget is passed through
    // as it is.
    if (p == &view::UILibrary::instance()) view::UILibrary::instance().setToolBar(&properties::PropertiesToolBar::instance());
    return p;
  };
  shell.resetHooks.push_back([] { properties::Properties::instance().clear(); });
}

void wireServerIntoControl() { control::setServerBridge(control::makeServerClientBridge()); }

void wireComponentsIntoControl() { control::setNotices(control::makeKitNotices()); }

void wireBusinessIntoOperations() { business::DocCollabrations::registerPublisher(); }

void wireBusinessIntoControl() {
  control::CreateLayout& shell = control::CreateLayout::instance();
  shell.collaborationStart = [] {
    business::DocCollabrations& c = business::DocCollabrations::instance();
    c.startFerrow();
    c.sendDocOpen();
  };
  shell.collaborationClose = [] { business::DocCollabrations::instance().sendDocClose(); };
}

void wireServerIntoComponents() {
  // Unlike the makers, loader() is evaluated right here, during wiring.
  components::CustomImageLoader::setPictureLoader(server::NetworkPictureLoader::instance().loader());
}

void wireShareIntoControl() {
  control::CreateLayout::instance().makeShareView = []() -> platform::ui::UIComponent* {
    auto* view = new share::DocShareView;
    // The name is read when the view is made, so it is that of the document current at that
    // moment.
    view->setDocName(model::ManageModel::instance().strDocName);
    return view;
  };
}

void wireContactsIntoControl() {
  control::CreateLayout& shell = control::CreateLayout::instance();
  shell.makeContactsPanel = []() -> platform::ui::UIComponent* { return new contacts::Contacts; };
  shell.makeUserProfile = []() -> platform::ui::UIComponent* {
    auto* form = new contacts::UserProfile;
    form->setIsEdit(true);
    // Likewise read per form, so a form made after another login shows the new name.
    form->setUserName(model::ManageModel::instance().strUserName);
    return form;
  };
}

}  // namespace app
