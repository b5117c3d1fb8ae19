// The rubber band: a drag from the free page selects what its box touches.

#include "view/Editor.h"

#include "view/EditorSupport.h"
#include "view/ViewAccess.h"

namespace view {

using namespace editor_support;

void Editor::groupControls(platform::Point p) {
  // Stays false until the first move, so a press and release without a drag selects nothing.
  isGrouped_ = false;
  ptGroupStart_ = p;
  // Listeners of an unfinished drag go first; otherwise their ids would be overwritten below and
  // they could no longer be removed.
  removeMouseMoveGroupControls();
  isGroupEvents_ = true;
  grpMoveId_ = addEventListener(
      TouchEventTypes::MOUSE_MOVE, [this](platform::Event& e) { mouseMoveEditorGroup(static_cast<TouchEvent&>(e)); },
      this);
  grpUpId_ = addEventListener(
      TouchEventTypes::MOUSE_UP, [this](platform::Event& e) { mouseUpEditorGroup(static_cast<TouchEvent&>(e)); },
      this);
  grpOutId_ = addEventListener(
      TouchEventTypes::ROLL_OUT, [this](platform::Event& e) { mouseUpEditorGroup(static_cast<TouchEvent&>(e)); },
      this);
}

void Editor::removeMouseMoveGroupControls() {
  // Makes a repeated call do nothing, so ids already given up are not removed again.
  if (!isGroupEvents_) return;
  isGroupEvents_ = false;
  removeEventListener(TouchEventTypes::MOUSE_MOVE, grpMoveId_);
  removeEventListener(TouchEventTypes::MOUSE_UP, grpUpId_);
  removeEventListener(TouchEventTypes::ROLL_OUT, grpOutId_);
}

void Editor::mouseMoveEditorGroup(const TouchEvent& e) {
  if (!ptGroupStart_) return;
  drawBox(*ptGroupStart_, {e.stageX, e.stageY});
  isGrouped_ = true;
}

void Editor::mouseUpEditorGroup(const TouchEvent&) {
  removeMouseMoveGroupControls();
  if (isGrouped_) {
    // The bounds are taken before the drawn box is cleared. Only views lying wholly inside them
    // are found.
    QRectF r = boxBoundsInPage();
    shGroupSelector_->graphics().clear();
    shGroupSelector_->graphicsChanged();
    Views found = getObjectsUnderRectangle(r);
    // A connector found alone goes to the connector selector; several connectors, or a mix with
    // shapes, go to the transform tool. An empty box leaves the selection as it was.
    if (found.size() == 1 && va::isConnector(found.front()))
      showConnectorSelector(&found);
    else if (!found.empty())
      showTransformTool(&found);
    viewport()->update();
  }
  ptGroupStart_.reset();
  isGrouped_ = false;
}

}  // namespace view
