#pragma once

// Drawing a connector out of a shape's glue dot and gluing its ends. It owns the state of one
// drawing from touch-down to release (the start shape and point, the new connector's element,
// id and add operation, its own move, release and roll-out listeners on the canvas), the
// hand-over to the drag engine (the views and handle last handed to it, the glue dot picked,
// the connector being glued), the connector flag, the kind of connector drawn next, and the
// add-next menu that a connector drawn out into the free page opens.
//
// The canvas owns it and forwards its public connector members here. Sources:
// ConnectorDrawing.cpp (drawing and gluing) and ConnectorAddNextMenu.cpp.

#include "platform/EventDispatcher.h"
#include "platform/Matrix.h"
#include "view/services/EditorServices.h"

#include <pugixml.hpp>

#include <string>

namespace view {

class Editor;
class Selection;
class TouchEvent;

// A glue dot found by a glue hit test.
struct GlueMatch {
  ElementView* control = nullptr;
  int button = -1;  // index of the glue dot
  explicit operator bool() const { return control != nullptr; }
};

class ConnectorDrawing {
 public:
  // `page` is the canvas's page tree reference, read at each use (a document open replaces it).
  // The drawing registers with `selection` to hear of views leaving the page.
  ConnectorDrawing(Editor& canvas, const pugi::xml_node& page, Selection& selection);
  ConnectorDrawing(const ConnectorDrawing&) = delete;
  ConnectorDrawing& operator=(const ConnectorDrawing&) = delete;

  bool isConnectorSelected() const { return isConnectorSelected_; }
  // Setting it true drops the shape selection and shows the connector selection's targets in
  // the properties bar; clearing it has no other effect.
  void setConnectorSelected(bool selected);
  const std::string& connectorName() const { return connectorName_; }
  void setConnectorName(const std::string& name) { connectorName_ = name; }

  // The glue dot a new connector starts from; during an end drag the drag engine keeps here
  // the dot under the dragged end.
  GlueMatch& selectedGlueButton() { return selectedGlueButton_; }
  const GlueMatch& selectedGlueButton() const { return selectedGlueButton_; }
  // What the drag engine was last handed: the views (the first is the connector being glued)
  // and the handle's name.
  void noteDragViews(const Views& views) { dragViews_ = views; }
  void noteScaleType(const std::string& handle) { scaleType_ = handle; }

  // A connector element of that kind at `start` (page units) in a scratch document of its own;
  // resets the palette pick. Null without a kind.
  pugi::xml_node buildConnectorSource(const std::string& kind, platform::Point start, double w = 0,
                                      double h = 0);
  // Starts drawing from the remembered glue dot, out of `startShape`.
  void drawConnector(ElementView* startShape);
  // Glues or frees the end of the connector last handed to the drag engine.
  void setConnectorCoordinates(const std::string& kind, ElementView* shape);
  void refreshConnector(ElementView* shape, double oldWidth, double oldHeight);

  bool isAddNextMenuOpen() const { return addNextConnector_ != nullptr; }
  ElementView* addNextConnector() const { return addNextConnector_; }
  void listChangeHandler(pugi::xml_node entry);
  // The shape pick menu was closed.
  void menuClosed() { addNextConnector_ = nullptr; }

  // The page is cleared: the drawing lets go of every view it holds.
  void clear();

 private:
  // A view leaves the page: the drawing lets go of it, and the add-next menu open for it closes.
  void forget(ElementView* v);
  void mouseMoveDrawConnector(const TouchEvent& e);
  void mouseUpDrawConnector(const TouchEvent& e, bool rolledOut);
  void removeDrawConnectorEvents();
  void openAddNextMenu(ElementView* connector);

  Editor& canvas_;
  const pugi::xml_node& page_;
  Selection& selection_;
  pugi::xml_document scratch_;
  std::string connectorName_ = "Curve";
  bool isConnectorSelected_ = false;
  GlueMatch selectedGlueButton_;
  Views dragViews_;
  std::string scaleType_;

  // One drawing.
  ElementView* connectorShape_ = nullptr;
  platform::Point ptConnectorStart_;
  pugi::xml_node xmlConnector_;
  bool boolConnector_ = false;
  OperationPtr connectorAddOp_;
  std::string connectorId_;
  ElementView* uiCurrentConnector_ = nullptr;
  platform::EventDispatcher::ListenerId drawMoveId_ = 0, drawUpId_ = 0, drawOutId_ = 0;
  bool drawing_ = false;
  ElementView* addNextConnector_ = nullptr;
};

}  // namespace view
