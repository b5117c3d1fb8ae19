/*
 * Declares classes that each package one edit of the page with the data needed to carry it out,
 * take it back and repeat it. The shared base holds the canvas, and each concrete class overrides
 * the same four methods: doOperation, undo, redo and payload. UndoRedoManager keeps stored
 * operations and calls their undo and redo later, so an object must still hold valid data long
 * after its edit. For that reason the move, scale, align, property, text and shape-change classes
 * have fields for both old and new values, while the add, delete and shape-change classes own XML
 * documents.
 */
#pragma once

// The nine edit operations of the page and their registration with the canvas. Each acts on
// the canvas it is handed at construction.

#include "operations/IOperations.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace operations {

using view::Attributes;
using view::Box;
using view::Ids;
using view::Views;

// Registers the builders of the edit operations with the canvas (called at start-up).
void registerOperations();

// An edit of the open page, acting on the canvas it is handed.
class CanvasOperation : public IOperations {
 protected:
  explicit CanvasOperation(view::Editor& canvas) : canvas_(canvas) {}
  // A reference, not ownership: the canvas must outlive the operation, including the time it waits
  // in the undo history.
  view::Editor& canvas_;
};

class AddShapesOperation : public CanvasOperation {
 public:
  AddShapesOperation(view::Editor& canvas, std::vector<pugi::xml_node> elements, view::AddFlags flags);
  void doOperation() override;
  void undo() override;
  void redo() override;
  platform::Record payload() const override;

  const int intPageNumber = 0;
  // An xml_node is only a handle, so these elements can be used only while the document that owns
  // them lives and they have not been removed from it.
  std::vector<pugi::xml_node> arrShapesXml;
  Ids arrAddedShapesID;
  int intAddedShapeCount = 0;
  bool isNew = false;
  bool isDuplicate = false;
  view::ElementView* uiShape = nullptr;

  // The canvas's report that one view finished its creation.
  void onShapeCreated(view::ElementView* v);
  bool isComplete() const { return complete_; }

 private:
  // A string inserted twice is held once, so the size counts distinct entries.
  std::set<std::string> created_;
  bool complete_ = false;
  std::unique_ptr<pugi::xml_document> kept_;  // the elements as they were when undone
};

class DeleteShapesOperation : public CanvasOperation {
 public:
  DeleteShapesOperation(view::Editor& canvas, pugi::xml_node page, Ids ids);
  void doOperation() override;
  void undo() override;
  void redo() override;
  platform::Record payload() const override;

  Ids arrShapesID;
  std::vector<pugi::xml_node> arrShapesData;  // copies of the removed elements

 private:
  // The xml_node handles own nothing, so copied elements need a document that lives as long as the
  // operation does; this member is destroyed together with it.
  pugi::xml_document data_;
};

class MoveShapesOperation : public CanvasOperation {
 public:
  MoveShapesOperation(view::Editor& canvas, pugi::xml_node page, Ids ids, std::vector<Box> prev, std::vector<std::optional<Box>> curr);
  void doOperation() override;
  void undo() override;
  void redo() override;
  platform::Record payload() const override;

  // The constructor takes the old boxes as plain Box values, yet both lists store optionals, so
  // code reading either one must test an entry before using it.
  std::vector<std::optional<Box>> arrPrevMoveCoords;
  std::vector<std::optional<Box>> arrCurrMoveCoords;
  Ids arrShapesID;
  Views arrShapes;
  pugi::xml_node xmlPage;
};

class ScaleShapesOperation : public CanvasOperation {
 public:
  ScaleShapesOperation(view::Editor& canvas, Ids ids, std::vector<Box> prev, std::vector<std::optional<Box>> curr,
                       std::optional<Attributes> glueBefore = std::nullopt,
                       std::optional<Attributes> glueAfter = std::nullopt);
  void doOperation() override;
  void undo() override;
  void redo() override;
  platform::Record payload() const override;

  Ids arrShapesID;
  Views arrShapes;
  std::vector<std::optional<Box>> arrPrevScaleCoords;
  std::vector<std::optional<Box>> arrCurrScaleCoords;
  // Both glue values default to nullopt in the constructor, so a caller can leave them out;
  // nullopt is a different state from an empty Attributes value.
  std::optional<Attributes> glueBefore;
  std::optional<Attributes> glueAfter;

 private:
  void swap();
};

struct AlignChange {
  std::string property;  // "x" or "y"
  // One entry carries one coordinate, so {"x", 40} and {"y", 25} are two separate changes.
  double value = 0;
};

class AlignPropertyChangeOperation : public CanvasOperation {
 public:
  AlignPropertyChangeOperation(view::Editor& canvas, Ids ids, std::vector<AlignChange> changes);
  void doOperation() override;
  void undo() override;
  void redo() override;
  platform::Record payload() const override;

  Views arrShapes;
  Ids arrShapesID;
  std::vector<AlignChange> arrChangedProperties;
  std::vector<AlignChange> arrExistingProperties;
};

struct PropertyChange {
  std::string prop;
  std::string value;
};

class PropertyChangeOperation : public CanvasOperation {
 public:
  PropertyChangeOperation(view::Editor& canvas, std::optional<Ids> ids, std::vector<PropertyChange> changes,
                          std::optional<std::string> styleType = std::nullopt);
  void doOperation() override;
  void undo() override;
  void redo() override;
  platform::Record payload() const override;

  // An absent list and an empty list are different states: nullopt means no ids were given at all.
  std::optional<Ids> arrShapesID;
  std::vector<PropertyChange> arrChangedProperties;
  std::vector<PropertyChange> arrExistingProperties;
  std::optional<std::string> strStyleType;
};

class TextChangeOperation : public CanvasOperation {
 public:
  TextChangeOperation(view::Editor& canvas, Ids ids, std::string text);
  void doOperation() override;
  void undo() override;
  void redo() override;
  platform::Record payload() const override;

  Ids arrShapesID;
  std::string strChange;
  std::string strExisting;
};

class LockShapesOperation : public CanvasOperation {
 public:
  LockShapesOperation(view::Editor& canvas, Ids ids, bool lock);
  void doOperation() override;
  void undo() override;
  void redo() override;
  platform::Record payload() const override;

  Views arrShapes;
  Ids arrShapesID;
  bool boolLock;
};

class ShapeChangeOperation : public CanvasOperation {
 public:
  ShapeChangeOperation(view::Editor& canvas, Ids ids, pugi::xml_node change, pugi::xml_node existing);
  void doOperation() override;
  void undo() override;
  void redo() override;
  platform::Record payload() const override;

  Ids arrShapesID;
  // Yields the root element of the owned document, or a null node when that document is empty. The
  // pointer must be set before the call, and the returned handle dies with the document.
  pugi::xml_node xmlChange() const { return change_->document_element(); }
  pugi::xml_node xmlExisting() const { return existing_->document_element(); }
  static const std::vector<std::string>& arrProperties();

 private:
  void swap();
  std::unique_ptr<pugi::xml_document> change_;
  std::unique_ptr<pugi::xml_document> existing_;
};

}  // namespace operations
