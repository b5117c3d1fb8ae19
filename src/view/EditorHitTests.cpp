// What lies under a touch: the views under a rectangle and the glue dot nearest a point.

#include "view/Editor.h"

#include "model/constants/Constants.h"
#include "platform/Text.h"
#include "svg/DisplayNode.h"
#include "view/EditorSupport.h"
#include "view/PageIndex.h"
#include "view/ViewAccess.h"

#include <QGraphicsScene>

namespace view {

using namespace editor_support;
using model::Constants;

std::vector<ElementView*> Editor::getObjectsUnderRectangle(const QRectF& pageRect) const {
  Views out;
  if (!uiPage_) return out;
  for (ElementView* v : pageViews()) {
    // A view still to draw lies within its waiting box; one that misses the rectangle
    // cannot lie inside it, so it need not draw.
    if (v->isDrawPending() && !uiPage_->mapRectFromItem(v, v->boundingRect()).intersects(pageRect)) continue;
    QRectF b = uiPage_->mapRectFromItem(v, v->drawnBounds());
    if (pageRect.contains(b)) out.push_back(v);
  }
  return out;
}

platform::Point Editor::glueDotStagePosition(const GlueMatch& m) const {
  if (!m) return {};
  QPointF origin;
  if (!pageIndex_->dotOrigin(m.control, m.button, origin)) origin = QPointF();
  return toStage({m.control->x() + origin.x(), m.control->y() + origin.y()});
}

std::optional<EndBoxMatch> Editor::checkConnectorsWithPadding(ElementView* shape, ElementView* connector) {
  pugi::xml_node c = connector->xmlData(), s = shape->xmlData();
  double cx = attrNum(c, kAttrX), cy = attrNum(c, kAttrY);
  double ex = cx + attrNum(c, kAttrW), ey = cy + attrNum(c, kAttrH);
  double sx = attrNum(s, kAttrX), sy = attrNum(s, kAttrY);
  auto pts = va::gluePoints(shape);
  auto inBox = [](double gx, double gy, double px, double py) {
    return px - 10 <= gx && gx < px + 10 && py - 10 <= gy && gy < py + 10;
  };
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    double gx = sx + pts[i], gy = sy + pts[i + 1];
    if (inBox(gx, gy, cx, cy)) {
      connector->setBox(Box::full(gx, gy, ex - gx, ey - roundHalfUp(gy)));
      return EndBoxMatch{"first", pts[i], pts[i + 1], static_cast<int>(i / 2)};
    }
    if (inBox(gx, gy, ex, ey)) {
      connector->setBox(Box::full(cx, cy, gx - cx, gy - cy));
      return EndBoxMatch{"second", pts[i], pts[i + 1], static_cast<int>(i / 2)};
    }
  }
  return std::nullopt;
}

std::string Editor::getGluePosition(const ElementView* shape, double gx, double gy) const {
  return glue::gluePosition(va::gluePoints(shape), gx, gy);
}

GlueMatch Editor::glueHitTest(platform::Point stage, double s, bool showDots) {
  if (!uiPage_) return {};
  platform::Point p = toPage(stage);
  GlueMatch match;
  Views inside;
  // Glue dots are 12 page units across, their origin on the rounded glue point.
  constexpr double kDot = 12;
  for (const PageIndex::Target& t : pageIndex_->targetsNear(p.x, p.y, s)) {
    ElementView* v = t.view;
    if (!isOnPage(v)) continue;
    double x = t.x, y = t.y, w = t.w, h = t.h;
    if (!(x - s <= p.x && p.x < x + w + s && y - s <= p.y && p.y < y + h + s)) continue;
    const std::vector<QPointF>& dots = *t.dots;
    if (dots.empty()) continue;
    inside.push_back(v);
    if (showDots) {
      va::showShapeGluePoints(v, true);
      selection_->noteGlueDotsShown(v);
    }
    for (size_t i = 0; i < dots.size(); ++i) {
      const QPointF& d = dots[i];
      if (x + d.x() - s <= p.x && p.x < x + d.x() + kDot && y + d.y() - s <= p.y && p.y < y + d.y() + kDot) {
        match = {v, static_cast<int>(i)};
        break;
      }
    }
    if (match) break;
  }
  if (showDots) {
    // Dots shown for an earlier position are hidden once the finger is away from their shape.
    selection_->hideGlueDotsOutside(inside);
  }
  return match;
}

}  // namespace view
