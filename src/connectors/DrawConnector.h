#pragma once

// The connector view: the element view of a page element of type "connector". It routes the
// connector between the glue sides of its two ends (step, curve or straight), keeps the
// route text, the strokes, the drawn box and the arrowhead groups of its element current in
// the document, and draws the connector from its own fields: the route, a wide invisible
// touch line along it, two arrowhead sprites and the label centred at half the route.
//
// Display layers, bottom to top: route, label background, touch line, start arrowhead, end
// arrowhead, then the label and the label's edit area.

#include "connectors/Arrowheads.h"
#include "connectors/ConnectorRouter.h"
#include "svg/DrawSVG.h"

#include <QPointer>

#include <cmath>
#include <string>

namespace connectors {

class DrawConnector : public svg::DrawSVG {
  Q_OBJECT
 public:
  explicit DrawConnector(platform::Record creationProperties = {}, QGraphicsItem* parent = nullptr);
  ~DrawConnector() override;

  enum : int { Type = ConnectorViewType };
  int type() const override { return Type; }

  // ---- Binding and glue -------------------------------------------------------------------
  void setXmlData(pugi::xml_node element) override;
  // Binds a view about to be placed on the canvas: as setXmlData, but the route is left
  // undrawn, for the placing (setCoordinates) draws it.
  void bindForCreation(pugi::xml_node element);
  // Places a view about to enter the canvas (setCoordinates, which draws it); its entry into
  // the scene then lays it out without drawing the same route again.
  void setCoordinatesForCreation(const svg::Box& box) override;

  // The glued shape's id, empty when the end is free.
  const std::string& startShapeID() const { return startShapeID_; }
  const std::string& endShapeID() const { return endShapeID_; }
  // Stores the id and writes the attribute of the same name; an empty id or "null" also
  // frees that end's glue position. Only on a view of type "connector". Does not re-route.
  void setStartShapeID(const std::string& id);
  void setEndShapeID(const std::string& id);

  const std::string& gluePositionStart() const { return gluePositionStart_; }
  const std::string& gluePositionEnd() const { return gluePositionEnd_; }
  // A non-empty glue position re-routes at once; writing the attribute is the caller's task.
  void setGluePositionStart(const std::string& side);
  void setGluePositionEnd(const std::string& side);

  const std::string& arrowStart() const { return arrowStart_; }
  const std::string& arrowEnd() const { return arrowEnd_; }
  // Sets the style and rebuilds the arrowheads, which ends with a drawing.
  void setArrowStart(const std::string& style);
  void setArrowEnd(const std::string& style);

  // ---- Signed extent ------------------------------------------------------------------------
  // width() and height() are the end point minus the start point, as the layout last
  // received it (not a number before); setting them neither resizes nor redraws anything.
  double boxWidth() const override { return std::isfinite(width()) ? width() : 0; }
  double boxHeight() const override { return std::isfinite(height()) ? height() : 0; }

  // Direction from the end back to the start in degrees (0..360), from the element.
  double getAngle() const;

  // ---- Attributes, strokes, position ------------------------------------------------------
  void setStrokeWidth(const platform::Value& value) override;
  void setStrokeColor(const platform::Value& value) override;
  bool setViewProperty(const std::string& name, const platform::Value& value) override;
  void setKVProperty(const std::string& name, const platform::Value& value) override;
  void setKVTextProperty(const std::string& name, const platform::Value& value) override;
  void setCoordinates(const platform::Record& box, bool dragging = false) override;

  // Selection shadow on the route layer (the connector handles switch it).
  void applyFilter(bool on);

  // ---- Label -------------------------------------------------------------------------------
  void addTextField() override;
  void updateText(const std::string& text) override;
  void removeAllItems() override;

  // Set at every re-route; the delete operation clears it.
  bool isGraphicsRedrawn = false;

