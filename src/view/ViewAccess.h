#pragma once

// The canvas's one door to the element views (shape views and connector views): every call
// that the canvas, its drag engine and the edit operations make on a view goes through here,
// so the rest of the editing code sees a view only as a display object bound to its page
// element.

#include "view/services/EditorServices.h"

#include <QRectF>
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;

namespace view::va {

// Makes the view of one page element (a connector view when its type is "connector"),
// with the creation defaults it applies once at its first drawing, and binds it.
ElementView* createView(pugi::xml_node element, const Attributes& defaults);
// True for shape and connector views.
bool isElementView(const QGraphicsItem* item);
ElementView* asElementView(QGraphicsItem* item);

pugi::xml_node xml(const ElementView* v);
std::string id(const ElementView* v);
std::string type(const ElementView* v);
bool isShape(const ElementView* v);
bool isConnector(const ElementView* v);

// Position and size in page units, as a child of the page container.
double x(const ElementView* v);
double y(const ElementView* v);
double width(const ElementView* v);
double height(const ElementView* v);
void setX(ElementView* v, double value);
void setY(ElementView* v, double value);
void setWidth(ElementView* v, double value);
void setHeight(ElementView* v, double value);

void setCoordinates(ElementView* v, const Box& box, bool dragging = false);
void setCoordinatesWithoutRedraw(ElementView* v, const Box& box);
// setCoordinates for a view not yet on the page: a shape view draws once, when it enters the
// page, rather than here and again there.
void setCoordinatesForCreation(ElementView* v, const Box& box);

// The view's report that its creation is complete (once, on a later frame).
void onCreationComplete(ElementView* v, std::function<void()> fn);
// The view's report that a label edit ended with a changed text.
void onLabelUpdated(ElementView* v, std::function<void(const std::string&)> fn);

// Views placed by the canvas draw when first painted. These draw a view that still has to
// (anything that reads a view's children does so first) and tell which still have to.
void ensureDrawn(ElementView* v);
bool isDrawPending(const ElementView* v);
// The area the view's drawing covers, children included, in view coordinates (drawn first).
QRectF drawnBounds(ElementView* v);

bool isTextSelected(const ElementView* v);
// Starts label editing, as a double tap on the view does.
void beginLabelEditing(ElementView* v);
void setTextSelected(ElementView* v, bool selected);
void setEditable(ElementView* v, bool editable);
void setChildrenTouchable(ElementView* v, bool touchable);
bool childrenTouchable(const ElementView* v);

// Shape views: glue points (flat x0, y0, x1, y1 ... relative to the shape) and glue dots.
std::vector<double> gluePoints(const ElementView* v);
// The glue dots' boxes in the view's own coordinates (origin = the rounded glue point).
std::vector<QRectF> glueDots(const ElementView* v);
void showShapeGluePoints(ElementView* v, bool show);
bool shapeGluePointsShown(const ElementView* v);
void createShapeGluePoints(ElementView* v);
void setGlueButtonCoordinates(ElementView* v, const std::vector<double>& points);

std::string getKVProperty(const ElementView* v, const std::string& name);
void setKVProperty(ElementView* v, const std::string& name, const std::string& value);
void setKVTextProperty(ElementView* v, const std::string& name, const std::string& value);
void setKVFillProperty(ElementView* v, const std::string& name, const std::string& value, const std::string& styleKind);
void applyEditorSelectionStyles(ElementView* v, const Attributes& styles);
void updateXMLChildren(ElementView* v, const std::vector<pugi::xml_node>& children);
void updateText(ElementView* v, const std::string& text);
void removeAllItems(ElementView* v);
// The canvas let go of the view's page: the view only waits to be freed (see DrawSVG::retire).
void retire(ElementView* v);

// Connector views.
void setStartShapeID(ElementView* v, const std::string& id);
void setEndShapeID(ElementView* v, const std::string& id);
void setGluePositionStart(ElementView* v, const std::string& side);
void setGluePositionEnd(ElementView* v, const std::string& side);
void applyFilter(ElementView* v, bool on);
// Direction from the end back to the start, degrees clockwise from +x on screen, 0..360.
double getAngle(const ElementView* v);

// Rescales an element's drawing in place from one size to another.
void rescaleDrawing(pugi::xml_node element, double oldWidth, double oldHeight, double newWidth, double newHeight);

}  // namespace view::va
