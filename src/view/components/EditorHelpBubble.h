#pragma once

// The help strip along the bottom of the canvas while a component is picked in the palette:
// the title ("Add '<name>'") in green and, beside it, what the next touch will do. Neither
// the strip nor its labels take touches, so a touch on it reaches the canvas.

#include "view/DrawItem.h"

#include <string>

class QGraphicsSimpleTextItem;

namespace view {

class EditorHelpBubble : public DrawItem {
  Q_OBJECT
 public:
  static constexpr double HEIGHT = 45;

  EditorHelpBubble();

  // An empty text leaves the previous one shown.
  void setTitle(const std::string& text);
  void setMessage(const std::string& text);
  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  void setStripWidth(double w);
  double stripWidth() const { return width_; }

  QGraphicsSimpleTextItem* titleLabel() const { return lblTitle_; }
  QGraphicsSimpleTextItem* messageLabel() const { return lblMessage_; }

 private:
  void layout();

  std::string title_, message_;
  double width_ = 0;
  QGraphicsSimpleTextItem* lblTitle_ = nullptr;
  QGraphicsSimpleTextItem* lblMessage_ = nullptr;
};

}  // namespace view
