#include "view/DrawItem.h"

#include <QPainter>

namespace view {

DrawItem::DrawItem(const QString& name, QGraphicsItem* parent) : QGraphicsObject(parent) {
  setObjectName(name);
}

void DrawItem::graphicsChanged() {
  prepareGeometryChange();
  bounds_ = graphics_.bounds();
  update();
}

void DrawItem::setTouchable(bool touchable) {
  setAcceptedMouseButtons(touchable ? Qt::AllButtons : Qt::NoButton);
}

QRectF DrawItem::boundingRect() const { return bounds_; }

QPainterPath DrawItem::shape() const {
  QPainterPath p;
  p.addRect(bounds_);
  return p;
}

bool DrawItem::contains(const QPointF& point) const { return graphics_.hitTest(point); }

void DrawItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  // The canvas does not save the painter around each item: what is set here is set back.
  const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::Antialiasing, true);
  graphics_.paint(*painter);
  painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

}  // namespace view
