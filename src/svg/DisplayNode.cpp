#include "svg/DisplayNode.h"

#include "platform/Text.h"

#include <QGraphicsScene>
#include <QGraphicsSceneEvent>
#include <QPainter>

namespace svg {

DisplayNode::DisplayNode(QGraphicsItem* parent) : QGraphicsObject(parent) {}

DisplayNode::~DisplayNode() = default;

void DisplayNode::graphicsChanged() {
  prepareGeometryChange();
  bounds_ = graphics_.bounds();
  update();
}

std::string DisplayNode::name() const { return platform::fromQString(objectName()); }
void DisplayNode::setName(const std::string& name) { setObjectName(platform::toQString(name)); }

void DisplayNode::setMouseEnabled(bool enabled) {
  mouseEnabled_ = enabled;
  setAcceptedMouseButtons(enabled ? Qt::AllButtons : Qt::NoButton);
}

void DisplayNode::setMouseChildren(bool enabled) {
  mouseChildren_ = enabled;
  // While children take no touches, their mouse events are filtered here and handled by
  // this node instead (see sceneEventFilter in the element view).
  setFiltersChildEvents(!enabled);
}

void DisplayNode::addChild(QGraphicsItem* child) {
  if (!child) return;
  if (child->parentItem() == this) {
    raiseChild(child);
    return;
  }
  child->setParentItem(this);
}

void DisplayNode::removeChild(QGraphicsItem* child) {
  if (!child || child->parentItem() != this) return;
  child->setParentItem(nullptr);
  if (child->scene()) child->scene()->removeItem(child);
}

int DisplayNode::numChildren() const { return static_cast<int>(childItems().size()); }

QGraphicsItem* DisplayNode::childAt(int index) const {
  QList<QGraphicsItem*> kids = childItems();
  return index >= 0 && index < kids.size() ? kids[index] : nullptr;
}

int DisplayNode::childIndex(const QGraphicsItem* child) const {
  return static_cast<int>(childItems().indexOf(const_cast<QGraphicsItem*>(child)));
}

void DisplayNode::swapChildren(QGraphicsItem* a, QGraphicsItem* b) {
  if (!a || !b || a == b || a->parentItem() != this || b->parentItem() != this) return;
  QList<QGraphicsItem*> kids = childItems();
  qsizetype ia = kids.indexOf(a), ib = kids.indexOf(b);
  if (ia > ib) std::swap(a, b), std::swap(ia, ib);
  // a is below b: put a where b is and b where a was.
  QGraphicsItem* afterB = ib + 1 < kids.size() ? kids[ib + 1] : nullptr;
  b->stackBefore(a);
  if (afterB) a->stackBefore(afterB);
  else raiseChild(a);
}

void DisplayNode::raiseChild(QGraphicsItem* child) {
  if (!child || child->parentItem() != this) return;
  QList<QGraphicsItem*> kids = childItems();
  qsizetype at = kids.indexOf(child);
  for (qsizetype i = at + 1; i < kids.size(); ++i) kids[i]->stackBefore(child);
}

bool DisplayNode::sceneEventFilter(QGraphicsItem* watched, QEvent* event) {
  if (mouseChildren_) return false;
  switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick: {
      auto* me = static_cast<QGraphicsSceneMouseEvent*>(event);
      me->setPos(mapFromItem(watched, me->pos()));
      me->setLastPos(mapFromItem(watched, me->lastPos()));
      sceneEvent(event);
      return true;
    }
    default: return false;
  }
}

QRectF DisplayNode::boundingRect() const { return bounds_; }

QPainterPath DisplayNode::shape() const {
  QPainterPath p;
  p.addRect(bounds_);
  return p;
}

bool DisplayNode::contains(const QPointF& point) const { return bounds_.contains(point) && graphics_.hitTest(point); }

void DisplayNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!graphics_.empty()) graphics_.paint(*painter);
}

}  // namespace svg
