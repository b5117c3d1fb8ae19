#pragma once

// The frame that shows the shape selection: fitted around the union of its targets' boxes,
// a 3-unit outline, the one resize handle at its bottom-right corner and, for a single
// shape, the glue buttons from which connectors are drawn.

#include "model/util/Singleton.h"
#include "view/DrawItem.h"
#include "view/services/EditorServices.h"

#include <optional>
#include <string>
#include <vector>

namespace view {

class Editor;

class TransformTool : public DrawItem {
  Q_OBJECT
 public:
  static inline const std::string SCALE_TRANSFORM = "transformScale";
  static inline const std::string SCALE_BOTTOM_RIGHT = "transformScaleBottomRight";

  // The one the canvas made with its children.
  static TransformTool& instance();
  // Made once, by the canvas, which it reads for its zoom, position and locks.
  static TransformTool& make(Editor& canvas);
  TransformTool(const model::SingletonKey& key, Editor& canvas);

  const Views* targets() const { return targets_ ? &*targets_ : nullptr; }
  void setTargets(const Views* targets);
  // Drops a target that is already freed, without reading it; true when it was one.
  bool letGo(const ElementView* v);
  const Ids& targetsID() const { return targetsID_; }
  void activate() { setVisible(true); }
  void deactivate() { setVisible(false); }
  void updateBounds();
  void resize();
  void checkGluePoints();
  int isTargetSelected(const std::string& name) const;
  bool isTargetTextEdit() const;
  std::vector<pugi::xml_node> getTargetsXml() const;
  bool isTargetsEditable() const { return isTargetsEditable_; }
  void setTargetsEditable(bool editable);
  bool isSingleTarget() const { return isSingleTarget_; }
  bool isLockLook() const { return isTargetLocked_; }

  double frameWidth() const { return width_; }
  double frameHeight() const { return height_; }
  void setFrameSize(double w, double h) {
    width_ = w;
    height_ = h;
  }
  DrawItem* scaleHandle() const { return btnScaleBottomRight_; }
  std::vector<DrawItem*> glueButtons() const { return glueButtons_; }
  bool glueButtonsVisible() const { return glueButtonSprite_ && glueButtonSprite_->isVisible(); }

 private:
  static const model::SingletonKey& key();
  Editor& canvas_;
  std::optional<Views> targets_;
  Ids targetsID_;
  bool isTargetsEditable_ = false;
  bool isSingleTarget_ = false;
  bool isTargetLocked_ = false;
  double width_ = 0, height_ = 0;
  DrawItem* btnScaleBottomRight_ = nullptr;
  DrawItem* glueButtonSprite_ = nullptr;
  std::vector<DrawItem*> glueButtons_;
};

}  // namespace view
