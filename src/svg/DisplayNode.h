#pragma once

// A node of the display tree of element views: a graphics item that paints its own
// Graphics recording under its child nodes. Children keep their order (first is lowest),
// and the display name is the object name.

#include "platform/Graphics.h"

#include <QGraphicsObject>

#include <string>
#include <vector>

namespace svg {

class DisplayNode : public QGraphicsObject {
  Q_OBJECT
 public:
  explicit DisplayNode(QGraphicsItem* parent = nullptr);
  ~DisplayNode() override;

  // The recording this node paints. After drawing into it, call graphicsChanged() so that
  // the scene learns the new bounds.
  platform::Graphics& graphics() { return graphics_; }
  const platform::Graphics& graphics() const { return graphics_; }
  void graphicsChanged();

  std::string name() const;
  void setName(const std::string& name);

  // Whether the node takes touches itself, and whether its children may take them.
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool enabled);
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool enabled);

  // Display list, first child lowest. Access by index is constant time: the node keeps its
  // children in stacking order as they come and go, instead of asking the scene graph
  // (which sorts its list again after every change).
  void addChild(QGraphicsItem* child);
  // Takes the child off this node; the caller owns it afterwards.
  void removeChild(QGraphicsItem* child);
  int numChildren() const;
  QGraphicsItem* childAt(int index) const;
  int childIndex(const QGraphicsItem* child) const;
  // Swaps the stacking places of two children of this node.
  void swapChildren(QGraphicsItem* a, QGraphicsItem* b);
  // Moves a child to the top of the stacking order.
  void raiseChild(QGraphicsItem* child);

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  bool contains(const QPointF& point) const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  // The drawn area of this node's subtree changed (its recording, a child's place, transform
  // or visibility, a child added or removed). A plain node passes the news up to its parent;
  // the element view at the top keeps the bounds of its whole drawing and overrides this.
  virtual void subtreeGeometryChanged();
  // Runs before the display list is read: an element view that has not drawn yet draws here.
  virtual void ensureContent() const {}
  // A node always takes part in the paint walk, drawing or not (an element view: the walk
  // skips a view's whole subtree outside the painted area only after looking at the view).
  void setAlwaysPainted();
  // A node that is always painted from the start, with further flags of its own: its flags
  // set once (every element view of a page is made this way).
  DisplayNode(QGraphicsItem* parent, GraphicsItemFlags extraFlags);

  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
  // While children take no touches, their mouse events are handled by this node instead.
  bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;

 private:
  // A node whose recording paints no pixel is left out of the paint walk (its children are
  // still painted; hit tests and scene queries still find it).
  void updatePaintsNothing();

  platform::Graphics graphics_;
  QRectF bounds_;
  bool alwaysPainted_ = false;
  bool changingContentsFlag_ = false;
  bool mouseEnabled_ = true;
  bool mouseChildren_ = true;

  // The children in stacking order. An append on top (the common case) and a removal keep
  // it in step; anything that may reorder children (a z value, restacking) marks it stale,
  // and the next access reads the order back from the scene graph once.
  const std::vector<QGraphicsItem*>& kids() const;
  void markKidsStale() { kidsStale_ = true; }
  // Brings the children into the given order (the same children, rearranged).
  void restack(const std::vector<QGraphicsItem*>& order);
  mutable std::vector<QGraphicsItem*> kids_;
  mutable bool kidsStale_ = false;
};

}  // namespace svg
