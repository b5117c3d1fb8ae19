// The add-next menu that a connector drawn out into the free page opens.

#include "view/Editor.h"

#include "model/constants/Constants.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Text.h"
#include "view/EditorSupport.h"
#include "view/ViewAccess.h"

#include <QListWidget>

namespace view {

using namespace editor_support;
using model::Constants;

// ---- Add-next menu ------------------------------------------------------------------------------

void Editor::openAddNextMenu(ElementView* connector) {
  // Closing first drops an earlier menu, so one list at most is held. It also nulls
  // addNextConnector_, which is why the new connector is stored only further down.
  closeAddNextMenu();
  QWidget* host = window() && window() != this ? window() : this;
  auto* list = new QListWidget(host);
  list->setObjectName("PopupListMenu");
  pugi::xml_node lib = model_access::components();
  for (pugi::xml_node s = lib.child("shape"); s; s = s.next_sibling("shape"))
    list->addItem(platform::toQString(s.attribute("name").as_string()));
  list->resize(110, 266);
  pugi::xml_node el = va::xml(connector);
  // Width and height are signed, so start plus size is the drawn end even for a connector running
  // left or up: x 40 with width -30 ends at 10.
  auto end = toStage({attrNum(el, kAttrX) + attrNum(el, kAttrW), attrNum(el, kAttrY) + attrNum(el, kAttrH)});
  double W = viewport()->width(), H = viewport()->height();
  // The list is pulled back when it would cross the right edge: in a viewport 400 wide, an end at
  // 350 gives 460, so x becomes 288.
  if (end.x + 110 > W) end.x = W - 110 - 2;
  if (end.y + 266 > H) end.y = H - 266;
  // As a child of the window the list needs the canvas's offset within it; when the canvas itself
  // is the host, no offset is added.
  QPoint at = mapTo(host, QPoint(0, 0));
  list->move(static_cast<int>(end.x) + (host == this ? 0 : at.x()), static_cast<int>(end.y) + 5 + (host == this ? 0 : at.y()));
  addNextConnector_ = connector;
  popupListMenu_ = list;
  // An item carries just the shape's name, so the library entry is looked up again on the click.
  // Among entries of the same name the first one is taken.
  connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    std::string name = platform::fromQString(item->text());
    pugi::xml_node lib = model_access::components();
    pugi::xml_node entry = lib.find_child_by_attribute("shape", "name", name.c_str());
    listChangeHandler(entry);
  });
  list->show();
  list->raise();
}

// Can run inside the list's own itemClicked signal, by way of listChangeHandler. The list is
// therefore hidden at once but deleted later, since deleting it here would destroy the sender
// while it is still signalling.
void Editor::closeAddNextMenu() {
  if (popupListMenu_) {
    popupListMenu_->hide();
    popupListMenu_->deleteLater();
  }
  popupListMenu_ = nullptr;
  addNextConnector_ = nullptr;
}

void Editor::listChangeHandler(pugi::xml_node entry) {
  ElementView* c = addNextConnector_;
  if (!entry || !c || !viewById(va::id(c))) {
    closeAddNextMenu();
    return;
  }
  pugi::xml_node ce = va::xml(c);
  pugi::xml_node n = copyLibraryShape(entry.attribute("name").as_string());
  if (!n) {
    closeAddNextMenu();
    return;
  }
  double ex = attrNum(ce, kAttrX) + attrNum(ce, kAttrW), ey = attrNum(ce, kAttrY) + attrNum(ce, kAttrH);
  buildShapeSource(n, {ex, ey});
  auto sides = glue::sideIndices(attrText(n, "gluepoints"), attrNum(n, kAttrW), attrNum(n, kAttrH));
  va::setEndShapeID(c, model::kv::id(n));
  xml::setAttr(ce, "endShapeID", model::kv::id(n));
  // The connector's angle picks the side of the new shape that it meets: 90 gives the bottom, 180
  // the left, 260 the top, and 10 or 350 the right. The upper bounds 135, 215 and 305 belong to
  // the band that they close.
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
  // An index of -1 means that the shape has no "x,y" glue point; it then stays where it was built.
  if (index >= 0) {
    auto pts = glue::pairedPoints(attrText(n, "gluepoints"));
    auto it = std::find_if(pts.begin(), pts.end(), [&](const glue::IndexedPoint& q) { return q.index == index; });
    xml::setAttr(ce, "glueEndPoint", static_cast<double>(index));
    xml::setAttr(ce, "gluePositionEnd", side);
    va::setGluePositionEnd(c, side);
    // Shifts the shape so that the chosen glue point, not the shape's origin, lies on the
    // connector's end. A point at 0,20 leaves x alone and moves the shape up by 20.
    if (it != pts.end()) {
      xml::setAttr(n, kAttrX, attrNum(n, kAttrX) - it->x);
      xml::setAttr(n, kAttrY, attrNum(n, kAttrY) - it->y);
    }
  }
  va::setCoordinates(c, Box::full(attrNum(ce, kAttrX), attrNum(ce, kAttrY), attrNum(ce, kAttrW), attrNum(ce, kAttrH)));
  pugi::xml_document copyDoc;
  pugi::xml_node copy = copyDoc.append_copy(n);
  createShapes({copy}, true, true, true, false);
  closeAddNextMenu();
}

}  // namespace view
