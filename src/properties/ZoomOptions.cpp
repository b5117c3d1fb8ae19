/*
 * Builds the two zoom buttons and sends both clicks to press, which tells them apart by name.
 * press changes the page's zoom first and then hands the current targets of the transform tool and
 * the connector selector back to the editor, so their display matches the new scale.
 */
#include "properties/ZoomOptions.h"

#include "components/framework/Controls.h"
#include "properties/PanelIcons.h"
#include "view/Editor.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

namespace properties {

ZoomOptions::ZoomOptions(QWidget* parent) : UIComponent(parent) {
  setName("ZoomOptions");
  resize(WIDTH, HEIGHT);
}

void ZoomOptions::createChildren() {
  auto make = [this](const char* name, const char* icon, int x) {
    auto* b = new components::Button(this);
    b->setName(name);
    b->setStyleName("PropToolIconButton");
    b->setStyle("backgroundColor", 0x313131);
    b->setStyle("backgroundAlpha", 0);
    b->setStyle("cornerRadius", 0);
    b->setIcon(panelIcon(icon, 36));
    b->setGeometry(x, 0, 65, 45);
    addChild(b);
    const std::string n = name;
    b->addEventListener(UIComponent::EVENT_CLICK, [this, n](platform::Event&) { press(n); }, this);
    return b;
  };
  reset_ = make("ZoomResetMode", "icon_zoom_reset", 0);
  // The first button is 65 wide, so 66 leaves a gap of one pixel, and the second ends at 131,
  // which is WIDTH.
  showAll_ = make("ZoomShowAllMode", "icon_zoom_showall", 66);
}

void ZoomOptions::press(const std::string& name) {
  view::Editor& ed = view::Editor::instance();
  // These texts must match the names given in createChildren; any other name leaves the zoom alone
  // and only refreshes the selection.
  if (name == "ZoomResetMode") {
    ed.resetPagePosition();
    ed.setZoomPage(1);
  } else if (name == "ZoomShowAllMode") {
    ed.zoomToContent();
  }
  if (const view::Views* t = view::TransformTool::instance().targets()) {
    // The list belongs to the tool that is about to be shown again. Handing over a copy keeps the
    // argument intact even if the tool's own list changes during the call.
    view::Views copy = *t;
    ed.showTransformTool(&copy);
  }
  if (const view::Views* c = view::ConnectorSelector::instance().targets()) {
    view::Views copy = *c;
    ed.showConnectorSelector(&copy);
  }
}

}  // namespace properties
