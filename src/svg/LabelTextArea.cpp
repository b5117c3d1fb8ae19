/*
 * Edits a label as plain text and turns Qt's editing events into the hooks onChanging, onChanged
 * and onFocusOut. Style values are kept in styles_, and applyStyles carries them into the item's
 * font and colour and into the document's existing characters and paragraphs. Typing, pasting,
 * input methods and drops call onChanging before the document is touched; the document's
 * contentsChanged signal then leads to onChanged. While quiet_ is set that signal is swallowed,
 * which keeps setText and restyling from looking like edits by the user.
 */
#include "svg/LabelTextArea.h"

#include "platform/NumberText.h"
#include "platform/Text.h"
#include "svg/LabelStyle.h"
#include "svg/SVGConstants.h"

#include <QClipboard>
#include <QFont>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace svg {

LabelTextArea::LabelTextArea(QGraphicsItem* parent) : LabelTextArea({}, parent) {}

LabelTextArea::LabelTextArea(const std::map<std::string, std::string>& styles, QGraphicsItem* parent)
    : QGraphicsTextItem(parent) {
  setObjectName(platform::toQString(SVGConstants::USER_ADDED_TEXT_FIELD));
  setTextInteractionFlags(Qt::TextEditorInteraction);
  setFlag(QGraphicsItem::ItemIsFocusable, true);
  setAcceptDrops(true);
  // Without a margin the text starts at the item's edge, and measuredHeight counts the lines
  // alone.
  document()->setDocumentMargin(0);
  styles_["verticalAlign"] = "middle";
  // Runs after the default above, so a verticalAlign passed in replaces "middle".
  for (const auto& [name, value] : styles) styles_[name] = value;
  connect(document(), &QTextDocument::contentsChanged, this, [this] { contentsChanged(); });
  applyStyles();
}

std::string LabelTextArea::text() const { return platform::fromQString(toPlainText()); }

void LabelTextArea::setText(const std::string& text) {
  quiet_ = true;
  setPlainText(platform::toQString(text));
  quiet_ = false;
  // setPlainText replaced the whole content, so the new text needs the character and paragraph
  // formats put on it again.
  applyStyles();
}

void LabelTextArea::setBaseFont(const QFont& font) {
  // applyStyles starts from font(), so whatever the styles leave open, such as the size when
  // fontSize is no usable number, comes from this font.
  setFont(font);
  applyStyles();
}

void LabelTextArea::setStyle(const std::string& name, const std::string& value) {
  auto it = styles_.find(name);
  // Skips the relayout when nothing changes. A name not yet stored goes through even with an empty
  // value, though getStyle would return an empty string either way.
  if (it != styles_.end() && it->second == value) return;
  styles_[name] = value;
  applyStyles();
}

void LabelTextArea::setStyles(const std::map<std::string, std::string>& styles) {
  bool changed = false;
  for (const auto& [name, value] : styles) {
    auto it = styles_.find(name);
    if (it != styles_.end() && it->second == value) continue;
    styles_[name] = value;
    changed = true;
  }
  if (changed) applyStyles();
}

std::string LabelTextArea::getStyle(const std::string& name) const {
  auto it = styles_.find(name);
  return it == styles_.end() ? std::string() : it->second;
}

void LabelTextArea::setWidth(double w) {
  width_ = w;
  // Qt takes -1 as no fixed width, so lines then break only at line breaks in the text; width()
  // still returns the value passed in.
  setTextWidth(w > 0 ? w : -1);
}

double LabelTextArea::measuredHeight() const { return document()->size().height(); }

bool LabelTextArea::editable() const { return textInteractionFlags() & Qt::TextEditable; }

void LabelTextArea::setEditable(bool editable) {
  setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
}

void LabelTextArea::selectAll() {
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  // The selection made on c shows only once c is handed back, since c is a separate cursor on the
  // same document.
  setTextCursor(c);
}

