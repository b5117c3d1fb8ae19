/*
 * Holds stored operations in two vectors with the newest at the back, and passes them from one to
 * the other on undo and redo. Callers reach the shared object through instance().
 */
#pragma once

// The bounded undo history: done operations (at most 21) and undone ones.

#include "model/util/Singleton.h"
#include "view/services/EditorServices.h"

#include <vector>

namespace operations {

class UndoRedoManager {
 public:
  static UndoRedoManager& instance();
  explicit UndoRedoManager(const model::SingletonKey& key);

  void storeOperations(view::OperationPtr op, bool changed = true);
  void undo();
  void redo();
  void clearRedo() { _arrRedoStack.clear(); }
  void clearStack();
  void enablePropertiesUndoRedo();

  const std::vector<view::OperationPtr>& undoStack() const { return _arrUndoStack; }
  const std::vector<view::OperationPtr>& redoStack() const { return _arrRedoStack; }
  static constexpr int intMaxUndoLimit = 20;

 private:
  // Private, so outside code cannot obtain the key that the constructor checks.
  static const model::SingletonKey& key();
  std::vector<view::OperationPtr> _arrUndoStack;
  std::vector<view::OperationPtr> _arrRedoStack;
};

}  // namespace operations
