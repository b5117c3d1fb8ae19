/*
 * Sizes, places and paints a family of controls through skin objects that each work on one host
 * control. Attaching prepares the host's parts, the measuring methods answer from labels, fonts,
 * rows and styles, and layout() clears the vector drawing and makes it again for the size it is
 * given. The check box and the slider track have no layout() here; they fill in the placeParts and
 * drawBackground steps of their button base. Styles are read again at each layout, so little state
 * stays between passes: the check box's box origin, the list's outline shape and the text input's
 * iOS editing flag.
 */
#include "skins/ControlSkins.h"

#include "components/KVDisplayUtils.h"
#include "components/framework/Icons.h"
#include "model/constants/Constants.h"
#include "platform/NumberText.h"
#include "platform/Text.h"
#include "skins/ItemRenderers.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>

#include <cmath>

namespace skins {

using components::Button;
using model::Constants;
using platform::Graphics;
using platform::ui::Filter;

// ---- containers -------------------------------------------------------------------------

components::SkinnableContainer* ContainerSkinBase::container() const {
  return qobject_cast<components::SkinnableContainer*>(host());
}

namespace {
// Any text other than "on" and "off", an empty one included, leaves the bar to appear as needed.
Qt::ScrollBarPolicy policyOf(const platform::Value& v) {
  const std::string s = v.toText();
  if (s == "on") return Qt::ScrollBarAlwaysOn;
  if (s == "off") return Qt::ScrollBarAlwaysOff;
  return Qt::ScrollBarAsNeeded;
}
}  // namespace

void ContainerSkinBase::layout(double w, double h) {
  auto* c = container();
  if (!c) return;
  auto* bg = c->background();
  Graphics& g = bg->graphics();
  g.clear();
  // Presence is asked separately because number() falls back to 0 here, which could not be told
  // from a black background that was really set.
  if (!c->hasStyle("backgroundColor")) {
    bg->hide();
  } else {
    bg->show();
    const auto color = static_cast<std::uint32_t>(c->styles().number("backgroundColor", 0));
    const double alpha = c->styles().number("backgroundAlpha", 1);
    g.beginFill(color, alpha);
    if (usesCornerRadius() && c->hasStyle("cornerRadius")) {
      // The rounding arguments are the full width and height of the corner ellipse, so the radius
      // is doubled: a cornerRadius of 6 passes 12.
      const double r = c->styles().number("cornerRadius", 0);
      g.drawRoundRect(0, 0, w, h, 2 * r, 2 * r);
    } else {
      g.drawRect(0, 0, w, h);
    }
    g.endFill();
    bg->update();
  }
  // Both policies are applied on each pass, with or without a background, so a changed style takes
  // effect at the next layout.
  c->scroller()->setHorizontalScrollBarPolicy(policyOf(c->getStyle("horizontalScrollPolicy")));
  c->scroller()->setVerticalScrollBarPolicy(policyOf(c->getStyle("verticalScrollPolicy")));
}

// Every state but "disabled" sets the opacity back to 1, so leaving the disabled state needs no
// step of its own.
void ContainerSkinBase::stateChanged(const std::string& state) { host()->setAlpha(state == "disabled" ? 0.5 : 1); }

void VContainerSkin::attach() {
  if (auto* c = container()) c->contentLayout = "vertical";
}

void SkinnableContainerSkin::attach() {
  if (auto* c = container()) c->contentLayout = "absolute";
}

// ---- check box --------------------------------------------------------------------------

std::string CheckBoxSkin::faceFor(const std::string& s) {
  // Pressing shows the opposite face: "down" already gives the selected one, while
  // "downAndSelected" is not in the list and falls through to the deselected one.
  if (s == "down" || s == "upAndSelected" || s == "overAndSelected" || s == "disabledAndSelected")
    return components::Icons::CHECKBOX_SELECTED;
  return components::Icons::CHECKBOX_DESELECTED;
}

// The gap counts only when there is a label. A label 50 wide gives 30 + 50 + 10 = 90; without one
// the minimum of 32 wins over the box's 30.
double CheckBoxSkin::measuredWidth() const {
  Button* b = button();
  const double lw = b && !b->label().empty() ? b->labelDisplay()->measuredWidth() + GAP : 0;
  return std::max(minWidth(), BOX_SIZE + lw);
}

double CheckBoxSkin::measuredHeight() const {
  Button* b = button();
  const double lh = b && !b->label().empty() ? b->labelDisplay()->measuredHeight() : 0;
  return std::max({minHeight(), static_cast<double>(BOX_SIZE), lh});
}

// Leaves the box origin in boxX_ and boxY_, from which drawBackground draws the frame around the
// icon placed here; the two must use the same numbers. With a height of 45 the box starts at
// floor(15 / 2) = 7, and in a control lower than the box it starts at 0 instead of above the top
// edge.
void CheckBoxSkin::placeParts(double w, double h) {
  Button* b = button();
  boxX_ = 0;
  boxY_ = std::max(0.0, std::floor((h - BOX_SIZE) / 2));
  auto* icon = b->iconDisplay();
  icon->setGeometry(static_cast<int>(boxX_), static_cast<int>(boxY_), BOX_SIZE, BOX_SIZE);
  icon->show();
  auto* l = b->labelDisplay();
  const int lh = l->measuredHeight();
  const int lx = static_cast<int>(boxX_) + BOX_SIZE + GAP;
  // The label starts at 0 + 30 + 10 = 40 and takes what is left; below a width of 40 it gets zero,
  // not a negative width.
  l->setGeometry(lx, static_cast<int>((h - lh) / 2), std::max(0, static_cast<int>(w) - lx), lh);
}

void CheckBoxSkin::drawBackground(double w, double h) {
  Button* b = button();
  const std::string s = state();
  b->labelDisplay()->setTextColor(static_cast<std::uint32_t>(host()->styles().number("color", 0xFFFFFF)));
  b->iconDisplay()->setImage(components::Icons::get(faceFor(s)));
  Graphics& g = host()->graphics();
  g.clear();
  // A fill of zero alpha shows nothing but makes the drawing span the whole control, label area
  // included, not just the box.
  g.beginFill(0xFFFFFF, 0);
  g.drawRect(0, 0, w, h);
  g.endFill();
  // These values hold for each state the chain below does not name, such as "up" and "over".
  std::uint32_t fill = Constants::COLOR_COMPONENT_BG, outline = Constants::COLOR_COMPONENT_BORDER;
  bool highlight = true;
  if (s == "down") {
    fill = Constants::COLOR_COMPONENT_BG_DOWN;
  } else if (s == "upAndSelected" || s == "downAndSelected" || s == "overAndSelected") {
    fill = Constants::COLOR_APP_NORMAL_BLUE;
    outline = Constants::COLOR_APP_DARK_BLUE;
    highlight = false;
  } else if (s == "disabled") {
    fill = 0xCCCCCC;
  } else if (s == "disabledAndSelected") {
    // A disabled selected box gives up the blue and keeps the default outline and highlight, so
    // the icon alone tells that it is selected.
    fill = Constants::COLOR_COMPONENT_BG;
  }
  const double ix = boxX_, iy = boxY_, iw = BOX_SIZE, ih = BOX_SIZE;
  g.lineStyle(1, outline);
  g.beginFill(fill, 1);
  // The extra half pixel puts the centre of the one-pixel line on pixel centres, which keeps it
  // crisp. Across, the frame runs from 1.5 to 28.5 within the 30 pixel box.
  g.drawRoundRect(ix + 1.5, iy + 1.5, iw - 3, ih - 3, 2, 2);
  g.endFill();
  if (highlight) {
    g.lineStyle(1, 0xFFFFFF);
    g.moveTo(ix + 2.5, iy + 2.5);
    g.lineTo(iw - 3, iy + 2.5);
  }
  g.noLine();
}

// ---- slider -----------------------------------------------------------------------------

const std::uint32_t HSliderTrackSkin::BANDS[10] = {0xFFFFFF, 0xE6E6E6, 0xCCCCCC, 0xB3B3B3, 0x999999,
                                                   0x808080, 0x666666, 0x4D4D4D, 0x323232, 0x191919};

void HSliderTrackSkin::attach() {
  host()->setPaintFiltersItself(true);
  host()->setFilters({Filter::dropShadow(2, 90, 0x000000, 0.7, 4, 4, 1, 1, true, false)});
}

void HSliderTrackSkin::placeParts(double, double) { hideLabel(); }

// Paints ten equal bands from white at the left to near black at the right. The width is rounded
// down first, so 305.7 gives bands of 30.5; the height passed in is ignored for the fixed
// TRACK_HEIGHT.
void HSliderTrackSkin::drawBackground(double w, double) {
  const double W = std::floor(w);
  const double b = W / 10;
  Graphics& g = host()->graphics();
  g.clear();
  for (int i = 0; i < 10; ++i) {
    g.beginFill(BANDS[i], 1);
    g.drawRect(i * b, 0, b, TRACK_HEIGHT);
    g.endFill();
  }
}

// Builds the slider's two parts. The track is added first so that the thumb lies above it, and
// both refuse the mouse so that presses are left to the slider itself.
void HSliderSkin::attach() {
  auto* s = qobject_cast<components::HSlider*>(host());
  if (!s) return;
  s->track = new Button;
  s->track->setName("track");
  // This style name is what ties the plain button to HSliderTrackSkin; registerDarkTheme binds the
  // same string, so the two must change together.
  s->track->setStyleName("HSliderTrack");
  s->track->setMouseEnabled(false);
  s->addChild(s->track);
  s->thumb = components::KVDisplayUtils::createButton("", 30, 30);
  s->thumb->setName("thumb");
  s->thumb->setStyleName("IconButtonWithBG");
  s->thumb->setIcon(components::Icons::get(components::Icons::SLIDER_THUMB));
  s->thumb->setMouseEnabled(false);
  s->thumb->move(0, THUMB_Y);
  s->addChild(s->thumb);
}

// The slider has no natural width: it asks for nothing beyond its minimum of 30 and stretches to
// the width layout() is given.
double HSliderSkin::measuredWidth() const { return 0; }

double HSliderSkin::measuredHeight() const { return std::max(HSliderTrackSkin::TRACK_HEIGHT, 30); }

double HSliderSkin::minWidth() const { return 30; }

void HSliderSkin::layout(double w, double h) {
  auto* s = qobject_cast<components::HSlider*>(host());
  if (!s || !s->thumb || !s->track) return;
  const double thumbPrefH = 30, trackPrefH = HSliderTrackSkin::TRACK_HEIGHT;
  // The height used is at least the thumb's 30, so the track's top is never negative: at 30 it
  // sits at (30 - 12) / 2 = 9.
  const double H = std::floor(std::max({thumbPrefH, trackPrefH, h}));
  const double W = std::floor(std::max(30.0, w));
  s->thumb->resize(22, static_cast<int>(thumbPrefH));
  s->track->setGeometry(0, static_cast<int>(std::max(0.0, platform::roundHalfUp((H - trackPrefH) / 2))),
                        static_cast<int>(W), static_cast<int>(trackPrefH));
  s->thumb->move(s->thumb->x(), THUMB_Y);
  // Setting the value to itself runs the setter again before the value is read back for the
  // thumb's place below.
  s->setValue(s->value());
  const double range = s->maximum() - s->minimum();
  // The thumb's width must already be the 22 set above, since the travel is what remains beside
  // it. For a width of 222, a range of 0 to 100 and a value of 25, the travel is 200 and the thumb
  // goes to x = 50. An empty range puts it at 0 and avoids a division by zero.
  const double travel = std::max(0.0, w - s->thumb->width());
  s->thumb->move(static_cast<int>(std::lround(range > 0 ? (s->value() - s->minimum()) / range * travel : 0)), THUMB_Y);
}

void HSliderSkin::stateChanged(const std::string& state) { host()->setAlpha(state == "disabled" ? 0.5 : 1); }

// ---- drop-down list ---------------------------------------------------------------------

void CustomDropDownListSkin::attach() {
  auto* list = qobject_cast<components::List*>(host());
  if (!list) return;
  list->requestedMinRowCount = 5;
  list->setDefaultItemRenderer([] { return new DropDownListItemRenderer; });
  list->gap = 0;
  // The outline is a child of its own because the host's drawing lies beneath its children. It
  // refuses the mouse, or it would take the presses meant for the rows it covers.
  spShape_ = new platform::ui::UIComponent;
  spShape_->setName("spShape");
  spShape_->setMouseEnabled(false);
  list->addChild(spShape_);
  // Using the scroll bar must not take the keyboard focus away from the list.
  list->scroller()->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
}

void CustomDropDownListSkin::detach() {
  // Clearing the pointer afterwards makes a second detach() harmless and lets layout() skip the
  // outline.
  if (spShape_ && host()) host()->removeChild(spShape_);
  spShape_ = nullptr;
}

double CustomDropDownListSkin::measuredWidth() const {
  // The scroller measures as its widest row (label and the row's side margins) inside the
  // one-pixel inset; the list never measures below its minimum width.
  double widest = 0;
  // A widest label of 120 gives 120 + 10 + 2 = 132, while a list without rows gets the minimum of
  // 112.
  if (auto* list = qobject_cast<components::List*>(host()))
    for (auto* r : list->rows())
      widest = std::max<double>(widest, QFontMetrics(r->font()).horizontalAdvance(platform::toQString(r->label())) + 10);
  return std::max(minWidth(), widest + 2);
}

double CustomDropDownListSkin::measuredHeight() const {
  auto* list = qobject_cast<components::List*>(host());
  // The 2 is the one-pixel inset at top and bottom that layout() leaves around the scroller.
  return list ? list->measuredRowsHeight() + 2 : 0;
}

void CustomDropDownListSkin::stateChanged(const std::string& state) {
  // The search is for a part of the name, so combined states that contain "disabled" are dimmed
  // too.
  host()->setAlpha(state.find("disabled") != std::string::npos ? 0.5 : 1);
}

void CustomDropDownListSkin::layout(double w, double h) {
  auto* list = qobject_cast<components::List*>(host());
  if (!list) return;
  Graphics& g = host()->graphics();
  g.clear();
  list->scroller()->setGeometry(1, 1, std::max(0, static_cast<int>(w) - 2), std::max(0, static_cast<int>(h) - 2));
  // Read only after the scroller has its new size, because rows and data group are stretched to
  // exactly this width.
  const int vw = list->scroller()->viewport()->width();
  for (auto* r : list->rows()) r->resize(vw, r->height());
  list->dataGroup()->resize(vw, list->dataGroup()->height());
  g.beginFill(0x292929, 1);
  g.drawRoundRect(0, 0, w, h, 16, 16);
  g.endFill();
  if (spShape_) {
    spShape_->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h));
    // Raised on each pass so that the scroller does not cover it. The line is two pixels wide and
    // centred on the edge, so its inner pixel falls on the one-pixel inset.
    spShape_->raise();
    Graphics& o = spShape_->graphics();
    o.clear();
    o.lineStyle(2, 0xFFFFFF);
    o.drawRoundRect(0, 0, w, h, 16, 16);
    spShape_->update();
  }
  host()->update();
}

