/*
 * Draws a dark strip with two text labels side by side. Changes to the text or the strip's width
 * end in one layout pass, which places the labels and repaints the background. The strip has no
 * width until setStripWidth is called.
 */
#include "view/components/EditorHelpBubble.h"

#include "platform/Text.h"

#include <QFont>
#include <QGraphicsSimpleTextItem>

namespace view {

namespace {

QGraphicsSimpleTextItem* makeLabel(QGraphicsItem* parent, bool bold, QColor colour) {
  auto* label = new QGraphicsSimpleTextItem(parent);
  QFont f = label->font();
  f.setPixelSize(14);
  f.setBold(bold);
  label->setFont(f);
  label->setBrush(colour);
  label->setAcceptedMouseButtons(Qt::NoButton);
  return label;
}

}  // namespace

EditorHelpBubble::EditorHelpBubble() : DrawItem("EditorHelpBubble") {
  setTouchable(false);
  lblTitle_ = makeLabel(this, true, QColor(0x5E, 0xBC, 0x3A));
  lblTitle_->setX(10);
  lblMessage_ = makeLabel(this, false, QColor(0xDF, 0xDF, 0xDF));
  layout();
}

void EditorHelpBubble::setTitle(const std::string& text) {
  title_ = text;
  // The empty text is already stored, so title() returns it while the label goes on showing the
  // previous one.
  if (text.empty()) return;
  lblTitle_->setText(platform::toQString(text));
  layout();
}

void EditorHelpBubble::setMessage(const std::string& text) {
  message_ = text;
  if (text.empty()) return;
  lblMessage_->setText(platform::toQString(text));
  layout();
}

void EditorHelpBubble::setStripWidth(double w) {
  if (w == width_) return;
  width_ = w;
  layout();
}

void EditorHelpBubble::layout() {
  // Both labels sit on the title's vertical centre line, the message 10 units right of it.
  QRectF t = lblTitle_->boundingRect();
  // With a label 17 high this gives 22.5 - 8.5 = 14.
  double y = HEIGHT / 2 - t.height() / 2;
  lblTitle_->setY(y);
  // The message's place depends on the title's width, so a new title needs a layout too: a title
  // 80 wide puts the message at 10 + 80 + 10 = 100.
  lblMessage_->setPos(lblTitle_->x() + t.width() + 10, y);
  auto& g = graphics();
  g.clear();
  g.beginFill(0x383838, 1);
  g.drawRect(0, 0, width_, HEIGHT);
  g.endFill();
  graphicsChanged();
}

}  // namespace view
