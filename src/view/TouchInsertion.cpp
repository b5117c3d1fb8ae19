// Insertion on touch: a palette pick dropped or dragged out as a box, and the sources the
// canvas builds for new shapes.

#include "view/TouchDispatch.h"

#include "view/Editor.h"

#include "model/constants/Constants.h"
#include "model/namespaces/KVNamespace.h"
#include "view/DrawItem.h"
#include "view/EditorSupport.h"
#include "view/LongPressMenu.h"
#include "view/ViewAccess.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/transform/TransformTool.h"

namespace view {

using namespace editor_support;
using model::Constants;

// ---- Insertion ------------------------------------------------------------------------

void TouchDispatch::drawBox(platform::Point from, platform::Point to) {
  canvas_.raiseToTop(shGroupSelector_);
  auto& g = shGroupSelector_->graphics();
  g.clear();
  g.lineStyle(2, 0x94E774, 1);
  g.beginFill(0x94E774, 0.05);
  g.drawRect(std::min(from.x, to.x), std::min(from.y, to.y), std::fabs(to.x - from.x), std::fabs(to.y - from.y));
  g.endFill();
  shGroupSelector_->graphicsChanged();
}

// Undoes the page's offset first and the zoom second: with the page at x 100 and zoom 2, a box
// starting at x 300 and 80 wide gives x 100 and width 40. The box is read back from the drawn
// selector graphic, so this has to run before clearDragDraw wipes it.
QRectF TouchDispatch::boxBoundsInPage() const {
  QRectF b = shGroupSelector_->graphics().bounds();
  auto o = canvas_.pagePosition();
  const double z = canvas_.zoomPage();
  return QRectF((b.x() - o.x) / z, (b.y() - o.y) / z, b.width() / z, b.height() / z);
}

// Movement ends the long press. The box is drawn only if a start point was set, and isDragDraw_
// then tells mouseUpEditor to fit the shape to the box instead of placing it at the touch.
void TouchDispatch::mouseMoveEditor(const TouchEvent& e) {
  longPress_.reset();
  removeMouseDownEvent();
  if (ptDragDrawStart_) {
    drawBox(*ptDragDrawStart_, {e.stageX, e.stageY});
    isDragDraw_ = true;
  }
}

void TouchDispatch::mouseUpEditor(const TouchEvent& e) {
  longPress_.reset();
  removeMouseMoveEvents();
  if (canvas_.xmlSelectedControl()) {
    canvas_.showTransformTool(nullptr);
    canvas_.transformTool()->deactivate();
    std::string name = canvas_.xmlSelectedControl().attribute("name").as_string();
    pugi::xml_node element;
    if (isDragDraw_) {
      QRectF b = boxBoundsInPage();
      // A side shorter than 10 page units is raised to 10 while the corner stays put, so a box of
      // 3 by 40 inserts a shape of 10 by 40.
      element = buildFittedShape(name, b.x(), b.y(), std::max(b.width(), 10.0), std::max(b.height(), 10.0));
      clearDragDraw();
    } else {
      element = copyLibraryShape(name);
      if (element) buildShapeSource(element, canvas_.toPage({e.stageX, e.stageY}));
    }
    if (element) addSelected(element);
    // buildShapeSource drops the pick too, but it does not run when the library has no component
    // of this name.
    canvas_.setXmlSelectedControl({});
  }
  clearDragDraw();
  addMouseDownEvent();
}

void TouchDispatch::insertionRollOut(const TouchEvent&) {
  // The finger left the canvas: the insertion ends without adding; the pick stays for the
  // next touch.
  removeMouseMoveEvents();
  clearDragDraw();
  addMouseDownEvent();
}

void TouchDispatch::addSelected(pugi::xml_node element) { canvas_.createShapes({element}, true, true, true, false); }

pugi::xml_node TouchDispatch::copyLibraryShape(const std::string& name) {
  pugi::xml_node drawing = model_access::svgComponent(name);
  if (!drawing) return {};
  // Resetting the document invalidates every node handed out by earlier copies, so only one
  // insertion's sources exist at a time.
  scratch_.reset();
  return scratch_.append_copy(drawing);
}

// Appends without a reset, so the node being copied stays valid; buildFittedShape still reads its
// source after making the copy.
pugi::xml_node TouchDispatch::scratchCopy(pugi::xml_node node) { return scratch_.append_copy(node); }

// Drops the palette pick before the null check, so even an empty element ends the pick. An id or
// type already present is kept, and a connector gets no x and y. The element is changed in place
// and returned.
pugi::xml_node TouchDispatch::buildShapeSource(pugi::xml_node element, platform::Point p) {
  if (UILibrary::exists())
    UILibrary::instance().resetControlListIndex();
  else
    canvas_.setXmlSelectedControl({});
  p = canvas_.checkMoveBounds(p);
  if (!element) return element;
  if (model::kv::id(element).empty()) model::kv::setId(element, model_access::newId());
  if (!element.attribute("type")) xml::setAttr(element, "type", Constants::STR_ASSET_SHAPE);
  if (attrText(element, "type") != Constants::STR_ASSET_CONNECTOR) {
    xml::setAttr(element, kAttrX, roundHalfUp(p.x));
    xml::setAttr(element, kAttrY, roundHalfUp(p.y));
  }
  return element;
}

pugi::xml_node TouchDispatch::buildFittedShape(const std::string& name, double x, double y, double w, double h) {
  pugi::xml_node source = copyLibraryShape(name);
  if (!source) return {};
  double w0 = attrNum(source, kAttrW), h0 = attrNum(source, kAttrH);
  buildShapeSource(source, {x, y});
  // Copied after buildShapeSource, so the copy already carries the id, type and position.
  pugi::xml_node t = scratchCopy(source);
  double rw = roundHalfUp(w), rh = roundHalfUp(h);
  // A library drawing without a size cannot be rescaled; it keeps its own geometry.
  if (w0 > 0 && h0 > 0) va::rescaleDrawing(t, w0, h0, rw, rh);
  xml::setAttr(t, "gluepoints", glue::rescaleText(attrText(source, "gluepoints"), w0, h0, w, h));
  xml::setAttr(t, kAttrW, rw);
  xml::setAttr(t, kAttrH, rh);
  return t;
}

void TouchDispatch::clearGroup() {
  ptGroupStart_.reset();
  isGrouped_ = false;
  shGroupSelector_->graphics().clear();
  shGroupSelector_->graphicsChanged();
}

// Safe to repeat, as mouseUpEditor does after a box. It wipes the same selector graphic as
// clearGroup but resets the box state, not the group state.
void TouchDispatch::clearDragDraw() {
  ptDragDrawStart_.reset();
  isDragDraw_ = false;
  shGroupSelector_->graphics().clear();
  shGroupSelector_->graphicsChanged();
}

}  // namespace view
