/*
 * Draws, measures and drives the toolkit's basic controls on top of Qt widgets. Mouse, focus and
 * enabled changes alter a few flags, currentState() turns those into a state name, and
 * updateState() passes the name to the skin only when it differs from the last one sent. The skin
 * is made late, in createChildren(), so style names and labels set earlier are only recorded until
 * then. Layout runs in two passes, the control's own layoutParts() and then the skin's layout().
 * The text controls wrap a Qt editor and filter what goes into it, while the slider converts
 * between a value and a thumb position.
 */
#include "components/framework/Controls.h"

#include "platform/Graphics.h"
#include "platform/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace components {

using platform::fromQString;
using platform::toQString;

// ---- Label ------------------------------------------------------------------------------

Label::Label(QWidget* parent) : QLabel(parent) {
  // Plain format keeps markup in a title or message from being interpreted; it shows as typed.
  setTextFormat(Qt::PlainText);
  setAttribute(Qt::WA_TranslucentBackground);
  setStyleName("");
}

// Replaces the whole font and the colour, so a size, bold, underline or colour set earlier is
// lost. Set the style name first and the single changes after it.
void Label::setStyleName(const std::string& styleName) {
  styleName_ = styleName;
  TextStyle s = StyleSheet::textStyle(styleName);
  setFont(s.font());
  color_ = s.color;
  applyColor();
}

void Label::setText(const std::string& text) { QLabel::setText(toQString(text)); }

std::string Label::text() const { return fromQString(QLabel::text()); }

// Only the low 24 bits are kept, so a colour that comes with an alpha byte, such as 0xFF336699, is
// stored as 0x336699.
void Label::setTextColor(std::uint32_t rgb) {
  color_ = rgb & 0xFFFFFF;
  applyColor();
}

// The palette serves the ordinary QLabel painting; the effects path in paintEvent() reads color_
// itself. Both must follow the same value, so a colour change has to end here.
void Label::applyColor() {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, platform::toQColor(color_));
  p.setColor(QPalette::Text, platform::toQColor(color_));
  setPalette(p);
}

// Rounds to the nearest pixel and never goes below 1, since Qt rejects a pixel size of 0 or less:
// 12.5 gives 13 and 0 gives 1.
void Label::setFontSize(double size) {
  QFont f = font();
  f.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  setFont(f);
}

void Label::setBold(bool bold) {
  QFont f = font();
  f.setBold(bold);
  setFont(f);
}

void Label::setUnderline(bool u) {
  QFont f = font();
  f.setUnderline(u);
  setFont(f);
}

