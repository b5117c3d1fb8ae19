#include "svg/LabelItem.h"

#include "platform/Text.h"
#include "svg/DrawSVG.h"
#include "svg/LabelStyle.h"
#include "svg/SVGConstants.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace svg {

namespace {

constexpr const char* kKnown[8] = {"fontFamily", "fontWeight", "fontStyle", "textDecoration",
                                   "color",      "fontSize",   "textAlign", "verticalAlign"};

// Lengths as the text layout of a document keeps them: in 64ths, rounded to the nearest.
double fixed(double v) { return std::floor(v * 64 + 0.5) / 64; }

// The paragraphs of a plain text as a text document takes it in: a line feed, a carriage
// return, a carriage return and line feed together, and a paragraph separator each end one.
std::vector<QString> paragraphsOf(const QString& text) {
  std::vector<QString> out;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    const qsizetype end = i;
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1) {
      out.push_back(text.mid(start, end - start));
      start = i + 1;
    }
  }
  out.push_back(text.mid(start));
  return out;
}

// The direction of a paragraph: that of its first strongly directed character.
Qt::LayoutDirection directionOf(const QString& paragraph) {
  for (char32_t c : paragraph.toUcs4()) {
    switch (QChar::direction(c)) {
      case QChar::DirL: return Qt::LeftToRight;
      case QChar::DirR:
      case QChar::DirAL: return Qt::RightToLeft;
      default: break;
    }
  }
  return Qt::LeftToRight;
}

// The pen text of a colour is drawn with; labels of one colour share one.
QPen penOf(const QColor& colour) {
  static std::unordered_map<QRgb, QPen> pens;
  auto it = pens.find(colour.rgba());
  if (it == pens.end()) {
    if (pens.size() >= 256) pens.clear();
    it = pens.emplace(colour.rgba(), QPen(QBrush(colour), 0)).first;
  }
  return it->second;
}

}  // namespace

LabelItem::LabelItem(const std::map<std::string, std::string>& styles, QGraphicsItem* parent)
    : QGraphicsObject(parent) {
  setObjectName(platform::toQString(SVGConstants::USER_ADDED_TEXT_FIELD));
  // The exposed part of the label is its clip, as for the editor.
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
  // A move or a new size changes the drawn area of the view holding the label.
  setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
  known_[7] = "middle";
  for (const auto& [name, value] : styles) *knownStyle(name) = value;
  restyle();
}

LabelItem::~LabelItem() {
  if (editor_) {
    editor_->onChanged = nullptr;
    editor_->onChanging = nullptr;
    editor_->onFocusOut = nullptr;
  }
}

std::string* LabelItem::knownStyle(const std::string& name) {
  for (size_t i = 0; i < known_.size(); ++i)
    if (name == kKnown[i]) return &known_[i];
  return &others_[name];
}

const std::string* LabelItem::knownStyle(const std::string& name) const {
  for (size_t i = 0; i < known_.size(); ++i)
    if (name == kKnown[i]) return &known_[i];
  auto it = others_.find(name);
  return it == others_.end() ? nullptr : &it->second;
}

std::string LabelItem::getStyle(const std::string& name) const {
  const std::string* v = knownStyle(name);
  return v ? *v : std::string();
}

std::map<std::string, std::string> LabelItem::styles() const {
  std::map<std::string, std::string> out = others_;
  for (size_t i = 0; i < known_.size(); ++i) out[kKnown[i]] = known_[i];
  return out;
}

void LabelItem::setStyle(const std::string& name, const std::string& value) {
  if (editor_) editor_->setStyle(name, value);
  std::string* v = knownStyle(name);
  if (*v == value) return;
  *v = value;
  restyle();
}

void LabelItem::setStyles(const std::map<std::string, std::string>& styles) {
  if (editor_) editor_->setStyles(styles);
  bool changed = false;
  for (const auto& [name, value] : styles) {
    std::string* v = knownStyle(name);
    if (*v == value) continue;
    *v = value;
    changed = true;
  }
  if (changed) restyle();
}

