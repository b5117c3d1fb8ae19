/*
 * Paints buttons according to a state string read from the host. A layout pass places label and
 * icon and then paints, while a state change only repaints, so whatever depends on the state
 * belongs in drawBackground and not in placeParts. Several skins share the raised, tab and flat
 * looks, and the declared-state skins first turn the state into a set of values. Filters, alpha
 * and tints are set on the host and its parts and not on the skin, so detach has to undo them
 * before another skin takes over.
 */
#include "skins/ButtonSkins.h"

#include "components/framework/Icons.h"
#include "model/constants/Constants.h"
#include "platform/NumberText.h"

#include <cmath>
#include <numbers>

namespace skins {

using components::Button;
using components::ToggleButton;
using platform::Graphics;
using platform::ui::ColorTransform;
using platform::ui::Filter;

// A selected toggle looks pressed even after the pointer is released: "upAndSelected" counts here
// as well as "down". "overAndSelected" does not count, although isSelectedState accepts it.
bool isPressedState(const std::string& s) { return s == "down" || s == "upAndSelected" || s == "downAndSelected"; }
// Matches the capitalised suffix, so "upAndSelected" and "overAndSelected" qualify while plain
// "down" does not.
bool isSelectedState(const std::string& s) { return s.find("Selected") != std::string::npos; }
bool isDisabledState(const std::string& s) { return s == "disabled"; }

Filter iconShadowS1() { return Filter::dropShadow(1, 90, 0x000000, 1, 0, 0, 0.4, 1, false, false); }
Filter blueShadowS2() { return Filter::dropShadow(2, 45, 0x1545A8, 1, 2, 2, 1, 1, false, false); }
Filter labelShadowS3() { return Filter::dropShadow(1, 45, 0x000000, 1, 0, 0, 0.4, 1, false, false); }

namespace {
// Rounds to a pixel, unlike the plain casts used in some placements, which cut the fraction off.
int whole(double v) { return static_cast<int>(platform::roundHalfUp(v)); }

// Ratios run from 0 to 255 along the height, so a stop at 15 in a button 51 high lies 3 pixels
// from the top. Colours and ratios must have equal length. The quarter turn makes the colours run
// from top to bottom instead of left to right.
platform::GradientStyle verticalGradient(double w, double h, std::vector<std::uint32_t> colors,
                                         std::vector<double> ratios) {
  platform::GradientStyle g;
  g.type = "linear";
  // The count has to be read before colors is moved from on the next line.
  g.alphas.assign(colors.size(), 1.0);
  g.colors = std::move(colors);
  g.ratios = std::move(ratios);
  g.matrix = platform::Matrix::gradientBox(w, h, std::numbers::pi / 2);
  return g;
}
}  // namespace

// ---- MobileButtonSkin -------------------------------------------------------------------

Button* MobileButtonSkin::button() const { return qobject_cast<Button*>(host()); }

// Without a host the state reads as "up", so callers get a usable string.
std::string MobileButtonSkin::state() const { return host() ? host()->skinState() : "up"; }

void MobileButtonSkin::layout(double w, double h) {
  // The skin's filters belong to its own drawing, so that buttons can sit in faded or
  // shadowed containers.
  host()->setPaintFiltersItself(true);
  placeParts(w, h);
  drawBackground(w, h);
  host()->update();
}

// The argument is ignored because drawing asks the host for its state, which therefore has to be
// current by the time this is called. Parts keep the geometry of the last layout pass.
void MobileButtonSkin::stateChanged(const std::string&) { redraw(); }

void MobileButtonSkin::redraw() {
  if (!host()) return;
  drawBackground(host()->width(), host()->height());
  host()->update();
}

void MobileButtonSkin::attach() {
  if (Button* b = button()) configureBase(*b);
}

// Resets what would otherwise outlast the skin: the insets and placement changed by configureBase,
// the filters and alpha of the host, the tint, alpha and shadow of the icon, the shadow of the
// label and the painted background.
void MobileButtonSkin::detach() {
  if (!host()) return;
  if (Button* b = button()) {
    // Back to the base layout's own insets for the next skin.
    b->paddingLeft = 10;
    b->paddingRight = 10;
    b->paddingTop = 5;
    b->paddingBottom = 5;
    b->gap = 7;
    b->iconPlacement = "left";
  }
  platform::ui::setFilters(host(), {});
  host()->setAlpha(1);
  if (Button* b = button()) {
    platform::ui::setFilters(b->iconDisplay(), {});
    platform::ui::setColorTransform(b->iconDisplay(), {});
    platform::ui::setAlpha(b->iconDisplay(), 1);
    platform::ui::setFilters(b->labelDisplay(), {});
  }
  host()->graphics().clear();
}

// The button's own measure counts, and the skin's minimum can only raise it. A host that is not a
// button gives -1.
double MobileButtonSkin::measuredWidth() const {
  Button* b = button();
  return b ? std::max(minWidth(), b->measuredWidth()) : -1;
}

double MobileButtonSkin::measuredHeight() const {
  Button* b = button();
  return b ? std::max(minHeight(), b->measuredHeight()) : -1;
}

// Stacks three shapes: a lighter one shifted down by a pixel, which shows as a bottom edge, a dark
// one that remains visible as a border, and the face inset by one pixel. At 100 by 30 the edge
// reaches y = 31, one pixel below the button, and the face is 98 by 28. The drawing is cleared
// first, so extra shapes such as an arrow must be added after this call.
void MobileButtonSkin::drawRaised(double w, double h, bool pressed) {
  Graphics& g = host()->graphics();
  g.clear();
  g.beginFill(0x3D3D3D, 1);
  g.drawRoundRect(0, 1, w, h, 6, 6);
  g.endFill();
  g.beginFill(0x242424, 1);
  g.drawRoundRect(0, 0, w, h, 6, 6);
  g.endFill();
  // The middle stop at 15 squeezes the first colour change into a thin band at the top, about a
  // seventeenth of the height. The rest is a slow fade.
  g.beginGradientFill(pressed ? verticalGradient(w, h, {0xBFBFBF, 0x7F7F7F, 0x4A4A4A}, {0, 15, 255})
                              : verticalGradient(w, h, {0x505050, 0x3A3A3A, 0x222222}, {0, 15, 255}));
  g.drawRoundRect(1, 1, w - 2, h - 2, 4, 4);
  g.endFill();
}

// Both states pass a full pair of filters, so no shadow of the previous state lingers after a
// change. Only the pressed look uses pressedStrength, with which callers choose how deep it
// appears.
void MobileButtonSkin::drawTab(double w, double h, bool pressed, double pressedStrength) {
  Graphics& g = host()->graphics();
  g.clear();
  g.beginGradientFill(pressed ? verticalGradient(w, h, {0x262626, 0x3E3E3E}, {0, 255})
                              : verticalGradient(w, h, {0x373737, 0x1C1C1C}, {0, 255}));
  g.drawRect(0, 0, w, h);
  g.endFill();
  const Filter outerLine = Filter::dropShadow(1, 90, 0xFFFFFF, 0.75, 1, 1, 0.2, 3, false, false);
  if (pressed)
    host()->setFilters({Filter::dropShadow(1, 90, 0x000000, 1, 6, 6, pressedStrength, 3, true, false), outerLine});
  else
    host()->setFilters({Filter::dropShadow(1, 90, 0xFFFFFF, 1, 1, 1, 0.2, 3, true, false), outerLine});
}

void MobileButtonSkin::drawFlat(double w, double h, bool pressed) {
  Graphics& g = host()->graphics();
  g.clear();
  g.beginFill(pressed ? 0x3E3E3E : 0x262626, 1);
  g.drawRect(0, 0, w, h);
  g.endFill();
}

// False restores the icon's own colours through a default transform. Skins have to call it for
// unselected states too, because a tint stays on the icon until it is replaced.
void MobileButtonSkin::setIconColours(bool white) {
  if (Button* b = button())
    platform::ui::setColorTransform(b->iconDisplay(), white ? ColorTransform::solid(0xFFFFFF) : ColorTransform{});
}

void MobileButtonSkin::setIconSolid(std::uint32_t rgb) {
  if (Button* b = button()) platform::ui::setColorTransform(b->iconDisplay(), ColorTransform::solid(rgb));
}

void MobileButtonSkin::setIconFilters(std::vector<Filter> f) {
  if (Button* b = button()) platform::ui::setFilters(b->iconDisplay(), std::move(f));
}

void MobileButtonSkin::setIconAlpha(double a) {
  if (Button* b = button()) platform::ui::setAlpha(b->iconDisplay(), a);
}

// With wholePixels the position is rounded, otherwise its fraction is cut: an icon 20 wide in a
// button 45 wide has x = 12.5, which becomes 13 or 12. An icon larger than the button gets a
// negative position and sticks out on both sides.
void MobileButtonSkin::centreIcon(double w, double h, bool wholePixels) {
  Button* b = button();
  if (!b || !b->iconDisplay()) return;
  auto* icon = b->iconDisplay();
  const double x = (w - icon->width()) / 2, y = (h - icon->height()) / 2;
  icon->move(wholePixels ? whole(x) : static_cast<int>(x), wholePixels ? whole(y) : static_cast<int>(y));
}

void MobileButtonSkin::hideLabel() {
  if (Button* b = button()) b->labelDisplay()->hide();
}

// ---- the skins --------------------------------------------------------------------------

void ButtonSkin::placeParts(double, double) {}
// Label and icon stay where the button's own layout put them, as placeParts is empty. Alpha is set
// in both cases, so an enabled button returns to full strength.
void ButtonSkin::drawBackground(double w, double h) {
  drawRaised(w, h, isPressedState(state()));
  // A command that cannot act now is dimmed.
  host()->setAlpha(isDisabledState(state()) ? 0.4 : 1);
}

void DropDownToggleButtonSkin::placeParts(double w, double h) {
  Button* b = button();
  auto* l = b->labelDisplay();
  const int lh = l->measuredHeight();
  // The width leaves 10 pixels on the left and 18 on the right for the arrow. In a button 100 wide
  // the label spans 10 to 82 and the arrow 85 to 93. Below a width of 28 the label shrinks to
  // nothing instead of going negative.
  l->setGeometry(10, whole((h - lh) / 2), std::max(0, static_cast<int>(w) - 28), lh);
  b->iconDisplay()->move(5, b->iconDisplay()->y());
}

void DropDownToggleButtonSkin::drawBackground(double w, double h) {
  drawRaised(w, h, isPressedState(state()));
  Graphics& g = host()->graphics();
  g.noLine();
  g.beginFill(0xEEEEEE, 1);
  // A triangle pointing down, 8 wide and 6 high, centred vertically: at height 30 it runs from y =
  // 12 to its tip at y = 18.
  g.moveTo(w - 15, (h - 6) / 2);
  g.lineTo(w - 7, (h - 6) / 2);
  g.lineTo(w - 11, (h + 6) / 2);
  g.lineTo(w - 15, (h - 6) / 2);
  g.endFill();
}

void PropEditToggleButtonSkin::placeParts(double w, double h) {
  hideLabel();
  centreIcon(w, h);
}

// The icon tint follows selection while the background follows pressing, so "down" changes only
// the background and "upAndSelected" changes both.
void PropEditToggleButtonSkin::drawBackground(double w, double h) {
  const std::string s = state();
  setIconColours(isSelectedState(s));
  setIconFilters({iconShadowS1()});
  setIconAlpha(isDisabledState(s) ? 0.7 : 1);
  drawRaised(w, h, isPressedState(s));
}

// The label is not hidden here, so any text stays where the button's own layout placed it.
void PropDocToggleButtonSkin::placeParts(double w, double h) { centreIcon(w, h); }

void PropDocToggleButtonSkin::drawBackground(double w, double h) {
  const std::string s = state();
  setIconColours(isSelectedState(s));
  setIconFilters({iconShadowS1()});
  setIconAlpha(isDisabledState(s) ? 0.7 : 1);
  drawTab(w, h, isPressedState(s), 0.4);
}

void IconButtonBarButtonSkin::placeParts(double w, double h) {
  hideLabel();
  // Cuts the fraction instead of rounding, so an icon with an odd leftover pixel sits nearer the
  // left or top.
  centreIcon(w, h, false);
}

void IconButtonBarButtonSkin::drawBackground(double w, double h) {
  const std::string s = state();
  setIconColours(isSelectedState(s));
  // Same tab look as PropDocToggleButtonSkin, but with a pressed shadow of strength 0.1 instead of
  // 0.4.
  drawTab(w, h, isPressedState(s), 0.1);
}

void PropToolIconButtonSkin::placeParts(double w, double) {
  Button* b = button();
  // Only x is centred; y is kept from the button's own layout, which must have run before.
  b->iconDisplay()->move(whole((w - b->iconDisplay()->width()) / 2), b->iconDisplay()->y());
}

void PropToolIconButtonSkin::drawBackground(double w, double h) {
  const std::string s = state();
  drawFlat(w, h, isPressedState(s));
  host()->setAlpha(isDisabledState(s) ? 0.4 : 1);
}

void PropViewMenuToggleButtonSkin::placeParts(double w, double h) {
  Button* b = button();
  // Without an icon nothing is stacked, and the button's own layout stands.
  if (b->icon().isNull()) return;
  auto* icon = b->iconDisplay();
  auto* l = b->labelDisplay();
  const double lh = b->label().empty() ? 0 : l->measuredHeight();
  // The extra 10 covers the 5 pixels between icon and label and another 5 below the label. With
  // height 60, icon 24 and label 16 the block is 50, so the icon starts at 5 and the label spans
  // 34 to 50. The 10 also counts when there is no text, so a lone icon sits 5 pixels above the
  // true centre.
  const double block = icon->height() + lh + 10;
  const double top = h / 2 - block / 2;
  icon->move(whole((w - icon->width()) / 2), static_cast<int>(top));
  // Capping the width at that of the button keeps the label's x from going negative when the text
  // is too long.
  const double lw = std::min<double>(l->measuredWidth(), w);
  l->setGeometry(static_cast<int>((w - lw) / 2), static_cast<int>(top + icon->height() + 5), static_cast<int>(lw),
                 static_cast<int>(lh));
}

void PropViewMenuToggleButtonSkin::drawBackground(double w, double h) {
  const std::string s = state();
  setIconColours(isSelectedState(s));
  drawFlat(w, h, isPressedState(s));
}

void PropToolToggleButtonSkin::placeParts(double w, double h) {
  hideLabel();
  centreIcon(w, h);
}

void PropToolToggleButtonSkin::drawBackground(double w, double h) {
  const bool pressed = isPressedState(state());
  // Pressed states tint the icon green instead of white. Other states restore its colours and draw
  // the rectangle with zero alpha, so what lies behind shows through.
  if (pressed) setIconSolid(0x4FBC2F);
  else setIconColours(false);
  Graphics& g = host()->graphics();
  g.clear();
  g.beginFill(0x313131, pressed ? 1 : 0);
  g.drawRect(0, 0, w, h);
  g.endFill();
}

void PropMenuToggleButtonSkin::placeParts(double w, double h) {
  hideLabel();
  centreIcon(w, h);
}

void PropMenuToggleButtonSkin::drawBackground(double w, double h) {
  const std::string s = state();
  const bool pressed = isPressedState(s);
  setIconColours(isSelectedState(s));
  setIconFilters({iconShadowS1()});
  setIconAlpha(isDisabledState(s) ? 0.7 : 1);
  Graphics& g = host()->graphics();
  g.clear();
  if (pressed) {
    g.beginGradientFill(verticalGradient(w, h, {0x2C2C2C, 0x454545}, {0, 255}));
    g.drawRect(0, 0, w, h);
    g.endFill();
    host()->setFilters({Filter::glow(0x000000, 1, 15, 15, 0.65, 3, true, false)});
  } else {
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // The glow belongs to the pressed look alone and would stay on the host after release if it
    // were not cleared here.
    host()->setFilters({});
  }
}

void PropEditIconButtonSkin::placeParts(double w, double) {
  Button* b = button();
  b->iconDisplay()->move(whole((w - b->iconDisplay()->width()) / 2), b->iconDisplay()->y());
  // This shadow is the same in all states, so setting it at layout is enough and repaints need not
  // touch it.
  setIconFilters({iconShadowS1()});
}

void PropEditIconButtonSkin::drawBackground(double w, double h) {
  const std::string s = state();
  const auto& st = host()->styles();
  const double ellipse = st.number("cornerRadius", 4);
  const auto color = static_cast<std::uint32_t>(st.number("backgroundColor", 0xFFFFFF));
  // The style decides the opacity except at the two ends: "down" is fully opaque and "disabled"
  // has no fill, whatever backgroundAlpha says.
  const double alpha = s == "down" ? 1 : s == "disabled" ? 0 : st.number("backgroundAlpha", 0.4);
  Graphics& g = host()->graphics();
  g.clear();
  g.noLine();
  g.beginFill(color, alpha);
  g.drawRoundRect(0.5, 0.5, w - 1, h - 1, ellipse, ellipse);
  g.endFill();
}

// The left inset of 5 and the gap of 10 appear again as plain numbers in placeParts. Change them
// together, or the measured size will no longer match the placed parts.
void IconLabelButtonSkin::configureBase(Button& b) {
  b.paddingLeft = 5;
  b.paddingRight = 5;
  b.paddingTop = 10;
  b.paddingBottom = 10;
  b.gap = 10;
}

void IconLabelButtonSkin::placeParts(double w, double h) {
  Button* b = button();
  auto* l = b->labelDisplay();
  auto* icon = b->iconDisplay();
  l->setTextColor(0xFFFFFF);
  l->setFontSize(13);
  platform::ui::setFilters(l, {labelShadowS3()});
  const bool hasIcon = !b->icon().isNull();
  if (hasIcon) icon->move(5, icon->y());
  // The icon must be moved first, because its x feeds into the label's. An icon 24 wide puts the
  // label at 5 + 24 + 10 = 39, and in a button 200 wide the label gets 159, ending 2 pixels before
  // the edge.
  const int lx = hasIcon ? whole(icon->x() + icon->width() + 10) : 5;
  l->setGeometry(lx, static_cast<int>((h - 16) / 2), std::max(0, whole(w - lx - 2)), 16);
  setIconFilters({blueShadowS2()});
}

void IconLabelButtonSkin::drawBackground(double w, double h) {
  const std::string s = state();
  const auto& st = host()->styles();
  const auto color = static_cast<std::uint32_t>(st.number("backgroundColor", model::Constants::COLOR_APP_DARK_BLUE));
  // With the default of 0 the background appears only while the button is down, unless a style
  // sets backgroundAlpha.
  const double alpha = s == "down" ? 1 : s == "disabled" ? 0 : st.number("backgroundAlpha", 0);
  Graphics& g = host()->graphics();
  g.clear();
  g.noLine();
  g.beginFill(color, alpha);
  g.drawRoundRect(0.5, 0.5, w - 1, h - 1, 4, 4);
  g.endFill();
}

void DocListIconButtonSkin::configureBase(Button& b) {
  b.paddingLeft = 2;
  b.paddingRight = 2;
  b.paddingTop = 5;
  b.paddingBottom = 5;
  b.gap = 10;
  // Has the button's own layout stack the icon above the label, which is why placeParts sets only
  // text style and shadows and ignores the size. Detaching puts "left" back.
  b.iconPlacement = "top";
}

void DocListIconButtonSkin::placeParts(double w, double h) {
  Button* b = button();
  auto* l = b->labelDisplay();
  l->setTextColor(0xFFFFFF);
  l->setFontSize(14);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  platform::ui::setFilters(l, {blueShadowS2()});
  setIconFilters({blueShadowS2()});
  (void)w;
  (void)h;
}

void DocListIconButtonSkin::drawBackground(double w, double h) {
  Graphics& g = host()->graphics();
  g.clear();
  // Compares with "down" directly instead of using isPressedState, so a selected state would not
  // fill the background.
  g.beginFill(model::Constants::COLOR_APP_DARK_BLUE, state() == "down" ? 1 : 0);
  g.drawRect(0, 0, w, h);
  g.endFill();
}

void IconLabelToggleButtonSkin::placeParts(double w, double h) {
  Button* b = button();
  auto* l = b->labelDisplay();
  auto* icon = b->iconDisplay();
  const bool hasIcon = !b->icon().isNull();
  if (hasIcon) icon->move(5, whole((h - icon->height()) / 2));
  const int lx = hasIcon ? whole(icon->x() + icon->width() + 5) : 5;
  const int lh = l->measuredHeight();
  // The label ends 5 pixels before the right edge: with an icon 24 wide in a button 150 wide it
  // starts at 34 and gets 111, ending at 145.
  l->setGeometry(lx, whole((h - lh) / 2), std::max(0, static_cast<int>(w) - lx - 5), lh);
}

void IconLabelToggleButtonSkin::drawBackground(double w, double h) {
  const std::string s = state();
  button()->labelDisplay()->setTextColor(0xFFFFFF);
  setIconColours(isSelectedState(s));
  setIconFilters({iconShadowS1()});
  Graphics& g = host()->graphics();
  g.clear();
  // Pressed and disabled states are opaque, and the remaining ones draw a fully transparent
  // rectangle.
  if (isPressedState(s)) g.beginFill(model::Constants::COLOR_APP_DARK_BLUE, 1);
  else if (isDisabledState(s)) g.beginFill(0xCCCCCC, 1);
  else g.beginFill(0x000000, 0);
  g.drawRect(0, 0, w, h);
  g.endFill();
}

void ListMenuButtonSkin::placeParts(double, double) { button()->labelDisplay()->setTextColor(0x000000); }

void ListMenuButtonSkin::drawBackground(double w, double h) {
  Graphics& g = host()->graphics();
  g.clear();
  g.beginFill(isPressedState(state()) ? 0x5EBC3A : 0xC0F7AA, 1);
  g.drawRoundRect(0, 0, w, h, 6, 6);
  g.endFill();
}

void IconButtonWithBGSkin::placeParts(double, double) {}
// This skin paints no background of its own; clearing removes whatever was drawn on the host
// before.
void IconButtonWithBGSkin::drawBackground(double, double) { host()->graphics().clear(); }

// ---- declared-state skins ---------------------------------------------------------------

void DeclaredStateButtonSkin::drawBackground(double w, double h) {
  // Kept in a member so that current() reports the values last painted. Subclasses supply them
  // through valuesFor and can add further colouring after calling this method.
  current_ = valuesFor(state());
  Graphics& g = host()->graphics();
  g.clear();
  g.beginFill(current_.fillColor, current_.fillAlpha);
  g.drawRect(0, 0, w, h);
  g.endFill();
  setIconAlpha(current_.iconAlpha);
  host()->setAlpha(current_.skinAlpha);
}

DeclaredStateButtonSkin::Values PropToggleButtonSkin::valuesFor(const std::string& s) const {
  // States not named below keep these base values: "upAndSelected" gets the base fill at 0.6 and
  // the icon at 0.8, while "up" has the same fill at full opacity. Hover and down change only the
  // colour and stay at 0.6.
  Values v{BASE_FILL, BASE_FILL_ALPHA, BASE_ICON_ALPHA, 1};
  if (s == "up") v.fillAlpha = 1;
  else if (s == "over" || s == "down" || s == "overAndSelected" || s == "downAndSelected") v.fillColor = 0x32383E;
  else if (s == "disabled") v.iconAlpha = 1;
  return v;
}

void PropToggleButtonSkin::placeParts(double w, double h) {
  hideLabel();
  centreIcon(w, h);
}

void PropToggleButtonSkin::drawBackground(double w, double h) {
  DeclaredStateButtonSkin::drawBackground(w, h);
  // The icon tint is not part of Values, so it is set separately. The search matches both "over"
  // and "overAndSelected".
  if (state().find("over") != std::string::npos) setIconSolid(0x94C724);
  else setIconColours(false);
}

DeclaredStateButtonSkin::Values PropAlignIconButtonSkin::valuesFor(const std::string& s) const {
  // The base fill is fully transparent, so only "over" and "down" show a background, and they have
  // to raise fillAlpha along with the colour.
  Values v{0xFFFFFF, 0, 1, 1};
  if (s == "over") {
    v.fillColor = 0xD3D3D3;
    v.fillAlpha = 1;
  } else if (s == "down") {
    v.fillColor = 0xCBDFEC;
    v.fillAlpha = 1;
  } else if (s == "disabled") {
    v.skinAlpha = 0.5;
    v.iconAlpha = 0.4;
  }
  return v;
}

void PropAlignIconButtonSkin::placeParts(double w, double h) {
  hideLabel();
  centreIcon(w, h);
}

double PropAlignIconButtonSkin::measuredWidth() const {
  // Measured from the icon image plus 4 pixels, not from the button's own layout, so the hidden
  // label takes no room. An icon 16 wide gives 20, which is raised to 21; one 24 wide gives 28.
  return std::max(21.0, button() ? static_cast<double>(button()->icon().width()) + 4 : 21.0);
}

double PropAlignIconButtonSkin::measuredHeight() const {
  return std::max(21.0, button() ? static_cast<double>(button()->icon().height()) + 4 : 21.0);
}

DeclaredStateButtonSkin::Values LinkButtonSkin::valuesFor(const std::string& s) const {
  const auto& st = host()->styles();
  Values v{0x000000, 0, 1, 1};
  if (s == "over") {
    v.fillColor = 0x5D5D5D;
    // A style can set how strong the hover fill is; 0.35 applies otherwise.
    v.fillAlpha = st.number("rollOverAlpha", 0.35);
  } else if (s == "down") {
    v.fillColor = 0x2D2D2D;
  } else if (s == "disabled") {
    v.iconAlpha = 0.4;
  }
  return v;
}

void LinkButtonSkin::placeParts(double w, double h) {
  Button* b = button();
  auto* l = b->labelDisplay();
  auto* icon = b->iconDisplay();
  const bool hasIcon = !b->icon().isNull();
  const bool hasText = !b->label().empty();
  const int lh = l->measuredHeight();
  if (hasIcon && !hasText) {
    l->setUnderline(false);
    // The label is shrunk to zero width instead of being hidden, so the other branches bring it
    // back simply by giving it a geometry.
    l->resize(0, l->height());
    centreIcon(w, h, false);
  } else if (!hasIcon && hasText) {
    l->setUnderline(true);
    l->setGeometry(5, static_cast<int>((h - lh) / 2), std::max(0, static_cast<int>(w) - 5), lh);
  } else {
    icon->move(5, static_cast<int>((h - icon->height()) / 2));
    // With an icon 16 wide the label starts at 5 + 16 + 5 = 26 and takes the remaining width, or
    // none if the button is narrower than that.
    const int lx = icon->x() + icon->width() + 5;
    l->setGeometry(lx, static_cast<int>((h - lh) / 2), std::max(0, static_cast<int>(w) - lx), lh);
  }
  QFont f = l->font();
  const std::string weight = host()->getStyle("fontWeight").toText();
  // Set in both directions, so text loses its bold face at the next layout pass once the style no
  // longer asks for it.
  f.setBold(weight == "bold");
  l->setFont(f);
}

void LinkButtonSkin::drawBackground(double w, double h) {
  DeclaredStateButtonSkin::drawBackground(w, h);
  const std::string s = state();
  const auto& st = host()->styles();
  const auto base = static_cast<std::uint32_t>(st.number("color", 0xFFFFFF));
  // The disabled grey is fixed and overrides the styles. Hover falls back to the normal colour
  // when rollOverColor is not set, so such a link keeps its text colour. The result is stored for
  // labelColor().
  labelColor_ = s == "disabled" ? 0x9F9F9F : s == "over" ? static_cast<std::uint32_t>(st.number("rollOverColor", base)) : base;
  button()->labelDisplay()->setTextColor(labelColor_);
}

// ---- IconButtonBarSkin ------------------------------------------------------------------

void IconButtonBarSkin::attach() {
  auto* bar = qobject_cast<components::ButtonBar*>(host());
  if (!bar) return;
  bar->gap = 0;
  // The factory makes each button without a parent, so whoever calls it has to take ownership.
  bar->buttonFactory = [] {
    auto* b = new ToggleButton;
    b->setStyleName("IconButtonBarButton");
    return b;
  };
}

void IconButtonBarSkin::layout(double, double) {}

// The bar has no background to repaint, so a state change affects only its alpha.
void IconButtonBarSkin::stateChanged(const std::string& s) { host()->setAlpha(s == "disabled" ? 0.5 : 1); }

// Adds up the preferred widths without spacing, which is right only while the gap stays 0 as set
// in attach: buttons of 30, 30 and 40 give 100. A host that is not a button bar gives 0, not the
// -1 of the button skins.
double IconButtonBarSkin::measuredWidth() const {
  auto* bar = qobject_cast<components::ButtonBar*>(host());
  double w = 0;
  if (bar)
    for (auto* b : bar->buttons()) w += b->sizeHint().width();
  return w;
}

// The buttons share one row, so the tallest decides: heights of 28 and 32 give 32, and an empty
// bar gives 0.
double IconButtonBarSkin::measuredHeight() const {
  auto* bar = qobject_cast<components::ButtonBar*>(host());
  double h = 0;
  if (bar)
    for (auto* b : bar->buttons()) h = std::max<double>(h, b->sizeHint().height());
  return h;
}

}  // namespace skins