  // ---- Inspection (tests and the canvas's hit tests) ---------------------------------------
  const ConnectorRouter& router() const { return router_; }
  const std::string& newGraphicsPath() const { return newGraphicsPath_; }
  bool isDragging() const { return isDragging_; }
  Point ptCenter() const { return ptCenter_; }
  // The two ends in scene coordinates at the last step or curve routing (they only order the
  // ends there: the page is zoomed by a positive factor and panned, never turned).
  Point ptStart() const { return ptStart_; }
  Point ptEnd() const { return ptEnd_; }
  // Offsets of the drawn box at the last drawing (0 where nothing was pushed out).
  const BoxOffsets& boxOffsets() const { return offsets_; }
  // The display layers (a connector that draws on demand draws when one is asked for).
  svg::DisplayNode* routeLayer() const { return drawn()->shapeDrawing.data(); }
  svg::DisplayNode* labelBackground() const { return drawn()->shBG.data(); }
  svg::DisplayNode* hitArea() const { return drawn()->spHitArea.data(); }
  svg::DisplayNode* arrowStartSprite() const { return drawn()->spArrowStart.data(); }
  svg::DisplayNode* arrowEndSprite() const { return drawn()->spArrowEnd.data(); }
  svg::LabelItem* label() const { return drawn()->lblText.data(); }

 protected:
  void createChildren() override;
  void drawShape() override;
  bool prepareDrawOnDemand() override;
  void updateDisplayList(double w, double h) override;
  void mouseDoubleClickHandler() override;
  void changeTextInput() override;
  void changingTextInput() override;
  void focusOutText() override;

 private:
  RouteInput routeInput() const;
  // The placing of setCoordinates, from a record or from a box of numbers.
  template <class BoxT>
  void place(const BoxT& box, bool dragging);
  double elementNumber(const char* name) const;
  // Re-route: route text into the element and the route fields; no drawing.
  void changeGraphicsPath();
  std::string checkGraphicsPathParameters();
  void addGraphicsPath(const std::string& d);
  void clearActualValues();
  void updateOffset(const RouteDrawing& drawing);
  void changeConnectorArrowStyles();
  void drawArrowSprite(svg::DisplayNode* sprite, const ArrowheadEnd& end, const std::string& style);
  void makeLayers();
  void makeLabel();
  void setTextSize();
  void labelUpdateComplete();
  void ensureRouteGroup();
  // The arrowheads as the route and the styles place them (updates the router's arrow
  // directions).
  ArrowheadPlan arrowPlan();
  // Makes the display of a connector that routed without drawing: layers, route, label and
  // arrowheads as its last drawing would have left them, writing nothing.
  void drawDeferred();
  // The label from the element's labeltext, above the other layers.
  void showStoredLabel();
  // Draws the route line and its wide invisible touch line into their layers.
  void paintRoute(const RouteDrawing& dr);
  DrawConnector* drawn() const {
    auto* self = const_cast<DrawConnector*>(this);
    self->ensureDrawn();
    return self;
  }

  ConnectorRouter router_;
  std::string startShapeID_;
  std::string endShapeID_;
  std::string gluePositionStart_;
  std::string gluePositionEnd_;
  std::string arrowStart_ = ARROW_NONE;
  std::string arrowEnd_ = ARROW_NONE;
  bool isArrowChanged_ = false;
  bool isDragging_ = false;
  std::string newGraphicsPath_;
  BoxOffsets offsets_;
  Point ptCenter_;
  Point ptStart_;
  Point ptEnd_;
  bool layersMade_ = false;
  bool filterOn_ = false;
  bool deferDrawing_ = false;
  bool drawnForCreation_ = false;
  bool bindingForCreation_ = false;
  // Placed by the canvas to draw on demand: every drawing until the first paint routes and
  // writes the document but makes no display.
  bool displayDeferred_ = false;
  // While a placing runs, the route input it read (see place()).
  const RouteInput* placingInput_ = nullptr;
  // The arrowheads placed by the last arrowhead update, for a drawing on demand.
  ArrowheadPlan lastArrowPlan_;
  bool hasArrowPlan_ = false;

  QPointer<svg::DisplayNode> shBG;
  QPointer<svg::DisplayNode> spHitArea;
  QPointer<svg::DisplayNode> spArrowStart;
  QPointer<svg::DisplayNode> spArrowEnd;
  QPointer<svg::LabelItem> lblText;
};

}  // namespace connectors
