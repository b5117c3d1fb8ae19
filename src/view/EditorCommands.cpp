// The edit commands that act on the selection itself: delete and lock.

#include "view/Editor.h"

#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

namespace view {

// Just the tool that holds the targets is served and then deactivated, the transform tool first.
// With nothing selected, no deletion is started.
void Editor::doDelete() {
  if (auto* t = transformTool_->targets()) {
    Ids ids = getSelectedAssetsID(*t);
    deleteShapes(xmlPage_, ids, true, true);
    transformTool_->deactivate();
  } else if (auto* c = connectorSelector_->targets()) {
    Ids ids = getSelectedAssetsID(*c);
    deleteShapes(xmlPage_, ids, true, true);
    connectorSelector_->deactivate();
  }
}

void Editor::doLock(bool lock) {
  const Views* targets = transformTool_->targets() ? transformTool_->targets() : connectorSelector_->targets();
  // A null list here means that neither tool has a selection; without one, or without the
  // operations service, no lock operation is made.
  if (!targets || !Operations::get()) return;
  OperationPtr op = Operations::get()->lockShapes(getSelectedAssetsID(*targets), lock);
  op->setUndoable(true);
  op->setCollaboration(true);
  op->doOperation();
}

}  // namespace view
