/*
 * Connects the canvas and the operations to the properties bar and the edit toolbar through one
 * forwarding object. It holds no state: each call looks up the singleton it needs at that moment,
 * so registering builds neither widget. The default property sets are handed out by value, so a
 * caller can change its copy without touching the bar's defaults.
 */
#include "properties/PropertiesServices.h"

#include "properties/PanelIcons.h"
#include "properties/Properties.h"
#include "properties/PropertiesToolBar.h"
#include "view/services/EditorServices.h"

namespace properties {

namespace {

class Bar : public view::PropertiesBar {
 public:
  void setTargets(const view::Views* targets) override { Properties::instance().setTargets(targets); }
  view::Attributes defaultShapeProperties() override { return Properties::instance().objDefaultShapeProperties; }
  view::Attributes defaultTextProperties() override { return Properties::instance().objDefaultTextProperties; }
  view::Attributes defaultConnectorProperties() override { return Properties::instance().objDefaultConnectorProperties; }
  view::Attributes defaultStrokeProperties() override { return Properties::instance().objDefaultStrokeProperties; }
  void enablePasteProperty(bool on) override { PropertiesToolBar::instance().enablePasteProperty(on); }
  void enableLockProperty(bool on) override { PropertiesToolBar::instance().enableLockProperty(on); }
  void updateLockStatus() override { PropertiesToolBar::instance().updateLockStatus(); }
  void enableUndoRedo(bool undo, bool redo) override { PropertiesToolBar::instance().enableUndoRedo(undo, redo); }
  void resetSketchMode(bool on) override { PropertiesToolBar::instance().resetSketchMode(on); }
};

}  // namespace

void registerProperties() {
  // Static because its address is handed over below and has to stay valid after this function
  // returns.
  static Bar bar;
  registerPanelIcons();
  view::Properties::set(&bar);
}

}  // namespace properties