// Without effects QLabel draws as usual. With effects the text is drawn by hand into the painter
// that paintWithEffects() supplies, so font, colour, alignment and wrapping must be applied again
// here; a new text property has to be added to this path too.
void Label::paintEvent(QPaintEvent* e) {
  if (!hasSelfEffects()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  paintWithEffects(p, size(), [this](QPainter& q) {
    q.setFont(font());
    q.setPen(platform::toQColor(color_));
    int flags = static_cast<int>(alignment());
    if (wordWrap()) flags |= Qt::TextWordWrap;
    q.drawText(contentsRect(), flags, QLabel::text());
  });
}

// Takes the widest of the lines split at line breaks and ignores wrapping. The 4 extra pixels are
// added even to an empty text, which therefore measures 4.
int Label::measuredWidth() const {
  const QFontMetrics fm(font());
  int w = 0;
  for (const QString& line : QLabel::text().split('\n')) w = std::max(w, fm.horizontalAdvance(line));
  return w + 4;
}

// Wrapping can only be measured against a known width, so set the width before asking; at width 0
// the text counts as unwrapped. An empty text still measures one line.
int Label::measuredHeight() const {
  const QFontMetrics fm(font());
  if (wordWrap() && width() > 0) {
    // The 100000 is just a height large enough not to limit the wrapped text; only the width
    // matters here.
    QRect r = fm.boundingRect(QRect(0, 0, width(), 100000), Qt::TextWordWrap, QLabel::text());
    return std::max(fm.height(), r.height()) + 2;
  }
  int lines = static_cast<int>(QLabel::text().count('\n')) + 1;
  return fm.height() * lines + 2;
}

// ---- IconDisplay ------------------------------------------------------------------------

IconDisplay::IconDisplay(QWidget* parent) : UIComponent(parent) {}

void IconDisplay::setImage(const QImage& image) {
  image_ = image;
  update();
}

// A null picture leaves the former size as it is.
void IconDisplay::sizeToImage() {
  if (!image_.isNull()) resize(image_.size());
}

void IconDisplay::paintEvent(QPaintEvent*) {
  if (image_.isNull() && graphics().empty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The vector graphics go down first and the picture over them. The picture is stretched to the
  // widget's rectangle, so it keeps its proportions only if the widget was sized to match, as
  // sizeToImage() does.
  paintWithEffects(p, size(), [this](QPainter& q) {
    graphics().paint(q);
    if (!image_.isNull()) q.drawImage(rect(), image_);
  });
}

// ---- SkinnableComponent -----------------------------------------------------------------

SkinnableComponent::SkinnableComponent(std::string kind, QWidget* parent) : UIComponent(parent), kind_(std::move(kind)) {}

// The skin goes with its host; it must not touch the half-destroyed host any more.
SkinnableComponent::~SkinnableComponent() = default;

// Before initialization this only stores the name, and createChildren() makes the skin from it
// later. Afterwards the old skin is detached and destroyed before the new one is attached, so two
// skins never hold parts in the host together. Setting the same name again does nothing unless the
// control is initialized and has no skin, in which case creation is tried again.
void SkinnableComponent::setStyleName(const std::string& styleName) {
  if (styleName == styleName_ && (skin_ || !isInitialized())) return;
  styleName_ = styleName;
  if (isInitialized()) {
    if (skin_) skin_->detach();
    skin_.reset();
    ensureSkin();
    invalidateDisplayList();
  }
}

void SkinnableComponent::setStyle(const std::string& name, platform::Value v) {
  styles_.setStyle(name, std::move(v));
  invalidateDisplayList();
}

// The host pointer must be set before attach(), which may need it. The state is then sent directly
// and not through updateState(), because a replacement skin has to be told the state even when
// lastState_ already equals it. If the registry yields no skin, the control goes on without one.
void SkinnableComponent::ensureSkin() {
  if (skin_) return;
  skin_ = SkinRegistry::create(kind_, styleName_);
  if (skin_) {
    skin_->host_ = this;
    skin_->attach();
    lastState_ = previewState_.empty() ? currentState() : previewState_;
    skin_->stateChanged(lastState_);
  }
}

void SkinnableComponent::createChildren() { ensureSkin(); }

std::string SkinnableComponent::currentState() const { return isEnabled() ? "normal" : "disabled"; }

void SkinnableComponent::setPreviewState(const std::string& state) {
  previewState_ = state;
  updateState();
}

// lastState_ is updated even when there is no skin yet; ensureSkin() computes the state afresh
// when one is made.
void SkinnableComponent::updateState() {
  std::string s = previewState_.empty() ? currentState() : previewState_;
  if (s == lastState_) return;
  lastState_ = s;
  if (skin_) skin_->stateChanged(s);
  update();
}

void SkinnableComponent::setEnabled(bool enabled) {
  QWidget::setEnabled(enabled);
  updateState();
}

// Catches enabled changes that bypass the setEnabled() above, such as a call through a QWidget
// pointer or a parent being disabled. When both routes run, the second finds the state unchanged
// and stops.
void SkinnableComponent::changeEvent(QEvent* e) {
  UIComponent::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) updateState();
}

// The skin's size counts only if both measures are 0 or more; a negative one falls back to the
// component's own hint. Rounding up keeps a fraction from being cut: 40.2 becomes 41.
QSize SkinnableComponent::sizeHint() const {
  if (skin_) {
    double w = skin_->measuredWidth(), h = skin_->measuredHeight();
    if (w >= 0 && h >= 0) return QSize(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
  }
  return UIComponent::sizeHint();
}

// The skin comes last, so it can override where layoutParts() put a part.
void SkinnableComponent::updateDisplayList(double w, double h) {
  layoutParts(w, h);
  if (skin_) skin_->layout(w, h);
}

// ---- Button -----------------------------------------------------------------------------

Button::Button(QWidget* parent) : SkinnableComponent("Button", parent) { init(); }

Button::Button(std::string kind, QWidget* parent) : SkinnableComponent(std::move(kind), parent) { init(); }

// Runs from the constructor, so the label and icon parts exist before a skin is attached. Both
// stay hidden until setLabel() or setIcon() gives them content.
void Button::init() {
  setFocusPolicy(Qt::StrongFocus);
  setMouseChildren(false);
  iconDisplay_ = new IconDisplay(this);
  iconDisplay_->setName("iconDisplay");
  iconDisplay_->hide();
  labelDisplay_ = new Label(this);
  labelDisplay_->setObjectName("labelDisplay");
  labelDisplay_->setTextColor(0xFFFFFF);
  labelDisplay_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  labelDisplay_->hide();
}

void Button::createChildren() { SkinnableComponent::createChildren(); }

void Button::setLabel(const std::string& label) {
  label_ = label;
  labelDisplay_->setText(label);
  labelDisplay_->setVisible(!label.empty());
  invalidateDisplayList();
}

void Button::setIcon(const QImage& icon) {
  icon_ = icon;
  iconDisplay_->setImage(icon);
  iconDisplay_->sizeToImage();
  iconDisplay_->setVisible(!icon.isNull());
  invalidateDisplayList();
}

// With the default insets and gap, a label 40 wide and an icon 16 wide need 10 + 10 + 40 + 16 + 7
// = 83 side by side, but 20 + 40 = 60 with the icon on top. The gap counts only when both are
// present.
double Button::measuredWidth() const {
  double w = paddingLeft + paddingRight;
  const bool hasLabel = !label_.empty(), hasIcon = !icon_.isNull();
  double lw = hasLabel ? labelDisplay_->measuredWidth() : 0;
  double iw = hasIcon ? icon_.width() : 0;
  if (iconPlacement == "top") return w + std::max(lw, iw);
  return w + lw + iw + (hasLabel && hasIcon ? gap : 0);
}

double Button::measuredHeight() const {
  const bool hasLabel = !label_.empty(), hasIcon = !icon_.isNull();
  double lh = hasLabel ? labelDisplay_->measuredHeight() : 0;
  double ih = hasIcon ? icon_.height() : 0;
  if (iconPlacement == "top") return paddingTop + paddingBottom + lh + ih + (hasLabel && hasIcon ? gap : 0);
  return paddingTop + paddingBottom + std::max(lh, ih);
}

void Button::layoutParts(double w, double h) {
  const bool hasLabel = !label_.empty(), hasIcon = !icon_.isNull();
  double lw = hasLabel ? labelDisplay_->measuredWidth() : 0;
  double lh = hasLabel ? labelDisplay_->measuredHeight() : 0;
  double iw = hasIcon ? icon_.width() : 0, ih = hasIcon ? icon_.height() : 0;
  if (hasIcon) iconDisplay_->resize(static_cast<int>(iw), static_cast<int>(ih));
  if (iconPlacement == "top") {
    double block = ih + lh + (hasLabel && hasIcon ? gap : 0);
    // The stacked block is centred but never starts above the top inset. With h 80, an icon 16
    // high, a label 20 high and a gap of 7, the block is 43 and starts at 18.5.
    double y0 = std::max(paddingTop, (h - block) / 2);
    if (hasIcon) iconDisplay_->move(static_cast<int>(std::lround((w - iw) / 2)), static_cast<int>(std::lround(y0)));
    double avail = std::max(0.0, w - paddingLeft - paddingRight);
    lw = std::min(lw, avail);
    labelDisplay_->setGeometry(static_cast<int>(std::lround((w - lw) / 2)),
                               static_cast<int>(std::lround(y0 + ih + (hasIcon ? gap : 0))), static_cast<int>(lw),
                               static_cast<int>(lh));
    return;
  }
  double total = lw + iw + (hasLabel && hasIcon ? gap : 0);
  double avail = std::max(0.0, w - paddingLeft - paddingRight);
  // Centres the row while it fits and pins it to the left inset when it doesn't. An icon of 16 and
  // a label of 40 make 63 with the gap: at w 120 the row starts at 28.5, at w 60 it starts at 10.
  double x0 = total > avail ? paddingLeft : (w - total) / 2;
  if (hasIcon) {
    iconDisplay_->move(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround((h - ih) / 2)));
    x0 += iw + (hasLabel ? gap : 0);
  }
  if (hasLabel) {
    // The icon keeps its full width and the label takes what is left before the right inset. In
    // the 60 wide case the label starts at 33 and gets 60 - 10 - 33 = 17; the outer max stops it
    // going negative.
    double lwFit = std::max(0.0, std::min(lw, w - paddingRight - x0));
    labelDisplay_->setGeometry(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround((h - lh) / 2)),
                               static_cast<int>(std::lround(lwFit)), static_cast<int>(std::lround(lh)));
  }
}