// ---- text input and text area -----------------------------------------------------------

components::TextInput* TextInputSkin::input() const { return qobject_cast<components::TextInput*>(host()); }

double TextInputSkin::padding(const char* name) const {
  // Without a style the sides get 8 and the top and bottom 4.
  const double fallback = std::string(name) == "paddingLeft" || std::string(name) == "paddingRight" ? 8 : 4;
  return host()->styles().number(name, fallback);
}

void TextInputSkin::attach() {
  auto* t = input();
  if (!t) return;
  isIOS_ = QSysInfo::productType().toLower().startsWith("ios");
  if (t->hasStyle("borderAlpha")) platform::ui::setAlpha(t->borderDisplay(), t->styles().number("borderAlpha", 1));
  t->textDisplay()->setAttribute(Qt::WA_InputMethodEnabled, true);
  if (QInputMethod* im = QGuiApplication::inputMethod()) {
    // The field as context ends the connection when the field goes, but the lambda also uses this
    // skin, which may go first. That is why both detach() and the destructor disconnect.
    keyboardConnection_ = QObject::connect(im, &QInputMethod::visibleChanged, t, [this, im] {
      auto* field = input();
      if (!field) return;
      // Focus is asked only when the keyboard appears, since it may have come up for another
      // field. When it hides, the editing flag has to be cleared whether or not this field still
      // has the focus.
      if (im->isVisible() && field->textDisplay()->hasFocus()) softKeyboardActivating();
      else if (!im->isVisible()) softKeyboardDeactivated();
    });
  }
}

