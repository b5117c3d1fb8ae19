#pragma once

// The editor of a label: a multi-line plain-text editor on the canvas, styled by the label
// style names of the page element (fontFamily, fontWeight, fontStyle, textDecoration, color,
// fontSize, textAlign, verticalAlign). A label holds one only while it is edited (see
// LabelItem, which draws the label otherwise, exactly as this editor draws it).

#include <QGraphicsTextItem>

#include <functional>
#include <map>
#include <string>

namespace svg {

class LabelTextArea : public QGraphicsTextItem {
  Q_OBJECT
 public:
  explicit LabelTextArea(QGraphicsItem* parent = nullptr);
  // A label with these styles from the start (one restyle rather than one per style).
  explicit LabelTextArea(const std::map<std::string, std::string>& styles, QGraphicsItem* parent = nullptr);

  std::string text() const;
  // Sets the text without reporting a change.
  void setText(const std::string& text);

  void setStyle(const std::string& name, const std::string& value);
  // Sets several styles at once with a single restyle of the text (none when nothing changes).
  void setStyles(const std::map<std::string, std::string>& styles);
  std::string getStyle(const std::string& name) const;
  // Restyles the text from this font rather than from the font it has (a label that becomes
  // an editor keeps what earlier styles left in its font).
  void setBaseFont(const QFont& font);

  double width() const { return width_; }
  void setWidth(double w);
  double height() const { return height_; }
  void setHeight(double h) { height_ = h; }
  // The height the text needs at the current width.
  double measuredHeight() const;

  bool editable() const;
  void setEditable(bool editable);
  void selectAll();
  // Takes the keyboard focus from code; the platform raises the soft keyboard for it.
  void takeFocus();

  // Hooks: a text change about to happen, a text change done, and loss of focus.
  std::function<void()> onChanging;
  std::function<void()> onChanged;
  std::function<void()> onFocusOut;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dropEvent(QGraphicsSceneDragDropEvent* event) override;
  // The editor's own menu could paste rich text; labels take plain text only.
  void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
  // Draws the text without the dashed frame that a focused text item gets: the label has
  // no visible border, also while it is edited.
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  void applyStyles();
  void contentsChanged();
  void insertPlain(const QString& text);

  std::map<std::string, std::string> styles_;
  double width_ = 0;
  double height_ = 20;
  bool quiet_ = false;
};

}  // namespace svg
