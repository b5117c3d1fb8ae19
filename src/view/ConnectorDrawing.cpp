// Drawing a connector out of a shape's glue dot, and gluing its ends.

#include "view/ConnectorDrawing.h"

#include "view/Editor.h"

#include "connectors/DrawConnector.h"
#include "model/constants/Constants.h"
#include "model/namespaces/KVNamespace.h"
#include "svg/DrawSVGShapes.h"
#include "view/EditorSupport.h"
#include "view/Selection.h"
#include "view/ViewAccess.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

#include <algorithm>

namespace view {

using namespace editor_support;
using model::Constants;

ConnectorDrawing::ConnectorDrawing(Editor& canvas, const pugi::xml_node& page, Selection& selection)
    : canvas_(canvas), page_(page), selection_(selection) {
  selection_.addHolder([this](ElementView* v) { forget(v); });
}

void ConnectorDrawing::setConnectorSelected(bool selected) {
  if (selected == isConnectorSelected_) return;
  // Set before the calls below, so that whatever they reach reads the new state and a repeated
  // call with the same value returns at once.
  isConnectorSelected_ = selected;
  if (selected) {
    selection_.dropShapeSelection();
    selection_.updateProperties(canvas_.connectorSelector()->targets());
  }
}

pugi::xml_node ConnectorDrawing::buildConnectorSource(const std::string& kind, platform::Point start, double w, double h) {
  if (kind.empty()) return {};
  if (UILibrary::exists())
    UILibrary::instance().resetControlListIndex();
  else
    canvas_.setXmlSelectedControl({});
  auto parsed = xml::parse(model_access::defaultConnectorText());
  if (!parsed) return {};
  // The reset destroys the element of the previous call, so a node returned from here is valid
  // only until the next connector is built.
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

// Prepares a drawing without touching the page: the element waits in the scratch document and the
// first move adds it. A press released without a move therefore leaves connectorId_ empty and
// creates nothing.
void ConnectorDrawing::drawConnector(ElementView* startShape) {
  connectorShape_ = startShape;
  canvas_.showConnectorSelector(nullptr);
  auto stage = canvas_.glueDotStagePosition(selectedGlueButton_);
  auto o = canvas_.pagePosition();
  const double zoom = canvas_.zoomPage();
  // Stage to page units: with the page at x -50 and zoom 2, a dot at stage x 350 starts the
  // connector at (350 + 50) / 2 = 200.
  ptConnectorStart_ = {(stage.x - o.x) / zoom, (stage.y - o.y) / zoom};
  xmlConnector_ = buildConnectorSource(connectorName_, ptConnectorStart_);
  // True means the connector is still to be added; mouseMoveDrawConnector() clears it once it has
  // done so.
  boolConnector_ = true;
  connectorAddOp_.reset();
  connectorId_.clear();
  drawing_ = true;
  drawUpId_ = canvas_.addEventListener(
      TouchEventTypes::MOUSE_UP,
      [this](platform::Event& e) { mouseUpDrawConnector(static_cast<TouchEvent&>(e), false); }, this);
  // Leaving the canvas ends the drawing like a release, but with rolledOut set, which rules out
  // both the glue test and the add-next menu.
  drawOutId_ = canvas_.addEventListener(
      TouchEventTypes::ROLL_OUT,
      [this](platform::Event& e) { mouseUpDrawConnector(static_cast<TouchEvent&>(e), true); }, this);
  drawMoveId_ = canvas_.addEventListener(
      TouchEventTypes::MOUSE_MOVE,
      [this](platform::Event& e) { mouseMoveDrawConnector(static_cast<TouchEvent&>(e)); }, this);
}

void ConnectorDrawing::removeDrawConnectorEvents() {
  // Release and roll-out both come through here, and all three listeners go together, so a drawing
  // is finished by whichever comes first.
  canvas_.removeEventListener(TouchEventTypes::MOUSE_UP, drawUpId_);
  canvas_.removeEventListener(TouchEventTypes::ROLL_OUT, drawOutId_);
  canvas_.removeEventListener(TouchEventTypes::MOUSE_MOVE, drawMoveId_);
  drawUpId_ = drawOutId_ = drawMoveId_ = 0;
}

// The first move adds the connector to the page, and moves stretch it to the pointer until the
// connector selector holds it. Then its start is glued and the drag engine takes over the free
// end.
void ConnectorDrawing::mouseMoveDrawConnector(const TouchEvent& e) {
  if (boolConnector_) {
    if (!xmlConnector_) return;
    canvas_.buildShapeSource(xmlConnector_, ptConnectorStart_);
    connectorId_ = model::kv::id(xmlConnector_);
    connectorAddOp_ = canvas_.createShapes({xmlConnector_}, true, true, true, true);
    boolConnector_ = false;
    ElementView* v = canvas_.viewById(connectorId_);
    // Switches from the scratch element to the one on the page, so that the sizes written below
    // change the connector actually shown. Without a view the page tree is searched by id.
    xmlConnector_ = v ? v->xmlData() : model::kv::childById(page_, connectorId_);
  }
  platform::Point p = canvas_.toPage({e.stageX, e.stageY});
  if (xmlConnector_) {
    // Width and height keep their sign: a drag from (200, 100) to (150, 160) stores -50 and 60, so
    // the start stays fixed as the box origin.
    xml::setAttr(xmlConnector_, kAttrW, p.x - ptConnectorStart_.x);
    xml::setAttr(xmlConnector_, kAttrH, p.y - ptConnectorStart_.y);
  }
  const Views* sel = canvas_.connectorSelector()->targets();
  if (sel && !sel->empty() && sel->front()->id() == connectorId_) {
    // From here the drag engine follows the pointer, so this listener must stop or both would size
    // the connector. The release and roll-out listeners stay, as they finish the drawing.
    canvas_.removeEventListener(TouchEventTypes::MOUSE_MOVE, drawMoveId_);
    drawMoveId_ = 0;
    ElementView* c = sel->front();
    // setConnectorCoordinates() works on the first of these views, so they must be set before it
    // is called.
    dragViews_ = {c};
    scaleType_ = ConnectorSelector::CONNECTOR_START_SCALE;
    setConnectorCoordinates(scaleType_, connectorShape_);
    // A copy, because sel points at the selector's own list. scaleShapes() also notes the end
    // handle, replacing the start handle set above.
    Views targets = *sel;
    canvas_.scaleShapes(targets, ConnectorSelector::CONNECTOR_END_SCALE, false);
  }
}

void ConnectorDrawing::mouseUpDrawConnector(const TouchEvent& e, bool rolledOut) {
  removeDrawConnectorEvents();
  // Looked up again by id rather than kept as a pointer, so a connector that has left the page
  // since simply gives null.
  ElementView* c = connectorId_.empty() ? nullptr : canvas_.viewById(connectorId_);
  const Views* sel = canvas_.connectorSelector()->targets();
  // Glues the end with the dot in selectedGlueButton_, or with the start shape if no dot is held
  // there.
  if (c && sel && !sel->empty() && sel->front() == c) {
    dragViews_ = {c};
    scaleType_ = ConnectorSelector::CONNECTOR_END_SCALE;
    setConnectorCoordinates(scaleType_, connectorShape_);
  }
  GlueMatch m = rolledOut ? GlueMatch{} : canvas_.checkConnectorGlueMatch({e.stageX, e.stageY});
  // The menu opens only for a connector added by this drawing and let go over no glue dot, whose
  // end is unglued and whose start shape is still on the page.
  if (connectorAddOp_ && c && !m && !rolledOut) {
    pugi::xml_node el = c->xmlData();
    if (attrText(el, "endShapeID").empty() && canvas_.viewById(attrText(el, "startShapeID"))) openAddNextMenu(c);
  }
  connectorAddOp_.reset();
  setConnectorSelected(false);
  canvas_.viewport()->update();
  drawing_ = false;
  boolConnector_ = false;
}

void ConnectorDrawing::setConnectorCoordinates(const std::string& kind, ElementView* shape) {
  if (dragViews_.empty() || !dragViews_.front()->isConnectorView()) return;
  ElementView* conn = dragViews_.front();
  uiCurrentConnector_ = conn;
  // A picked glue dot takes precedence over the shape passed in; the shape counts only when no dot
  // is held.
  ElementView* test = selectedGlueButton_ ? selectedGlueButton_.control : shape;
  pugi::xml_node el = conn->xmlData();
  connectors::DrawConnector* connector = va::asConnector(conn);
  if (test) {
    auto r = canvas_.checkConnectorsWithPadding(test, conn);
    // Without a hit the connector keeps the glue it had.
    if (!r) return;
    std::string side = canvas_.getGluePosition(test, r->gluePointX, r->gluePointY);
    // The handle and the end that was hit must agree: the start handle pairs with "first", the end
    // handle with "second". A start drag that hits with "second" changes nothing, so one end
    // cannot overwrite the glue of the other.
    if (kind == ConnectorSelector::CONNECTOR_START_SCALE && r->connectedCoordinates == "first") {
      if (connector) connector->setStartShapeID(test->id());
      xml::setAttr(el, "gluePositionStart", side);
      if (connector) connector->setGluePositionStart(side);
      xml::setAttr(el, "glueStartPoint", static_cast<double>(r->gluePosition));
    } else if (kind == ConnectorSelector::CONNECTOR_END_SCALE && r->connectedCoordinates == "second") {
      if (connector) connector->setEndShapeID(test->id());
      xml::setAttr(el, "gluePositionEnd", side);
      if (connector) connector->setGluePositionEnd(side);
      xml::setAttr(el, "glueEndPoint", static_cast<double>(r->gluePosition));
    }
  } else if (connector && kind == ConnectorSelector::CONNECTOR_START_SCALE) {
    connector->setStartShapeID("");
  } else if (connector) {
    connector->setEndShapeID("");
  }
}

void ConnectorDrawing::refreshConnector(ElementView* shape, double oldWidth, double oldHeight) {
  // The new size is read from the shape itself, so call this after the shape has been resized and
  // pass the size it had before.
  auto pts = glue::rescaleFlat(va::gluePoints(shape), oldWidth, oldHeight, shape->boxWidth(), shape->boxHeight());
  if (auto* s = va::asShape(shape)) {
    // The coordinates go in before the glue points are created again from them.
    s->setGlueButtonCoordinates(pts);
    s->createShapeGluePoints();
  }
  canvas_.transformTool()->checkGluePoints();
}

// addNextConnector_ is not reset here: Editor::clear() has by then called removeListPopup(), which
// nulls it through menuClosed().
void ConnectorDrawing::clear() {
  dragViews_.clear();
  selectedGlueButton_ = {};
  uiCurrentConnector_ = nullptr;
  connectorShape_ = nullptr;
  connectorAddOp_.reset();
}

// Each raw view pointer kept here needs a line in this method, or it would dangle once the view is
// freed. connectorId_ needs none, being looked up at each use.
void ConnectorDrawing::forget(ElementView* v) {
  dragViews_.erase(std::remove(dragViews_.begin(), dragViews_.end(), v), dragViews_.end());
  if (selectedGlueButton_.control == v) selectedGlueButton_ = {};
  if (connectorShape_ == v) connectorShape_ = nullptr;
  if (uiCurrentConnector_ == v) uiCurrentConnector_ = nullptr;
  // Closing the popup also nulls addNextConnector_, by way of menuClosed().
  if (addNextConnector_ == v) canvas_.removeListPopup();
}

}  // namespace view
