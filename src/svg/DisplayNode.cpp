/*
 * Implements a scene graph node that carries its own vector drawing and an ordered list of
 * children on top of QGraphicsObject. When the drawing changes, graphicsChanged() refreshes the
 * cached bounds, decides whether Qt needs to paint the node at all and passes the news up through
 * the parent nodes. The child order is cached in kids_; itemChange() keeps it current in simple
 * cases and marks it stale in others, and kids() rebuilds it on the next request. Code that
 * reorders children works on a copy of that list and applies it through restack().
 */
#include "svg/DisplayNode.h"

#include "platform/Text.h"

#include <QGraphicsScene>
#include <QGraphicsSceneEvent>
#include <QPainter>

#include <algorithm>

namespace svg {

DisplayNode::DisplayNode(QGraphicsItem* parent) : QGraphicsObject(parent) {
  // Moves and transforms of a node are news for the element view that holds it. A new
  // node has drawn nothing yet.
  setFlags(flags() | ItemSendsGeometryChanges | ItemHasNoContents);
}

// For nodes that must be painted whatever their graphics hold: the no-contents flag is not set
// here, and alwaysPainted_ keeps it from being set later.
DisplayNode::DisplayNode(QGraphicsItem* parent, GraphicsItemFlags extraFlags)
    : QGraphicsObject(parent), alwaysPainted_(true) {
  setFlags(flags() | ItemSendsGeometryChanges | extraFlags);
}

DisplayNode::~DisplayNode() = default;

void DisplayNode::graphicsChanged() {
  // Has to come before bounds_ changes, because the scene still needs the old rectangle to keep
  // its index right and repaint the area.
  prepareGeometryChange();
  const QRectF old = bounds_;
  // Taken before updatePaintsNothing(), which may change the flag; the two values together show
  // that the node has just stopped drawing.
  const bool drew = !(flags() & ItemHasNoContents);
  bounds_ = graphics_.bounds();
  updatePaintsNothing();
  // A node that stops drawing leaves the paint walk, which then no longer repaints where it
  // was drawn: that area is repainted here.
  if (drew && (flags() & ItemHasNoContents) && scene() && !old.isEmpty())
    scene()->update(sceneTransform().mapRect(old));
  update();
  subtreeGeometryChanged();
}

void DisplayNode::setAlwaysPainted() {
  alwaysPainted_ = true;
  updatePaintsNothing();
}

void DisplayNode::updatePaintsNothing() {
  const bool nothing = !alwaysPainted_ && graphics_.paintsNothing();
  if (nothing == bool(flags() & ItemHasNoContents)) return;
  // Changing the flag calls itemChange() at once. This marker tells it that the stacking order is
  // untouched, so the parent's cached child list need not be thrown away.
  changingContentsFlag_ = true;
  setFlag(ItemHasNoContents, nothing);
  changingContentsFlag_ = false;
}

void DisplayNode::subtreeGeometryChanged() {
  // The news climbs one parent at a time and ends at the first parent that is not a DisplayNode.
  if (auto* parent = dynamic_cast<DisplayNode*>(parentItem())) parent->subtreeGeometryChanged();
}

std::string DisplayNode::name() const { return platform::fromQString(objectName()); }
void DisplayNode::setName(const std::string& name) { setObjectName(platform::toQString(name)); }

void DisplayNode::setMouseEnabled(bool enabled) {
  mouseEnabled_ = enabled;
  // With no accepted buttons Qt offers the press to the items beneath instead.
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
    // Adding a child that is already here moves it to the top among its siblings.
    raiseChild(child);
    return;
  }
  child->setParentItem(this);
}

void DisplayNode::removeChild(QGraphicsItem* child) {
  if (!child || child->parentItem() != this) return;
  // Unparenting alone would leave the child in the scene as a top-level item, so it is taken out
  // as well. After that the caller owns it.
  child->setParentItem(nullptr);
  if (child->scene()) child->scene()->removeItem(child);
}

// Lets ensureContent() run before the list is read, so merely asking for the children may create
// them. The reference shows later changes to the list; copy it before reordering.
const std::vector<QGraphicsItem*>& DisplayNode::kids() const {
  ensureContent();
  if (kidsStale_) {
    // Qt returns these sorted by stacking order, lowest first, and the indices used by childAt()
    // and childIndex() rest on that.
    const QList<QGraphicsItem*> sorted = childItems();
    kids_.assign(sorted.begin(), sorted.end());
    kidsStale_ = false;
  }
  return kids_;
}