void LabelItem::restyle() {
  auto style = [this](const char* name) { return getStyle(name); };
  // Built on the font the label had, as the editor builds its font on its own.
  QFont f = label_style::font(font_, style);
  QColor c = label_style::colour(style);
  Qt::Alignment a = label_style::alignment(style);
  bool relayout = !(f == font_) || f.resolveMask() != font_.resolveMask() || a != alignment_;
  font_ = f;
  alignment_ = a;
  if (relayout) textChanged();
  if (c != colour_ || pen_.style() == Qt::NoPen) {
    colour_ = c;
    pen_ = penOf(colour_);
    update();
  }
}

void LabelItem::geometryNews() const {
  for (QGraphicsItem* p = parentItem(); p; p = p->parentItem())
    if (auto* view = qgraphicsitem_cast<DrawSVG*>(p)) {
      view->contentBoundsChanged();
      return;
    }
}

QVariant LabelItem::itemChange(GraphicsItemChange change, const QVariant& value) {
  switch (change) {
    case ItemPositionHasChanged:
    case ItemTransformHasChanged:
    case ItemVisibleHasChanged: geometryNews(); break;
    default: break;
  }
  return QGraphicsObject::itemChange(change, value);
}

void LabelItem::textChanged() {
  prepareGeometryChange();
  laidOut_ = false;
  paragraphs_.clear();
  update();
  geometryNews();
  if (!onSizeChanged) return;
  layOut();
  if (size_ == reportedSize_) return;
  reportedSize_ = size_;
  onSizeChanged();
}

std::string LabelItem::text() const {
  if (editor_) return editor_->text();
  // Only carriage returns and a few characters beyond ASCII read back otherwise.
  if (std::none_of(text_.begin(), text_.end(), [](char c) { return c == '\r' || static_cast<unsigned char>(c) >= 0x80; }))
    return text_;
  QString out;
  for (const QString& p : paragraphsOf(platform::toQString(text_))) {
    out += p;
    out += u'\n';
  }
  out.chop(1);
  out.replace(QChar::LineSeparator, u'\n').replace(QChar::Nbsp, u' ');
  return platform::fromQString(out);
}

void LabelItem::setText(const std::string& text) {
  if (editor_) editor_->setText(text);
  if (text == text_) return;
  text_ = text;
  textChanged();
}

void LabelItem::setWidth(double w) {
  if (editor_) editor_->setWidth(w);
  if (w == width_) return;
  // Only the width the text breaks at matters to the layout.
  bool relayout = (w > 0 ? w : -1) != (width_ > 0 ? width_ : -1);
  width_ = w;
  if (relayout) textChanged();
}

void LabelItem::setHeight(double h) {
  if (editor_) editor_->setHeight(h);
  height_ = h;
}

