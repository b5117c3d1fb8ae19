#pragma once

// A plain display object of the canvas (frame outline, handles, box drawings): it paints
// its Graphics recording and carries a display name. Whether it takes touches is its
// accepted mouse buttons: Qt::NoButton means it takes none.

#include "platform/Graphics.h"

#include <QGraphicsObject>

namespace view {

class DrawItem : public QGraphicsObject {
  Q_OBJECT
 public:
  explicit DrawItem(const QString& name = {}, QGraphicsItem* parent = nullptr);

  platform::Graphics& graphics() { return graphics_; }
  // Call after drawing into graphics().
  void graphicsChanged();
  void setTouchable(bool touchable);
  bool isTouchable() const { return acceptedMouseButtons() != Qt::NoButton; }

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  bool contains(const QPointF& point) const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  platform::Graphics graphics_;
  QRectF bounds_;
};

}  // namespace view
