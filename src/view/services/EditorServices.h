#pragma once

// What the canvas needs of the subsystems above it: the edit operations, the properties bar
// and its edit toolbar, the edit right of the open document, the shell and the sketch layer.
// Each higher subsystem registers its implementation at start-up; until one is registered
// the canvas works with the neutral defaults below (nothing shown, every right granted to a
// local document, no operations recorded).

#include "model/services/ServiceSlot.h"
#include "platform/Value.h"

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "svg/DrawSVG.h"
#include "svg/ElementBox.h"

class QGraphicsItem;

namespace view {

class Editor;
// The element view: one type for shape and connector views (see svg/DrawSVG.h).
using ElementView = svg::DrawSVG;
using Views = std::vector<ElementView*>;
using Ids = std::vector<std::string>;
using Attributes = std::map<std::string, std::string>;

using Box = svg::Box;

// One edit of the page: applied, stored in the undo history, published, undone and redone.
class EditOperation {
 public:
  virtual ~EditOperation() = default;
  virtual void doOperation() = 0;
  virtual void undo() = 0;
  virtual void redo() = 0;
  virtual bool isUndoable() const = 0;
  virtual void setUndoable(bool undoable) = 0;
  virtual bool isCollaboration() const = 0;
  virtual void setCollaboration(bool collaboration) = 0;
};
using OperationPtr = std::shared_ptr<EditOperation>;

struct AddFlags {
  bool undoable = false;
  bool collaboration = false;
  bool isNew = false;
  bool isDuplicate = false;
};

// The builders of the edit operations (registered by the operations library).
class OperationFactory {
 public:
  virtual ~OperationFactory() = default;
  virtual OperationPtr addShapes(const std::vector<pugi::xml_node>& elements, AddFlags flags) = 0;
  virtual OperationPtr deleteShapes(pugi::xml_node page, const Ids& ids) = 0;
  virtual OperationPtr moveShapes(pugi::xml_node page, const Ids& ids, const std::vector<Box>& before,
                                  const std::vector<std::optional<Box>>& after) = 0;
  // `glueBefore` and `glueAfter` (connector end drags only): the connector's glue attributes
  // before and after the drag, so that undo and redo restore them with its box.
  virtual OperationPtr scaleShapes(const Ids& ids, const std::vector<Box>& before,
                                   const std::vector<std::optional<Box>>& after,
                                   const std::optional<Attributes>& glueBefore = std::nullopt,
                                   const std::optional<Attributes>& glueAfter = std::nullopt) = 0;
  virtual OperationPtr textChange(const Ids& ids, const std::string& text) = 0;
  virtual OperationPtr lockShapes(const Ids& ids, bool lock) = 0;
  virtual OperationPtr shapeChange(const Ids& ids, pugi::xml_node newElement, pugi::xml_node currentElement) = 0;
  // The undo history's refresh of the Undo and Redo buttons.
  virtual void enablePropertiesUndoRedo() = 0;
};

// The properties bar and the edit toolbar.
class PropertiesBar {
 public:
  virtual ~PropertiesBar() = default;
  virtual void setTargets(const Views* targets) = 0;
  virtual Attributes defaultShapeProperties() = 0;
  virtual Attributes defaultTextProperties() = 0;
  virtual Attributes defaultConnectorProperties() = 0;
  virtual Attributes defaultStrokeProperties() = 0;
  virtual void enablePasteProperty(bool enabled) = 0;
  virtual void enableLockProperty(bool enabled) = 0;
  virtual void updateLockStatus() = 0;
  virtual void enableUndoRedo(bool undoEnabled, bool redoEnabled) = 0;
  virtual void resetSketchMode(bool on) = 0;
};

// The initial default property sets, used while no properties bar is registered.
Attributes initialShapeProperties();
Attributes initialTextProperties();
Attributes initialConnectorProperties();
Attributes initialStrokeProperties();

// The edit right of the open document.
class DocumentPermission {
 public:
  virtual ~DocumentPermission() = default;
  virtual bool isEdit() = 0;
};

// The shell's hooks around the canvas.
class ShellHooks {
 public:
  virtual ~ShellHooks() = default;
  virtual bool isEditPermission() = 0;
  virtual void documentRenderingComplete() = 0;
  virtual void removeInitBG() = 0;
  virtual void setSketchMode(bool on) = 0;
  // Width of the application root (0: use the canvas's own width plus the palette).
  virtual double appStageWidth() = 0;
};

// The sketch layer (stroke capture and recognition) that sketch mode puts over the page.
class SketchLayer {
 public:
  virtual ~SketchLayer() = default;
  virtual QGraphicsItem* item() = 0;
  virtual void init(Editor* touchSource, QGraphicsItem* inkLayer) = 0;
  virtual void addEvents() = 0;
  virtual void addMouseMoveEvent() = 0;
  virtual void startCapture() = 0;
  virtual void stopCapture() = 0;
  virtual void clearAll() = 0;
  virtual void removeAllItems() = 0;
};

using Operations = services::ServiceSlot<OperationFactory>;
using Properties = services::ServiceSlot<PropertiesBar>;
using Permission = services::ServiceSlot<DocumentPermission>;
using Shell = services::ServiceSlot<ShellHooks>;

}  // namespace view
