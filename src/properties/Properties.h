#pragma once

// The properties bar: the strip at the top of the editor through which the selection is
// styled. Three tabs (Shape, Connector, Text) and four panels (shape, stroke, connector,
// text). The canvas hands it the selected views on every selection change; the bar reads
// the selected page elements into one value list per kind of panel, picks the tab and the
// panels to show, has the panels show the values, and switches the edit toolbar's
// selection-dependent buttons. With nothing selected the panels edit the four default
// property sets, which the add operation copies onto every new object.
//
// Panels change with fades: at most one hide fade and one show fade (300 ms each) run at a
// time, and a request made meanwhile replaces the one that waits.

#include "model/util/Singleton.h"
#include "platform/ui/UIComponent.h"
#include "properties/PropertyValues.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace components {
class ToggleButton;
}
namespace platform::ui {
class Tween;
}

namespace properties {

class PropertyPanel;
class ShapeProperties;
class StrokeProperties;
class ConnectorProperties;
class TextProperties;

class Properties : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static Properties& instance();
  static bool exists();
  // Throws "Invalid Singleton access.  Use Properties.instance" for any other caller.
  explicit Properties(const model::SingletonKey& key);
  ~Properties() override;

  static constexpr double FADE_MS = 300;
  static constexpr int PANEL_X = 160;

  void setTargets(const view::Views* targets);
  const view::Views* targets() const { return targets_ ? &*targets_ : nullptr; }

  const std::string& mode() const { return mode_; }
  void setMode(const std::string& mode);
  bool isTargetChanged = true;
  // The ids of the page elements last handed in (none in default mode).
  const std::optional<view::Ids>& dataProviderIds() const { return dataIds_; }

  std::optional<ValueList> arrLineProperties;
  std::optional<ValueList> arrTextProperties;
  std::optional<ValueList> arrStrokeProperties;
  std::optional<ValueList> arrShapeProperties;

  Attributes objDefaultShapeProperties;
  Attributes objDefaultTextProperties;
  Attributes objDefaultConnectorProperties;
  Attributes objDefaultStrokeProperties;

  // Document reset: Shape tab, shape panel shown at once, the initial default sets.
  void clear();
  // Places the tab buttons.
  void setXY();

  components::ToggleButton* shapeTab() const { return tabs_[0]; }
  components::ToggleButton* connectorTab() const { return tabs_[1]; }
  components::ToggleButton* textTab() const { return tabs_[2]; }
  ShapeProperties& shapePanel() const;
  StrokeProperties& strokePanel() const;
  ConnectorProperties& connectorPanel() const;
  TextProperties& textPanel() const;
  bool isHideFadeRunning() const { return hideFade_ != nullptr; }
  bool isShowFadeRunning() const { return showFade_ != nullptr; }
  const std::vector<PropertyPanel*>& waitingPanels() const { return waiting_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  struct Fade;
  static const model::SingletonKey& key();
  void setDataProvider(const std::vector<pugi::xml_node>* elements);
  void readElement(const pugi::xml_node& element);
  void releaseTabs();
  void selectTab(int index);
  void pressShape();
  void pressText();
  void pressConnector();
  void placeConnectorBesideStroke();
  void request(std::vector<PropertyPanel*> panels);
  std::vector<PropertyPanel*> shownSet() const;
  void showWaiting();
  void stopFades();
  void fitWidth();
  void resetDefaults();

  std::optional<view::Views> targets_;
  std::optional<view::Ids> dataIds_;
  std::string mode_;
  components::ToggleButton* tabs_[3] = {nullptr, nullptr, nullptr};
  std::vector<PropertyPanel*> waiting_;
  std::unique_ptr<Fade> hideFade_;
  std::unique_ptr<Fade> showFade_;
};

}  // namespace properties