void LabelTextArea::takeFocus() {
  setFocus(Qt::OtherFocusReason);
  if (QInputMethod* im = QGuiApplication::inputMethod()) im->show();
}

void LabelTextArea::applyStyles() {
  // Every change below lays the text out again, so only what differs is set.
  auto style = [this](const char* name) { return getStyle(name); };
  QFont f = label_style::font(font(), style);
  // Comparing two QFonts with == ignores which properties were set explicitly, so the resolve
  // masks are compared as well.
  if (!(f == font()) || f.resolveMask() != font().resolveMask()) setFont(f);

  QColor textColour = label_style::colour(style);
  if (defaultTextColor() != textColour) setDefaultTextColor(textColour);

  const Qt::Alignment alignment = label_style::alignment(style);
  QTextOption option = document()->defaultTextOption();
  if (option.alignment() != alignment) {
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
  }
  // Text already in the document keeps its own character format; bring it in line, in one
  // edit so that the text is laid out once. (An empty document has no characters to format.)
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  QTextCharFormat cf;
  cf.setFont(f);
  cf.setForeground(textColour);
  // Merging formats makes the document report changed contents, which would reach onChanged as if
  // the text had been edited. The earlier value is put back rather than false, so a caller that
  // had already set quiet_ keeps it set.
  bool wasQuiet = quiet_;
  quiet_ = true;
  all.beginEditBlock();
  if (all.hasSelection()) all.mergeCharFormat(cf);
  QTextBlockFormat bf;
  bf.setAlignment(alignment);
  // Unlike the character merge this needs no selection, because even an empty document has one
  // block to align.
  all.mergeBlockFormat(bf);
  all.endEditBlock();
  quiet_ = wasQuiet;
}

void LabelTextArea::contentsChanged() {
  if (quiet_) return;
  if (onChanged) onChanged();
}

void LabelTextArea::insertPlain(const QString& text) {
  if (onChanging) onChanging();
  textCursor().insertText(text);
}

void LabelTextArea::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    // Only plain text enters a label, whatever the clipboard holds.
    if (const QClipboard* cb = QGuiApplication::clipboard()) {
      QTextCursor c = textCursor();
      if (onChanging) onChanging();
      // insertText replaces a selection if there is one.
      c.insertText(cb->text());
      setTextCursor(c);
    }
    event->accept();
    return;
  }
  // Arrow keys carry no text and are left out. The hook announces only a possible change:
  // Backspace at the start of the text calls it though nothing is deleted, so onChanged need not
  // follow.
  if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
    if (onChanging) onChanging();
  }
  QGraphicsTextItem::keyPressEvent(event);
}

void LabelTextArea::inputMethodEvent(QInputMethodEvent* event) {
  // Runs for each input method event, including those that only update a composition in progress.
  if (onChanging) onChanging();
  QGraphicsTextItem::inputMethodEvent(event);
}

void LabelTextArea::focusOutEvent(QFocusEvent* event) {
  // The base class goes first, so a handler that ends the editing runs after Qt has dealt with the
  // focus change.
  QGraphicsTextItem::focusOutEvent(event);
  if (onFocusOut) onFocusOut();
}

void LabelTextArea::dropEvent(QGraphicsSceneDragDropEvent* event) {
  if (event->mimeData() && event->mimeData()->hasText()) {
    QTextCursor c = textCursor();
    if (onChanging) onChanging();
    // The text goes in at the text cursor. The base class's drop handling is not called, so
    // formatted content is not inserted from here.
    c.insertText(event->mimeData()->text());
    setTextCursor(c);
  }
  event->acceptProposedAction();
}

}  // namespace svg

namespace svg {

// An ignored event is passed on to the item beneath, which can show its own menu.
void LabelTextArea::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) { event->ignore(); }

void LabelTextArea::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
  QStyleOptionGraphicsItem plain(*option);
  // Both flags are cleared because Qt draws the frame for either one; the caller's option is
  // const, hence the copy.
  plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  QGraphicsTextItem::paint(painter, &plain, widget);
}

}  // namespace svg
