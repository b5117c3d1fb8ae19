/*
 * Keeps the edit history as two stacks: undo and redo move one operation between them, and storing
 * a new operation empties the redo stack. After each of these steps the properties panel, if there
 * is one, is told which stacks have entries.
 */
#include "operations/UndoRedoManager.h"

#include "view/ModelAccess.h"

namespace operations {

const model::SingletonKey& UndoRedoManager::key() {
  static const model::SingletonKey k;
  return k;
}

UndoRedoManager& UndoRedoManager::instance() {
  static UndoRedoManager m(key());
  return m;
}

UndoRedoManager::UndoRedoManager(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use UndoRedoManager.instance");
  clearStack();
}

void UndoRedoManager::storeOperations(view::OperationPtr op, bool changed) {
  view::model_access::markDocumentChanged(changed);
  // Tested before the push, so the stack settles at 21: with 20 entries nothing is dropped, with
  // 21 the oldest goes first.
  if (static_cast<int>(_arrUndoStack.size()) > intMaxUndoLimit) _arrUndoStack.erase(_arrUndoStack.begin());
  _arrUndoStack.push_back(std::move(op));
  _arrRedoStack.clear();
  enablePropertiesUndoRedo();
}

void UndoRedoManager::undo() {
  if (!_arrUndoStack.empty()) {
    view::OperationPtr op = _arrUndoStack.back();
    op->undo();
    // Removes whatever is on top, so op->undo() must not store or clear operations itself.
    _arrUndoStack.pop_back();
    _arrRedoStack.push_back(op);
  }
  enablePropertiesUndoRedo();
}

void UndoRedoManager::redo() {
  if (!_arrRedoStack.empty()) {
    view::OperationPtr op = _arrRedoStack.back();
    op->redo();
    _arrRedoStack.pop_back();
    _arrUndoStack.push_back(op);
  }
  enablePropertiesUndoRedo();
}

void UndoRedoManager::clearStack() {
  _arrUndoStack.clear();
  _arrRedoStack.clear();
  enablePropertiesUndoRedo();
}

void UndoRedoManager::enablePropertiesUndoRedo() {
  if (auto* p = view::Properties::get()) p->enableUndoRedo(!_arrUndoStack.empty(), !_arrRedoStack.empty());
}

}  // namespace operations
