#pragma once

// The selection of one connector: a handle at each of its ends, its highlight on while shown,
// and the joint circle at a dragged end that is over a glue dot.

#include "model/util/Singleton.h"
#include "view/DrawItem.h"
#include "view/services/EditorServices.h"

#include <optional>
#include <string>

namespace view {

class Editor;

class ConnectorSelector : public DrawItem {
  Q_OBJECT
 public:
  static inline const std::string CONNECTOR_SCALE = "connectorScale";
  static inline const std::string CONNECTOR_START_SCALE = "connectorScaleStart";
  static inline const std::string CONNECTOR_END_SCALE = "connectorScaleEnd";

  // The one the canvas made with its children.
  static ConnectorSelector& instance();
  // Made once, by the canvas, which it reads for its zoom and position.
  static ConnectorSelector& make(Editor& canvas);
  ConnectorSelector(const model::SingletonKey& key, Editor& canvas);

  const Views* targets() const { return targets_ ? &*targets_ : nullptr; }
  void setTargets(const Views* targets);
  // Drops a target that is already freed, without reading it; true when it was one.
  bool letGo(const ElementView* v);
  const Ids& targetsID() const { return targetsID_; }
  void updateBounds();
  void resetResizeMove();
  void activate();
  void deactivate();
  struct Coords {
    std::optional<double> x1, y1, x2, y2;
  };
  void setCoordinates(const Coords& c);
  void resize();
  void showConnectorJoint(const std::string& end);
  bool isJointVisible() const { return joint_ && joint_->isVisible(); }
  void reset() {}
  std::vector<pugi::xml_node> getTargetsXml() const;
  void setTargetsEditable(bool editable);

  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double selWidth() const { return x2 - x1; }
  double selHeight() const { return y2 - y1; }
  DrawItem* startHandle() const { return uiScale1_; }
  DrawItem* endHandle() const { return uiScale2_; }

 private:
  static const model::SingletonKey& key();
  Editor& canvas_;
  std::optional<Views> targets_;
  Ids targetsID_;
  bool isTargetsEditable_ = false;
  DrawItem* ciScale1_ = nullptr;
  DrawItem* ciScale2_ = nullptr;
  DrawItem* uiScale1_ = nullptr;
  DrawItem* uiScale2_ = nullptr;
  DrawItem* joint_ = nullptr;
};

}  // namespace view