TextInputSkin::~TextInputSkin() { QObject::disconnect(keyboardConnection_); }

void TextInputSkin::detach() {
  QObject::disconnect(keyboardConnection_);
  keyboardConnection_ = {};
}

// The flag check lets repeated signals pass without effect, so a new layout is requested only when
// the editing state really changes.
void TextInputSkin::softKeyboardActivating() {
  if (!isIOS_ || editingIOS_) return;
  editingIOS_ = true;
  if (host()) host()->invalidateDisplayList();
}

void TextInputSkin::softKeyboardDeactivated() {
  if (!isIOS_ || !editingIOS_) return;
  editingIOS_ = false;
  if (host()) host()->invalidateDisplayList();
}

double TextInputSkin::textHeight() const {
  auto* t = input();
  if (!t || !t->textDisplay()) return host()->styles().number("fontSize", 12);
  // A fixed sample with a tall letter and a descender is measured, not the content, so the height
  // does not jump while the user types.
  return QFontMetrics(t->textDisplay()->font()).boundingRect("Wj").height();
}

double TextInputSkin::measuredHeight() const { return padding("paddingTop") + textHeight() + padding("paddingBottom"); }

// With a limit on characters the width is an estimate from the font size. Ten characters at size
// 20 give 18 * 10 + 8 + 8 + 5 = 201 with the default paddings.
double TextInputSkin::measuredWidth() const {
  auto* t = input();
  if (!t || t->maxChars() <= 0) return DEFAULT_WIDTH;
  const double fontSize = host()->styles().number("fontSize", t->textDisplay()->font().pixelSize());
  // The floor of 1 covers tiny fonts and fonts set in points, for which Qt reports a pixel size of
  // -1.
  const double charW = std::max(1.0, std::floor(fontSize - 2));
  return charW * t->maxChars() + padding("paddingLeft") + padding("paddingRight") + FIELD_ALLOWANCE;
}

