#pragma once

// The label of an element view. A page shows thousands of labels and edits at most one, so a
// label is a light item: its text, its label styles (fontFamily, fontWeight, fontStyle,
// textDecoration, color, fontSize, textAlign, verticalAlign) and the text laid out once,
// drawn exactly as the label's editor draws it (the same font, colour, alignment, line
// breaks, line heights and clip). Only while the label is edited does it hold an editor: a
// LabelTextArea laid over it, made with its text, styles and size, which then answers for the
// text and the measured size; when editing ends the label takes the editor's text back and
// the editor goes.

#include "svg/LabelTextArea.h"

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QPen>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTextLayout;

namespace svg {

class LabelItem : public QGraphicsObject {
 public:
  explicit LabelItem(const std::map<std::string, std::string>& styles = {}, QGraphicsItem* parent = nullptr);
  ~LabelItem() override;

  // The text as the editor reports it: paragraphs joined by line feeds (a carriage return,
  // with or without a line feed after it, ends a paragraph too), line separators as line
  // feeds and no-break spaces as spaces.
  std::string text() const;
  // Sets the text without reporting a change.
  void setText(const std::string& text);

  void setStyle(const std::string& name, const std::string& value);
  void setStyles(const std::map<std::string, std::string>& styles);
  std::string getStyle(const std::string& name) const;
  std::map<std::string, std::string> styles() const;

  // The width the text breaks at (none when 0 or less: lines break only where the text has
  // line feeds) and a height of the caller's choosing; neither is the drawn size.
  double width() const { return width_; }
  void setWidth(double w);
  double height() const { return height_; }
  void setHeight(double h);
  // The size of the laid-out text: as wide as the width (or the widest line without one) and
  // as high as its lines.
  QSizeF measuredSize() const;
  double measuredHeight() const { return measuredSize().height(); }

  QFont font() const { return font_; }
  QColor textColor() const { return colour_; }
  Qt::Alignment alignment() const { return alignment_; }

  // ---- Editing -----------------------------------------------------------------------------
  // The editor while the label is edited, none otherwise.
  LabelTextArea* editor() const { return editor_.data(); }
  // Makes the editor (when there is none) over this label, with its text, styles and size.
  LabelTextArea* beginEditing();
  // Takes the editor's text and lets the editor go (it is deleted once its events are done).
  void endEditing();

  // Hooks of the editor: a text change about to happen, a text change done, loss of focus.
  std::function<void()> onChanging;
  std::function<void()> onChanged;
  std::function<void()> onFocusOut;
  // Set, the label lays itself out at each change (not only when first drawn or measured) and
  // reports here when its measured size came out different.
  std::function<void()> onSizeChanged;

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  bool contains(const QPointF& point) const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

 private:
  // Tells the element view holding the label that its drawn area changed.
  void geometryNews() const;
  void restyle();
  void textChanged();
  void layOut() const;
  std::string* knownStyle(const std::string& name);
  const std::string* knownStyle(const std::string& name) const;

  // The style names every label has, then any other name set on it.
  std::array<std::string, 8> known_;
  std::map<std::string, std::string> others_;
  std::string text_;
  double width_ = 0;
  double height_ = 20;
  QFont font_;
  QColor colour_;
  Qt::Alignment alignment_ = Qt::AlignHCenter;
  QPointer<LabelTextArea> editor_;
  Qt::MouseButtons buttonsBeforeEditing_ = Qt::AllButtons;

  // The pen the text is drawn with, made when the colour changes rather than at each paint.
  QPen pen_{Qt::NoPen};
  // The laid-out text: one layout per paragraph, made when first needed.
  mutable std::vector<std::unique_ptr<QTextLayout>> paragraphs_;
  mutable QSizeF size_;
  mutable bool laidOut_ = false;
  QSizeF reportedSize_;
};

}  // namespace svg
