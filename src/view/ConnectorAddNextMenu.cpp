// The add-next menu that a connector drawn out into the free page opens.

#include "view/ConnectorDrawing.h"

#include "view/Editor.h"

#include "connectors/DrawConnector.h"
#include "model/constants/Constants.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/namespaces/KVNamespace.h"
#include "view/EditorSupport.h"
#include "view/PopupListMenu.h"
#include "view/ViewAccess.h"

#include <algorithm>

namespace view {

using namespace editor_support;
using model::Constants;

// ---- Add-next menu ------------------------------------------------------------------------------

void ConnectorDrawing::openAddNextMenu(ElementView* connector) {
  PopupListMenu* menu = canvas_.openListPopup(PopupListMenu::MODE_NORMAL, PopupListMenu::NORMAL_HEIGHT);
  // Set while the menu is up: isAddNextMenuOpen() reports it, forget() compares against it to
  // close the menu, and menuClosed() nulls it.
  addNextConnector_ = connector;
  menu->addEventListener(
      model::KVDiagramEventConstants::EVENT_MENU_ITEM_SELECTED,
      [this](platform::Event& e) { listChangeHandler(e.data().toXml()); },
      // Tagged with the canvas, which lets go of the menu's handlers when it closes the menu.
      &canvas_);
  pugi::xml_node el = connector->xmlData();
  // The box is signed, so origin plus size is the drawn end whichever way the drag went: from
  // (100, 80) with size (-60, 40) it is (40, 120). toStage() then applies zoom and page position.
  auto end = canvas_.toStage({attrNum(el, kAttrX) + attrNum(el, kAttrW), attrNum(el, kAttrY) + attrNum(el, kAttrH)});
  const double W = canvas_.viewport()->width(), H = canvas_.viewport()->height();
  // Near the right or bottom edge the menu is pulled back inside the viewport, 2 pixels short of
  // the right edge and flush with the bottom.
  if (end.x + PopupListMenu::WIDTH > W) end.x = W - PopupListMenu::WIDTH - 2;
  if (end.y + PopupListMenu::NORMAL_HEIGHT > H) end.y = H - PopupListMenu::NORMAL_HEIGHT;
  canvas_.placeListPopup(end);
}

void ConnectorDrawing::listChangeHandler(pugi::xml_node entry) {
  ElementView* c = addNextConnector_;
  // An empty pick, or a connector that the page no longer finds by its id, just closes the menu
  // and adds nothing.
  if (!entry || !c || !canvas_.viewById(c->id())) {
    canvas_.removeListPopup();
    return;
  }
  pugi::xml_node ce = c->xmlData();
  pugi::xml_node n = canvas_.copyLibraryShape(entry.attribute("name").as_string());
  if (!n) {
    canvas_.removeListPopup();
    return;
  }
  double ex = attrNum(ce, kAttrX) + attrNum(ce, kAttrW), ey = attrNum(ce, kAttrY) + attrNum(ce, kAttrH);
  // The shape is first built at the connector's end; the shift further down then lines up its glue
  // point with that end.
  canvas_.buildShapeSource(n, {ex, ey});
  auto sides = glue::sideIndices(attrText(n, "gluepoints"), attrNum(n, kAttrW), attrNum(n, kAttrH));
  connectors::DrawConnector* connector = va::asConnector(c);
  if (connector) connector->setEndShapeID(model::kv::id(n));
  xml::setAttr(ce, "endShapeID", model::kv::id(n));
  // The connector's angle picks the side to glue. Both limits of a band belong to it: 135 is still
  // bottomcenter, 136 is left, 215 is left and 216 is topcenter. Below 45 or above 305 the last
  // branch takes right.
  double a = va::getAngle(c);
  std::string side;
  int index;
  if (a >= 45 && a <= 135) {
    side = "bottomcenter";
    index = sides.bottom;
  } else if (a > 135 && a <= 215) {
    side = "left";
    index = sides.left;
  } else if (a > 215 && a <= 305) {
    side = "topcenter";
    index = sides.top;
  } else {
    side = "right";
    index = sides.right;
  }
  // With a negative index the glue attributes are not written and the shape stays where it was
  // built.
  if (index >= 0) {
    auto pts = glue::pairedPoints(attrText(n, "gluepoints"));
    auto it = std::find_if(pts.begin(), pts.end(), [&](const glue::IndexedPoint& q) { return q.index == index; });
    xml::setAttr(ce, "glueEndPoint", static_cast<double>(index));
    xml::setAttr(ce, "gluePositionEnd", side);
    if (connector) connector->setGluePositionEnd(side);
    if (it != pts.end()) {
      // Moves the shape back by the glue point's offset within it: a point at (0, 30) takes a
      // shape at (200, 100) to (200, 70), which puts the point itself on (200, 100).
      xml::setAttr(n, kAttrX, attrNum(n, kAttrX) - it->x);
      xml::setAttr(n, kAttrY, attrNum(n, kAttrY) - it->y);
    }
  }
  c->setBox(Box::full(attrNum(ce, kAttrX), attrNum(ce, kAttrY), attrNum(ce, kAttrW), attrNum(ce, kAttrH)));
  pugi::xml_document copyDoc;
  // append_copy is deep, so the shift has to be written to n before this; later changes to n would
  // not reach the copy handed to the page.
  pugi::xml_node copy = copyDoc.append_copy(n);
  canvas_.createShapes({copy}, true, true, true, false);
  canvas_.removeListPopup();
}

}  // namespace view