// The order decides which state wins: disabled over pressed, and pressed over hovered.
std::string Button::currentState() const {
  if (!isEnabled()) return "disabled";
  if (pressed_) return "down";
  if (hovered_) return "over";
  return "up";
}

void Button::mousePressEvent(QMouseEvent* e) {
  pressed_ = true;
  updateState();
  SkinnableComponent::mousePressEvent(e);
}

void Button::mouseReleaseEvent(QMouseEvent* e) {
  const bool was = pressed_;
  pressed_ = false;
  // A press counts as a click only if it is released inside the button, so dragging off cancels
  // it. clicked() runs before updateState() so that a toggle's new selection and the end of the
  // press reach the skin as one state change.
  if (was && rect().contains(e->position().toPoint())) clicked();
  updateState();
  SkinnableComponent::mouseReleaseEvent(e);
}

void Button::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  updateState();
  SkinnableComponent::enterEvent(e);
}

void Button::leaveEvent(QEvent* e) {
  hovered_ = false;
  updateState();
  SkinnableComponent::leaveEvent(e);
}

// ---- ToggleButton -----------------------------------------------------------------------

ToggleButton::ToggleButton(QWidget* parent) : Button("ToggleButton", parent) {}
ToggleButton::ToggleButton(std::string kind, QWidget* parent) : Button(std::move(kind), parent) {}