QVariant DisplayNode::itemChange(GraphicsItemChange change, const QVariant& value) {
  switch (change) {
    case ItemChildAddedChange: {
      auto* child = value.value<QGraphicsItem*>();
      // A stale list is rebuilt as a whole later, so there is no point in patching it.
      if (kidsStale_ || !child) break;
      // A new child goes above its siblings of the same z value; anything else is sorted later.
      bool onTop = !(child->flags() & ItemStacksBehindParent) &&
                   (kids_.empty() || (!(kids_.back()->flags() & ItemStacksBehindParent) &&
                                      child->zValue() >= kids_.back()->zValue()));
      // With siblings at z values 0 and 5, a new child at 0 belongs between them, so the list is
      // marked stale instead of appended to.
      if (onTop) kids_.push_back(child);
      else markKidsStale();
      break;
    }
    case ItemChildRemovedChange: {
      auto* child = value.value<QGraphicsItem*>();
      if (kidsStale_) break;
      // The last child is tried first, which spares the search when children are removed from the
      // top down.
      if (!kids_.empty() && kids_.back() == child) kids_.pop_back();
      else if (auto it = std::find(kids_.begin(), kids_.end(), child); it != kids_.end()) kids_.erase(it);
      break;
    }
    default: break;
  }
  switch (change) {
    case ItemChildAddedChange:
    case ItemChildRemovedChange:
      subtreeGeometryChanged();
      break;
    case ItemPositionHasChanged:
    case ItemTransformHasChanged:
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformOriginPointHasChanged:
    case ItemVisibleHasChanged:
      // The climb starts at the parent: the node's own subtree moves along with it and stays the
      // same in its own coordinates.
      if (auto* parent = dynamic_cast<DisplayNode*>(parentItem())) parent->subtreeGeometryChanged();
      break;
    case ItemFlagsHaveChanged:
      // Whether the node paints leaves its place alone.
      if (changingContentsFlag_) break;
      [[fallthrough]];
    case ItemZValueHasChanged:
      // This node's place among its siblings may have moved.
      if (auto* parent = dynamic_cast<DisplayNode*>(parentItem())) parent->markKidsStale();
      break;
    default: break;
  }
  return QGraphicsObject::itemChange(change, value);
}

int DisplayNode::numChildren() const { return static_cast<int>(kids().size()); }

QGraphicsItem* DisplayNode::childAt(int index) const {
  const auto& k = kids();
  // An index outside the list, negative ones included, gives null.
  return index >= 0 && static_cast<size_t>(index) < k.size() ? k[static_cast<size_t>(index)] : nullptr;
}

int DisplayNode::childIndex(const QGraphicsItem* child) const {
  const auto& k = kids();
  auto it = std::find(k.begin(), k.end(), child);
  return it == k.end() ? -1 : static_cast<int>(it - k.begin());
}

void DisplayNode::restack(const std::vector<QGraphicsItem*>& order) {
  // stackBefore moves an item down to just below a sibling; placing each position from the
  // bottom up needs only such moves.
  std::vector<QGraphicsItem*> now = kids();
  // Going from A B C to C A B takes a single move: C is put below A, and the other positions then
  // already match. Qt ignores stackBefore between items of different z values, so only siblings of
  // equal z can change places.
  for (size_t i = 0; i < order.size() && i < now.size(); ++i) {
    if (now[i] == order[i]) continue;
    auto from = std::find(now.begin() + static_cast<std::ptrdiff_t>(i) + 1, now.end(), order[i]);
    // An entry that is not among the children still to be placed is skipped.
    if (from == now.end()) continue;
    order[i]->stackBefore(now[i]);
    // The local copy repeats each move so that the next positions are compared with the real
    // order. Erasing first is fine for the insert, as the item came from behind position i.
    now.erase(from);
    now.insert(now.begin() + static_cast<std::ptrdiff_t>(i), order[i]);
  }
  // The cached list still holds the order from before the moves.
  markKidsStale();
}

void DisplayNode::swapChildren(QGraphicsItem* a, QGraphicsItem* b) {
  if (!a || !b || a == b || a->parentItem() != this || b->parentItem() != this) return;
  std::vector<QGraphicsItem*> order = kids();
  auto ia = std::find(order.begin(), order.end(), a), ib = std::find(order.begin(), order.end(), b);
  if (ia == order.end() || ib == order.end()) return;
  std::iter_swap(ia, ib);
  restack(order);
}

void DisplayNode::raiseChild(QGraphicsItem* child) {
  if (!child || child->parentItem() != this) return;
  std::vector<QGraphicsItem*> order = kids();
  auto at = std::find(order.begin(), order.end(), child);
  if (at == order.end() || at + 1 == order.end()) return;
  // Shifts the children above it down by one and puts it last: raising B in A B C D gives A C D B.
  std::rotate(at, at + 1, order.end());
  restack(order);
}

bool DisplayNode::sceneEventFilter(QGraphicsItem* watched, QEvent* event) {
  if (mouseChildren_) return false;
  switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick: {
      auto* me = static_cast<QGraphicsSceneMouseEvent*>(event);
      // The event arrives in the child's coordinates, so both positions are converted before this
      // node handles it as its own.
      me->setPos(mapFromItem(watched, me->pos()));
      me->setLastPos(mapFromItem(watched, me->lastPos()));
      sceneEvent(event);
      // Stops the event from reaching the child as well.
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

// The cheap rectangle test comes first; a point inside the bounds still misses if the drawing
// itself is not hit there.
bool DisplayNode::contains(const QPointF& point) const { return bounds_.contains(point) && graphics_.hitTest(point); }

void DisplayNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!graphics_.empty()) graphics_.paint(*painter);
}

}  // namespace svg