void TextInputSkin::drawBorder(double w, double h) {
  auto* border = input()->borderDisplay();
  border->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h));
  Graphics& g = border->graphics();
  g.clear();
  g.lineStyle(BORDER_WIDTH, 0x8C8C8C);
  g.beginFill(0x000000, 0.2);
  g.drawRoundRect(0.5, 0.5, w - 1, h - 1, CORNER_ELLIPSE, CORNER_ELLIPSE);
  g.endFill();
  border->update();
}

void TextInputSkin::layout(double w, double h) {
  auto* t = input();
  if (!t) return;
  host()->graphics().clear();
  drawBorder(w, h);
  const double pt = padding("paddingTop"), pb = padding("paddingBottom");
  const double pl = padding("paddingLeft"), pr = padding("paddingRight");
  const double fh = t->textDisplay()->sizeHint().height();
  // Centres the field in the space between the paddings. A height of 50, paddings of 4 and a field
  // of 24 give 9 + 4 = 13.
  const double top = platform::roundHalfUp((h - pt - pb - fh) / 2) + pt;
  // The bottom padding is added to the field's height, 24 + 4 = 28 in that example, except while
  // editing on iOS, where it stays 24.
  const double fieldH = fh + ((isIOS_ && editingIOS_) ? 0 : pb);
  t->textDisplay()->setTextMargins(static_cast<int>(pl), 0, static_cast<int>(pr), 0);
  t->textDisplay()->setGeometry(0, static_cast<int>(top), static_cast<int>(w), static_cast<int>(fieldH));
  // The prompt shares the field's top and height. Its side paddings go into its geometry, while
  // the field spans the full width and holds them as text margins.
  t->promptDisplay()->setGeometry(static_cast<int>(pl), static_cast<int>(top), std::max(0, static_cast<int>(w - pl - pr)),
                                  static_cast<int>(fieldH));
}

// Only paints the background; no part of the host is moved or resized here.
void TextAreaSkin::layout(double w, double h) {
  Graphics& g = host()->graphics();
  g.clear();
  g.beginFill(static_cast<std::uint32_t>(host()->styles().number("backgroundColor", 0xFFFFFF)),
              host()->styles().number("backgroundAlpha", 1));
  g.drawRect(0, 0, w, h);
  g.endFill();
  host()->update();
}

}  // namespace skins