// Sends no "change" event, so code can set the selection without triggering its own listeners;
// only a click dispatches it.
void ToggleButton::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  updateState();
}

std::string ToggleButton::currentState() const {
  std::string s = Button::currentState();
  return selected_ ? s + "AndSelected" : s;
}

// Leaves the skin alone, because mouseReleaseEvent() calls updateState() right after. Listeners to
// the event already see the new selected() value.
void ToggleButton::clicked() {
  selected_ = !selected_;
  dispatchEvent(EVENT_CHANGE);
}

CheckBox::CheckBox(QWidget* parent) : ToggleButton("CheckBox", parent) {}

// ---- RestrictedLineEdit -----------------------------------------------------------------

RestrictedLineEdit::RestrictedLineEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, &RestrictedLineEdit::onEdited);
}

// Reads the text from left to right into ranges. "A-Z^Q" becomes an included A to Z and an
// excluded Q, and each further "^" switches between the two modes. The "^" test comes before the
// escape test, so an escaped one is taken as a plain character. A "-" with nothing after it is a
// character of its own.
void RestrictedLineEdit::setRestrict(const std::string& restrict) {
  restrict_ = restrict;
  ranges_.clear();
  hasInclude_ = false;
  const std::u32string s = toQString(restrict).toStdU32String();
  bool exclude = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c == U'^') {
      exclude = !exclude;
      continue;
    }
    if (c == U'\\' && i + 1 < s.size()) c = s[++i];
    char32_t to = c;
    if (i + 2 < s.size() && s[i + 1] == U'-') {
      to = s[i + 2];
      // An escaped upper end takes one more position, hence the extra step of i before the usual
      // two.
      if (to == U'\\' && i + 3 < s.size()) {
        to = s[i + 3];
        ++i;
      }
      i += 2;
    }
    // Ordering the ends makes "Z-A" mean the same as "A-Z".
    ranges_.push_back({std::min(c, to), std::max(c, to), exclude});
    if (!exclude) hasInclude_ = true;
  }
  // Text already in the field is put through the new rule too, and is only set again if something
  // was dropped, which spares the cursor otherwise.
  const QString t = text();
  const QString f = filter(t);
  if (f != t) setText(f);
}

bool RestrictedLineEdit::allows(char32_t c) const {
  if (restrict_.empty()) return true;
  // Without any included range everything is allowed but the excluded ranges.
  bool allowed = !hasInclude_;
  // The last matching range decides. Under "A-Z^Q" the letter Q is first allowed by A to Z and
  // then refused by the exclusion, so the ranges must stay in the order they were written.
  for (const Range& r : ranges_) {
    if (c >= r.from && c <= r.to) allowed = !r.exclude;
  }
  return allowed;
}

QString RestrictedLineEdit::filter(const QString& s) const {
  if (restrict_.empty()) return s;
  QString out;
  // Works on whole code points, so a character that takes two UTF-16 units is kept or dropped as
  // one.
  for (char32_t c : s.toStdU32String())
    if (allows(c)) out.append(QString::fromStdU32String(std::u32string(1, c)));
  return out;
}

