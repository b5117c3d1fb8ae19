#pragma once

// The shape that every edit operation shares: apply the change through the views, then
// store it in the undo history (when undoable), then publish it (when collaborating and
// another user is present). Undo and redo re-run it with swapped data and never store it.

#include "platform/Value.h"
#include "view/services/EditorServices.h"

#include <memory>
#include <string>

namespace operations {

class IOperations : public view::EditOperation, public std::enable_shared_from_this<IOperations> {
 public:
  bool isUndoable() const override { return isUndoable_; }
  void setUndoable(bool undoable) override { isUndoable_ = undoable; }
  bool isCollaboration() const override { return isCollaboration_; }
  void setCollaboration(bool collaboration) override { isCollaboration_ = collaboration; }

  void storeOperation();
  // The record this operation publishes.
  virtual platform::Record payload() const = 0;

 protected:
  void sendCollaboration();

 private:
  bool isUndoable_ = false;
  bool isCollaboration_ = false;
};

}  // namespace operations
