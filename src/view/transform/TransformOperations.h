#pragma once

// The drag engine: turns one finger drag handed over by the canvas (a move of the selection,
// a resize from the frame's handle, or a connector end) into at most one geometry operation,
// and owns the re-gluing rule that puts glued connector ends back onto their glue points.
// The canvas makes it with the selection, whose frame and handles a drag moves; it hears
// there of views leaving the page, and a drag that carries one ends.

#include "model/util/Singleton.h"
#include "platform/EventDispatcher.h"
#include "platform/Matrix.h"
#include "view/DrawItem.h"
#include "view/services/EditorServices.h"

#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace view {

class Editor;
class Selection;
class TransformTool;
class ConnectorSelector;
class TouchEvent;
class DrawItem;

class TransformOperations {
 public:
  // The one the canvas made with its children.
  static TransformOperations& instance();
  // Made once, by the canvas: the drags run on its touches and on its selection.
  static TransformOperations& make(Editor& canvas, Selection& selection);
  TransformOperations(const model::SingletonKey& key, Editor& canvas, Selection& selection);

  void moveTargets(const Views& views);
  void scaleTargets(const Views& views, const std::string& scaleType, bool undoable = true);
  void checkIfShapeHasConnectors(ElementView* shape, bool repick = false);
  // Puts the glued ends of one connector back onto the glue points of their shapes (ends
  // glued to an id without a view stay where they are).
  void reglueConnector(ElementView* connector);
  void assignConnectorShapes();
  bool isDragging() const { return moveAttached_ || scaleAttached_; }
  DrawItem* ghostBox() const { return uiMoveShape_; }

 private:
  static const model::SingletonKey& key();
  void mouseMoveShapes(const TouchEvent& e);
  void mouseUpShapes();
  void mouseMoveShapeScale(const TouchEvent& e);
  void mouseUpShapeScale();
  // A view leaves the page: a drag that carries it ends where it is and records nothing.
  void forget(ElementView* v);
  void putGhostAway();
  void clearMoveData();
  void clearScaleData();
  void resizeConnector(ElementView* shape, ElementView* connector);

  Editor& canvas_;
  Selection& selection_;
  Views arrTargets_;
  // A single locked target: the drag moves nothing.
  bool targetLocked_ = false;
  bool isUndoable_ = true;
  std::string strScaleType_;
  bool firstMove_ = true;
  // Move drag.
  platform::Point ptOffset_, ptStart_, ptStartTool_;
  // Where the finger went down: a hold ends once the finger is more than 5 pixels from it.
  platform::Point ptPress_;
  std::vector<platform::Point> arrAssetMovePoints_;
  std::vector<Box> before_;
  std::vector<std::optional<Box>> afterMove_;
  bool hasAfter_ = false;
  DrawItem* uiMoveShape_ = nullptr;
  QPointer<DrawItem> spareGhost_;
  // Resize and end drag.
  QRectF rectBeforeScale_;
  platform::Point ptScaleOffset_;
  std::vector<std::optional<Box>> afterScale_;
  bool hasBefore_ = false;
  Attributes glueBefore_;
  bool moveAttached_ = false, scaleAttached_ = false;
  platform::EventDispatcher::ListenerId moveId_ = 0, upId_ = 0, outId_ = 0;
};

}  // namespace view