// With digits only and a limit of 4, pasting "12-34" gives "1234"; filtering after the insertion
// would leave "123", as the limit would already have cut the 4. Without a restriction, or when
// read-only, Qt handles the key.
void RestrictedLineEdit::keyPressEvent(QKeyEvent* e) {
  if (!restrict_.empty() && e->matches(QKeySequence::Paste) && !isReadOnly()) {
    insert(filter(QGuiApplication::clipboard()->text()));
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void RestrictedLineEdit::onEdited(const QString& t) {
  const QString f = filter(t);
  if (f == t) return;
  const int cursor = cursorPosition();
  // setText() moves the cursor to the end, so its place is worked out first by filtering the text
  // before it. With digits only, "1a2" with the cursor after the "a" becomes "12" with the cursor
  // after the "1".
  const int keptBefore = static_cast<int>(filter(t.left(cursor)).size());
  QSignalBlocker block(this);
  setText(f);
  setCursorPosition(keptBefore);
  emit textEdited(f);
}

// ---- TextInput --------------------------------------------------------------------------

TextInput::TextInput(QWidget* parent) : SkinnableComponent("TextInput", parent) {
  // Creation order is stacking order: the border lies under the field and the prompt over it. The
  // prompt lets mouse events through, so a click on it still reaches the field.
  border_ = new platform::ui::UIComponent(this);
  border_->setName("border");
  border_->setMouseEnabled(false);
  field_ = new RestrictedLineEdit(this);
  field_->setObjectName("textDisplay");
  field_->setFrame(false);
  field_->setAttribute(Qt::WA_MacShowFocusRect, false);
  field_->setStyleSheet("QLineEdit { background: transparent; border: none; }");
  prompt_ = new Label(this);
  prompt_->setObjectName("promptDisplay");
  prompt_->setTextColor(0x999999);
  prompt_->setAttribute(Qt::WA_TransparentForMouseEvents);
  prompt_->hide();
  setFocusProxy(field_);
  field_->installEventFilter(this);
  setTextColor(0x000000);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) {
    prompt_->setVisible(t.isEmpty() && !prompt_->text().empty());
  });
}

// QLineEdit doesn't emit textEdited for text set from code, so onEdited() wouldn't run and the
// filter has to be applied here.
void TextInput::setText(const std::string& text) { field_->setText(field_->filter(toQString(text))); }

std::string TextInput::text() const { return fromQString(field_->text()); }

void TextInput::setPrompt(const std::string& prompt) {
  prompt_->setText(prompt);
  prompt_->setVisible(field_->text().isEmpty() && !prompt.empty());
}

void TextInput::setMaxChars(int n) {
  maxChars_ = std::max(0, n);
  // No limit is expressed as 32767, QLineEdit's default maximum, while maxChars() goes on
  // reporting 0.
  field_->setMaxLength(maxChars_ > 0 ? maxChars_ : 32767);
  invalidateDisplayList();
}

void TextInput::setEditable(bool editable) {
  field_->setReadOnly(!editable);
  invalidateDisplayList();
}

void TextInput::setTextColor(std::uint32_t rgb) {
  QPalette p = field_->palette();
  p.setColor(QPalette::Text, platform::toQColor(rgb));
  field_->setPalette(p);
}

void TextInput::setFontSize(double size) {
  QFont f = field_->font();
  f.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  field_->setFont(f);
  // Records the size as a style as well, unrounded, so getStyle("fontSize") can return 12.5 while
  // the font uses 13. setStyle() also requests a new layout.
  setStyle("fontSize", size);
}

void TextInput::setFocus() { field_->setFocus(Qt::OtherFocusReason); }

// Only listens in: the event goes on to the base class, so the field still handles its own focus.
bool TextInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_) {
    if (event->type() == QEvent::FocusIn) dispatchEvent(EVENT_FOCUS_IN);
    else if (event->type() == QEvent::FocusOut) dispatchEvent(EVENT_FOCUS_OUT);
  }
  return SkinnableComponent::eventFilter(watched, event);
}

// ---- TextArea ---------------------------------------------------------------------------

TextArea::TextArea(QWidget* parent) : SkinnableComponent("TextArea", parent) {
  field_ = new QPlainTextEdit(this);
  field_->setObjectName("textDisplay");
  field_->setFrameShape(QFrame::NoFrame);
  field_->setStyleSheet("QPlainTextEdit { background: transparent; border: none; }");
  setFocusProxy(field_);
}

void TextArea::setText(const std::string& text) { field_->setPlainText(toQString(text)); }

