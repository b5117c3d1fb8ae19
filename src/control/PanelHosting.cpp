// The properties bar in the menu bar, the edit toolbar in the palette, the zoom buttons at
// the stage's bottom right, and the properties bar's part of a document reset.
#include "control/CreateLayout.h"
#include "control/Services.h"
#include "properties/Properties.h"
#include "properties/PropertiesServices.h"
#include "properties/PropertiesToolBar.h"
#include "properties/ZoomOptions.h"
#include "view/components/editmode/controls/UILibrary.h"

namespace control {

void registerPanels() {
  properties::registerProperties();
  CreateLayout& shell = CreateLayout::instance();
  shell.makePropertiesBar = []() -> QWidget* { return &properties::Properties::instance(); };
  shell.makeZoomOptions = []() -> QWidget* { return new properties::ZoomOptions(); };
  std::function<QWidget*()> palette = shell.makePalette;
  shell.makePalette = [palette]() -> QWidget* {
    QWidget* p = palette ? palette() : nullptr;
    if (p == &view::UILibrary::instance()) view::UILibrary::instance().setToolBar(&properties::PropertiesToolBar::instance());
    return p;
  };
  shell.resetHooks.push_back([] { properties::Properties::instance().clear(); });
}

}  // namespace control