// Lays the text out as a text document with no margin lays out its paragraphs: each line as
// wide as the width (breaking at word boundaries, or anywhere within a word too long for a
// line), or, without a width, as wide as its own text; lines stacked at their heights
// rounded up to whole units, a paragraph ending no higher than the bottom of its last line.
void LabelItem::layOut() const {
  if (laidOut_) return;
  laidOut_ = true;
  paragraphs_.clear();
  const bool wrap = width_ > 0;
  const double lineWidth = wrap ? fixed(width_) : 0;
  double y = 0, contentsWidth = 0;
  for (const QString& text : paragraphsOf(platform::toQString(text_))) {
    auto layout = std::make_unique<QTextLayout>(text, font_);
    layout->setCacheEnabled(true);
    const Qt::LayoutDirection dir = directionOf(text);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    option.setTextDirection(dir);
    option.setAlignment(QStyle::visualAlignment(dir, alignment_));
    layout->setTextOption(option);
    const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
    const double top = y;
    double bottom = y;
    layout->setPosition(QPointF(0, top));
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(lineWidth);
      if (fixed(line.naturalTextWidth()) > lineWidth) {
        line.setLineWidth(lineWidth);
        if (fixed(line.naturalTextWidth()) > lineWidth) {
          // Not even one word fits: break anywhere in this line, then at words again.
          if (wordOrAnywhere) {
            option.setWrapMode(QTextOption::WrapAnywhere);
            layout->setTextOption(option);
          }
          line.setLineWidth(std::max(line.naturalTextWidth(), lineWidth));
          if (wordOrAnywhere) {
            option.setWrapMode(QTextOption::WordWrap);
            layout->setTextOption(option);
          }
        }
      }
      const double lineHeight = fixed(std::ceil(line.ascent() + line.descent() + line.leading()));
      const double lineBottom = fixed(line.height());
      line.setPosition(QPointF(0, y - top));
      bottom = y + lineBottom;
      y += lineHeight;
      contentsWidth = std::max(contentsWidth, fixed(line.x() + line.naturalTextWidth()));
    }
    y = std::max(y, bottom);
    layout->endLayout();
    paragraphs_.push_back(std::move(layout));
  }
  size_ = QSizeF(std::max(lineWidth, contentsWidth), y);
}

QSizeF LabelItem::measuredSize() const {
  if (editor_) return editor_->document()->size();
  layOut();
  return size_;
}

QRectF LabelItem::boundingRect() const {
  layOut();
  return QRectF(QPointF(0, 0), size_);
}

QPainterPath LabelItem::shape() const {
  QPainterPath p;
  p.addRect(boundingRect());
  return p;
}

bool LabelItem::contains(const QPointF& point) const { return boundingRect().contains(point); }

void LabelItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  if (editor_) return;  // the editor draws the text meanwhile
  layOut();
  const QRectF clip = option->exposedRect;
  const QRectF frame(QPointF(0, 0), size_);
  painter->save();
  if (clip.isValid()) painter->setClipRect(clip, Qt::IntersectClip);
  painter->setPen(pen_);
  const QRectF lines = clip.isValid() ? clip & frame : frame;
  for (const auto& p : paragraphs_) {
    const QRectF r = p->boundingRect().translated(p->position());
    if (clip.isValid() && (r.bottom() < clip.y() || r.top() > clip.bottom())) continue;
    p->draw(painter, QPointF(0, 0), {}, lines);
  }
  painter->restore();
}

// ---- Editing -------------------------------------------------------------------------------

LabelTextArea* LabelItem::beginEditing() {
  if (editor_) return editor_;
  auto* e = new LabelTextArea(styles(), this);
  // The label has no touches of its own meanwhile: the editor takes them.
  buttonsBeforeEditing_ = acceptedMouseButtons();
  setAcceptedMouseButtons(Qt::NoButton);
  e->setFlag(QGraphicsItem::ItemIsFocusable, false);
  e->setBaseFont(font_);
  e->setWidth(width_);
  e->setHeight(height_);
  e->setText(text_);
  e->onChanging = [this] {
    if (onChanging) onChanging();
  };
  e->onChanged = [this] {
    if (onChanged) onChanged();
  };
  e->onFocusOut = [this] {
    if (onFocusOut) onFocusOut();
  };
  editor_ = e;
  update();
  return e;
}

void LabelItem::endEditing() {
  if (!editor_) return;
  LabelTextArea* e = editor_;
  const std::string typed = e->text();
  editor_ = nullptr;
  e->onChanging = nullptr;
  e->onChanged = nullptr;
  e->onFocusOut = nullptr;
  e->setFlag(QGraphicsItem::ItemIsFocusable, false);
  // This usually runs while the editor handles its own loss of focus: it goes when that is done.
  e->setVisible(false);
  e->deleteLater();
  setAcceptedMouseButtons(buttonsBeforeEditing_);
  text_ = typed;
  textChanged();
}

}  // namespace svg