std::string TextArea::text() const { return fromQString(field_->toPlainText()); }

void TextArea::layoutParts(double w, double h) { field_->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h)); }

// ---- HSlider ----------------------------------------------------------------------------

HSlider::HSlider(QWidget* parent) : SkinnableComponent("HSlider", parent) {}

// The maximum is raised to the minimum if it is lower, because std::clamp needs ordered bounds.
// The present value is then fitted into the new range, which sends "change" if it moves.
void HSlider::setRange(double minimum, double maximum) {
  min_ = minimum;
  max_ = std::max(minimum, maximum);
  setValue(value_);
}

void HSlider::setValue(double v) {
  v = std::clamp(v, min_, max_);
  // Steps count from the minimum, not from zero; an interval of 0 or less turns snapping off.
  // Rounding can overshoot, hence the second clamp: with a range of 0 to 10 and steps of 4, a
  // value of 10 rounds to 12 and is brought back to 10.
  if (snap_ > 0) v = min_ + std::round((v - min_) / snap_) * snap_;
  v = std::clamp(v, min_, max_);
  // Stops here when a drag stays within one step, so listeners hear of a value once.
  if (v == value_) return;
  value_ = v;
  placeThumb();
  dispatchEvent(EVENT_CHANGE);
}

std::string HSlider::currentState() const { return isEnabled() ? "normal" : "disabled"; }

void HSlider::layoutParts(double, double) {}

// The thumb comes from the skin and may not exist yet. In a slider 200 wide with a thumb of 20,
// the value 5 of 0 to 10 puts the thumb at half of 180, which is 90. An empty range puts it at 0
// and avoids dividing by zero.
void HSlider::placeThumb() {
  if (!thumb) return;
  const double range = max_ - min_;
  const double travel = std::max(0, width() - thumb->width());
  const double x = range > 0 ? (value_ - min_) / range * travel : 0;
  thumb->move(static_cast<int>(std::lround(x)), thumb->y());
}

// The inverse of placeThumb(), with the thumb's centre under the pointer: in the same slider x 100
// gives (100 - 10) / 180 = 0.5, so the value is 5. The travel is at least 1 so that a thumb as
// wide as the slider doesn't cause a division by zero.
void HSlider::valueFromX(double x) {
  const int tw = thumb ? thumb->width() : 0;
  const double travel = std::max(1, width() - tw);
  setValue(min_ + std::clamp((x - tw / 2.0) / travel, 0.0, 1.0) * (max_ - min_));
}

// The value jumps to the pointer on the press itself, before any movement.
void HSlider::mousePressEvent(QMouseEvent* e) {
  dragging_ = true;
  valueFromX(e->position().x());
  SkinnableComponent::mousePressEvent(e);
}

void HSlider::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_) valueFromX(e->position().x());
  SkinnableComponent::mouseMoveEvent(e);
}

void HSlider::mouseReleaseEvent(QMouseEvent* e) {
  dragging_ = false;
  SkinnableComponent::mouseReleaseEvent(e);
}

// ---- ComboBox, NumericStepper -----------------------------------------------------------

ComboBox::ComboBox(bool editable, QWidget* parent) : UIComponent(parent), combo_(new QComboBox(this)) {
  combo_->setEditable(editable);
}

void ComboBox::resizeEvent(QResizeEvent* e) {
  UIComponent::resizeEvent(e);
  combo_->setGeometry(rect());
}

NumericStepper::NumericStepper(QWidget* parent) : UIComponent(parent), spin_(new QDoubleSpinBox(this)) {
  // The spin box rounds to two decimals, so 1.234 is held as 1.23.
  spin_->setDecimals(2);
}

void NumericStepper::resizeEvent(QResizeEvent* e) {
  UIComponent::resizeEvent(e);
  spin_->setGeometry(rect());
}

// The spin box clamps to its range, which is 0 to 99.99 by default, so set the limits before a
// value that lies outside it.
void NumericStepper::setValue(double v) { spin_->setValue(v); }
double NumericStepper::value() const { return spin_->value(); }
void NumericStepper::setMinimum(double v) { spin_->setMinimum(v); }
void NumericStepper::setMaximum(double v) { spin_->setMaximum(v); }
void NumericStepper::setStepSize(double v) { spin_->setSingleStep(v); }
double NumericStepper::minimum() const { return spin_->minimum(); }
double NumericStepper::maximum() const { return spin_->maximum(); }
double NumericStepper::stepSize() const { return spin_->singleStep(); }

}  // namespace components
