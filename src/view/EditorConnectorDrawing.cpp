// Drawing a connector out of a shape, and gluing its ends.

#include "view/Editor.h"

#include "model/constants/Constants.h"
#include "model/namespaces/KVNamespace.h"
#include "view/EditorSupport.h"
#include "view/ViewAccess.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

namespace view {

using namespace editor_support;
using model::Constants;

// ---- Connector drawing ----------------------------------------------------------------------

void Editor::setConnectorSelected(bool selected) {
  // Acts on a change alone. Turning the state on hands the selection over from the transform tool
  // to the connector selector; turning it off just clears the flag.
  if (selected == isConnectorSelected_) return;
  isConnectorSelected_ = selected;
  if (selected) {
    transformTool_->deactivate();
    transformTool_->setTargets(nullptr);
    updateProperties(connectorSelector_->targets());
  }
}

// Prepares a connector element that is not yet on the page. The returned node belongs to scratch_
// and is valid only until the next reset there. An empty kind or default text that does not parse
// gives an empty node, which callers have to test for.
pugi::xml_node Editor::buildConnectorSource(const std::string& kind, platform::Point start, double w, double h) {
  if (kind.empty()) return {};
  if (UILibrary::exists())
    UILibrary::instance().resetControlListIndex();
  else
    setXmlSelectedControl({});
  auto parsed = xml::parse(model_access::defaultConnectorText());
  if (!parsed) return {};
  scratch_.reset();
  pugi::xml_node c = scratch_.append_copy(parsed.root());
  xml::setAttr(c, "name", kind);
  xml::setAttr(c, kAttrX, start.x);
  xml::setAttr(c, kAttrY, start.y);
  xml::setAttr(c, "type", Constants::STR_ASSET_CONNECTOR);
  xml::setAttr(c, kAttrW, w);
  xml::setAttr(c, kAttrH, h);
  return c;
}

// Starts the gesture without touching the page: boolConnector_ stays true until the first move,
// which creates the connector. A press released without a move therefore adds nothing.
void Editor::drawConnector(ElementView* startShape) {
  connectorShape_ = startShape;
  showConnectorSelector(nullptr);
  auto stage = glueDotStagePosition(currSelectedGlueButton);
  auto o = pagePosition();
  // Undoes the page's offset and zoom: stage x 260 with the page at 20 and zoom 2 is page x 120.
  ptConnectorStart_ = {(stage.x - o.x) / zoomPage_, (stage.y - o.y) / zoomPage_};
  xmlConnector_ = buildConnectorSource(connectorName_, ptConnectorStart_);
  boolConnector_ = true;
  connectorAddOp_.reset();
  connectorId_.clear();
  drawing_ = true;
  drawUpId_ = addEventListener(
      TouchEventTypes::MOUSE_UP,
      [this](platform::Event& e) { mouseUpDrawConnector(static_cast<TouchEvent&>(e), false); }, this);
  // Leaving the canvas ends the gesture like a release, but the true argument keeps it from
  // matching a glue dot or opening the menu.
  drawOutId_ = addEventListener(
      TouchEventTypes::ROLL_OUT,
      [this](platform::Event& e) { mouseUpDrawConnector(static_cast<TouchEvent&>(e), true); }, this);
  drawMoveId_ = addEventListener(
      TouchEventTypes::MOUSE_MOVE,
      [this](platform::Event& e) { mouseMoveDrawConnector(static_cast<TouchEvent&>(e)); }, this);
}

void Editor::removeDrawConnectorEvents() {
  removeEventListener(TouchEventTypes::MOUSE_UP, drawUpId_);
  removeEventListener(TouchEventTypes::ROLL_OUT, drawOutId_);
  removeEventListener(TouchEventTypes::MOUSE_MOVE, drawMoveId_);
  drawUpId_ = drawOutId_ = drawMoveId_ = 0;
}

void Editor::mouseMoveDrawConnector(const TouchEvent& e) {
  if (boolConnector_) {
    // The node is empty when no connector could be built, for example with an empty name; the drag
    // then draws nothing.
    if (!xmlConnector_) return;
    buildShapeSource(xmlConnector_, ptConnectorStart_);
    connectorId_ = model::kv::id(xmlConnector_);
    connectorAddOp_ = createShapes({xmlConnector_}, true, true, true, true);
    boolConnector_ = false;
    ElementView* v = viewById(connectorId_);
    // Until now the node was the scratch one. It is pointed at the page's element so that the
    // sizes written below reach the connector that was created.
    xmlConnector_ = v ? va::xml(v) : model::kv::childById(xmlPage_, connectorId_);
  }
  platform::Point p = toPage({e.stageX, e.stageY});
  if (xmlConnector_) {
    // The size is measured from the fixed start and keeps its sign: a start at 120 with the
    // pointer at 90 gives a width of -30.
    xml::setAttr(xmlConnector_, kAttrW, p.x - ptConnectorStart_.x);
    xml::setAttr(xmlConnector_, kAttrH, p.y - ptConnectorStart_.y);
  }
  const Views* sel = connectorSelector_->targets();
  // Once the connector selector holds the new connector, this listener steps aside: the start is
  // glued to the shape it came from, and scaleShapes takes over the dragging of the end. The
  // release listener stays, as it still has to finish the gesture.
  if (sel && !sel->empty() && va::id(sel->front()) == connectorId_) {
    removeEventListener(TouchEventTypes::MOUSE_MOVE, drawMoveId_);
    drawMoveId_ = 0;
    ElementView* c = sel->front();
    arrSelectedShapes = {c};
    strScaleType = ConnectorSelector::CONNECTOR_START_SCALE;
    setConnectorCoordinates(strScaleType, connectorShape_);
    Views targets = *sel;
    scaleShapes(targets, ConnectorSelector::CONNECTOR_END_SCALE, false);
  }
}

void Editor::mouseUpDrawConnector(const TouchEvent& e, bool rolledOut) {
  removeDrawConnectorEvents();
  // The view is looked up by id, so a connector that was never created or has gone gives null, and
  // the steps below are skipped.
  ElementView* c = connectorId_.empty() ? nullptr : viewById(connectorId_);
  const Views* sel = connectorSelector_->targets();
  if (c && sel && !sel->empty() && sel->front() == c) {
    arrSelectedShapes = {c};
    strScaleType = ConnectorSelector::CONNECTOR_END_SCALE;
    setConnectorCoordinates(strScaleType, connectorShape_);
  }
  GlueMatch m = rolledOut ? GlueMatch{} : checkConnectorGlueMatch({e.stageX, e.stageY});
  // The menu opens only for a connector that this gesture created, released away from a glue dot,
  // with its end still free and its start shape still found.
  if (connectorAddOp_ && c && !m && !rolledOut) {
    pugi::xml_node el = va::xml(c);
    if (attrText(el, "endShapeID").empty() && viewById(attrText(el, "startShapeID"))) openAddNextMenu(c);
  }
  connectorAddOp_.reset();
  setConnectorSelected(false);
  viewport()->update();
  drawing_ = false;
  boolConnector_ = false;
}

// Ties the end named by kind to a shape, or frees it when there is none. It works on the first
// entry of arrSelectedShapes, so callers fill that list beforehand; an empty list or an entry that
// is not a connector is ignored.
void Editor::setConnectorCoordinates(const std::string& kind, ElementView* shape) {
  if (arrSelectedShapes.empty() || !va::isConnector(arrSelectedShapes.front())) return;
  ElementView* conn = arrSelectedShapes.front();
  uiCurrentConnector_ = conn;
  // A current glue button outranks the shape passed in.
  ElementView* test = currSelectedGlueButton ? currSelectedGlueButton.control : shape;
  pugi::xml_node el = va::xml(conn);
  if (test) {
    auto r = checkConnectorsWithPadding(test, conn);
    // No glue point lies within the padding of either end, so the earlier ties are kept.
    if (!r) return;
    std::string side = getGluePosition(test, r->gluePointX, r->gluePointY);
    // The matched end has to be the one asked for: "first" is the connector's start, "second" its
    // end. Otherwise no tie is written.
    if (kind == ConnectorSelector::CONNECTOR_START_SCALE && r->connectedCoordinates == "first") {
      va::setStartShapeID(conn, va::id(test));
      xml::setAttr(el, "gluePositionStart", side);
      va::setGluePositionStart(conn, side);
      xml::setAttr(el, "glueStartPoint", static_cast<double>(r->gluePosition));
    } else if (kind == ConnectorSelector::CONNECTOR_END_SCALE && r->connectedCoordinates == "second") {
      va::setEndShapeID(conn, va::id(test));
      xml::setAttr(el, "gluePositionEnd", side);
      va::setGluePositionEnd(conn, side);
      xml::setAttr(el, "glueEndPoint", static_cast<double>(r->gluePosition));
    }
  } else if (kind == ConnectorSelector::CONNECTOR_START_SCALE) {
    va::setStartShapeID(conn, "");
  } else {
    va::setEndShapeID(conn, "");
  }
}

// Expects the shape to have its new size already, as that is read from the shape and only the old
// size is passed in. With a width going from 100 to 200, a glue point at x 50 moves to 100. The
// coordinates are stored before the points are created and before the transform tool checks them.
void Editor::refreshConnector(ElementView* shape, double oldWidth, double oldHeight) {
  auto pts = glue::rescaleFlat(va::gluePoints(shape), oldWidth, oldHeight, va::width(shape), va::height(shape));
  va::setGlueButtonCoordinates(shape, pts);
  va::createShapeGluePoints(shape);
  transformTool_->checkGluePoints();
}

}  // namespace view
