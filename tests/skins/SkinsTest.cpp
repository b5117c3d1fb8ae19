// The dark theme's skins: state faces, colours through the recorded drawing, and layout.
#include "components/KVDisplayUtils.h"
#include "components/framework/Controls.h"
#include "components/framework/Icons.h"
#include "components/framework/Lists.h"
#include "platform/Clock.h"
#include "skins/ButtonSkins.h"
#include "skins/ControlSkins.h"
#include "skins/DarkTheme.h"
#include "skins/ItemRenderers.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <algorithm>

using namespace components;
using platform::ui::ColorTransform;
using platform::ui::Filter;

namespace {

// Runs controls on a visible stage under a hand-driven clock. A skin's drawing is read as a list
// of text commands, often by index, so the order in which a skin draws is part of what these tests
// fix.
class SkinTest : public ::testing::Test {
 protected:
  // The theme has to be registered before a control looks up its skin, and once is enough for the
  // whole suite.
  static void SetUpTestSuite() { skins::registerDarkTheme(); }
  // With the clock in manual mode, time moves when settle() advances it, so results do not depend
  // on how fast the machine is.
  void SetUp() override {
    platform::Clock::instance().reset();
    platform::Clock::instance().setManual(true);
    stage = std::make_unique<QWidget>();
    stage->resize(600, 400);
    stage->show();
  }
  // The stage goes first and takes its child controls along. Deferred deletes are then asked for
  // by type, because Qt does not deliver them outside an event loop otherwise, and the clock is
  // given back last.
  void TearDown() override {
    stage.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::Clock::instance().reset();
  }
  // Advances the clock before sending events, so that whatever the tick posts is delivered in the
  // same call.
  void settle() {
    platform::Clock::instance().advance(100);
    QCoreApplication::sendPostedEvents();
  }
  // Qt hides a widget when its parent changes, so show() has to come after setParent(). The stage
  // owns the control from here on, and the first layout has run when this returns.
  template <typename T>
  T* place(T* w, int width, int height) {
    w->setParent(stage.get());
    w->resize(width, height);
    w->show();
    settle();
    return w;
  }
  // Style name, icon and label are set before the control is placed, so the first layout already
  // sees them. The icon is on by default, and a test that wants text alone passes false.
  Button* button(const std::string& style, bool toggle, int w, int h, bool icon = true, const std::string& label = "") {
    Button* b = toggle ? new ToggleButton : new Button;
    b->setStyleName(style);
    if (icon) b->setIcon(glyph());
    b->setLabel(label);
    return place(b, w, h);
  }
  // A plain opaque block of known size, so expected positions can be worked out by hand: centred
  // in a 40 by 40 button, a 20 by 20 glyph sits at 10, 10.
  static QImage glyph(int w = 20, int h = 20) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x80, 0x20, 0x20));
    return img;
  }
  // Matches a whole command anywhere in the list, for cases where its position does not matter.
  static bool has(const std::vector<std::string>& cmds, const std::string& c) {
    return std::find(cmds.begin(), cmds.end(), c) != cmds.end();
  }
  std::unique_ptr<QWidget> stage;
};

}  // namespace

TEST(SkinStates, PressedSelectedAndDisabledTests) {
  struct Case {
    std::string state;
    bool pressed, selected, disabled;
  };
  // "upAndSelected" counts as pressed just like "downAndSelected", but "overAndSelected" does not.
  // "disabledAndSelected" is selected and not disabled for these tests, so a skin that asks
  // isDisabledState gets true for plain "disabled" alone.
  const std::vector<Case> cases = {
      {"up", false, false, false},          {"over", false, false, false},
      {"down", true, false, false},         {"disabled", false, false, true},
      {"upAndSelected", true, true, false}, {"overAndSelected", false, true, false},
      {"downAndSelected", true, true, false}, {"disabledAndSelected", false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(skins::isPressedState(c.state), c.pressed) << c.state;
    EXPECT_EQ(skins::isSelectedState(c.state), c.selected) << c.state;
    EXPECT_EQ(skins::isDisabledState(c.state), c.disabled) << c.state;
  }
}

// The lookup goes by exact style name and is no simple suffix rule: an empty name gives
// ButtonSkin, and "PropViewMenuIconButton" gives a skin with "Toggle" in its name.
TEST_F(SkinTest, ControlsTakeTheirSkinFromTheStyleName) {
  struct Case {
    std::string style;
    bool toggle;
    std::string skin;
  };
  const std::vector<Case> cases = {
      {"", false, "ButtonSkin"},
      {"PropToolIconButton", false, "PropToolIconButtonSkin"},
      {"PropToolToggleButton", true, "PropToolToggleButtonSkin"},
      {"PropEditToggleButton", true, "PropEditToggleButtonSkin"},
      {"PropMenuToggleButton", true, "PropMenuToggleButtonSkin"},
      {"DropDownToggleButton", true, "DropDownToggleButtonSkin"},
      {"PropViewMenuIconButton", false, "PropViewMenuToggleButtonSkin"},
      {"ListMenuButton", false, "ListMenuButtonSkin"},
      {"IconButtonWithBG", false, "IconButtonWithBGSkin"},
      {"PropEditIconButton", false, "PropEditIconButtonSkin"},
      {"PropDocToggleButton", true, "PropDocToggleButtonSkin"},
      {"LinkButton", false, "LinkButtonSkin"},
  };
  for (const Case& c : cases) {
    Button* b = button(c.style, c.toggle, 40, 40);
    ASSERT_NE(b->skin(), nullptr) << c.style;
    EXPECT_EQ(b->skin()->skinName(), c.skin);
  }
  CheckBox* cb = place(new CheckBox, 100, 32);
  EXPECT_EQ(cb->skin()->skinName(), "CheckBoxSkin");
  // The list's style name is set before placing, in the same order that button() uses.
  auto* list = new List;
  list->setStyleName("CustomDropDownListSkin");
  place(list, 120, 100);
  EXPECT_EQ(list->skin()->skinName(), "CustomDropDownListSkin");
}

TEST_F(SkinTest, RaisedLookDarkensWhenPressedByARealPress) {
  Button* b = button("", false, 80, 40, false, "Cancel");
  // The outer shape sits one pixel lower than the button, and the inner face is inset by one on
  // each side: 80 by 40 becomes 78 by 38.
  const auto up = b->graphics().describe();
  EXPECT_EQ(up[0], "F #3d3d3d 1");
  EXPECT_EQ(up[1], "RR 0 1 80 40 6 6");
  EXPECT_TRUE(has(up, "G linear #505050 #3a3a3a #222222"));
  EXPECT_TRUE(has(up, "RR 1 1 78 38 4 4"));
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(b->currentState(), "down");
  // The drawing is read straight after the mouse event with no settle() between, so the skin has
  // to redraw as part of the state change.
  EXPECT_TRUE(has(b->graphics().describe(), "G linear #bfbfbf #7f7f7f #4a4a4a"));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(has(b->graphics().describe(), "G linear #505050 #3a3a3a #222222"));
}

TEST_F(SkinTest, ToolToggleRecoloursItsIconGreenWhilePressed) {
  Button* b = button("PropToolToggleButton", true, 40, 40);
  // An unselected toggle still records its rectangle, with a fill of alpha 0; selecting it changes
  // that alpha to 1 and tints the icon.
  EXPECT_EQ(b->graphics().describe(), (std::vector<std::string>{"F #313131 0", "R 0 0 40 40", "E"}));
  EXPECT_TRUE(platform::ui::colorTransform(b->iconDisplay()).isIdentity());
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(b->currentState(), "upAndSelected");
  EXPECT_EQ(b->graphics().describe()[0], "F #313131 1");
  EXPECT_EQ(platform::ui::colorTransform(b->iconDisplay()), ColorTransform::solid(0x4FBC2F));
  EXPECT_FALSE(b->labelDisplay()->isVisible());
  // The empty label is hidden and takes no room, which leaves the icon centred: (40 - 20) / 2 =
  // 10.
  EXPECT_EQ(b->iconDisplay()->pos(), QPoint(10, 10));
}

TEST_F(SkinTest, SelectedTogglesShowWhiteIconsWithUnpressedBackgrounds) {
  struct Case {
    std::string style, state;
    bool white;
    double iconAlpha;
    std::string firstFill;
  };
  // White follows selection, even in "disabledAndSelected". Plain "disabled" leaves the colour
  // alone and dims the icon to 0.7 in two of the styles, while IconLabelToggleButton keeps it at 1
  // and changes its fill instead.
  const std::vector<Case> cases = {
      {"PropEditToggleButton", "overAndSelected", true, 1, "F #3d3d3d 1"},
      {"PropEditToggleButton", "disabledAndSelected", true, 1, "F #3d3d3d 1"},
      {"PropEditToggleButton", "disabled", false, 0.7, "F #3d3d3d 1"},
      {"PropMenuToggleButton", "disabled", false, 0.7, "F #000000 0"},
      {"PropMenuToggleButton", "overAndSelected", true, 1, "F #000000 0"},
      {"IconLabelToggleButton", "disabledAndSelected", true, 1, "F #000000 0"},
      {"IconLabelToggleButton", "disabled", false, 1, "F #cccccc 1"},
      {"IconLabelToggleButton", "upAndSelected", true, 1, "F #184b8f 1"},
  };
  for (const Case& c : cases) {
    Button* b = button(c.style, true, 60, 40);
    // The state is set by name, so faces such as "over" can be checked without moving a mouse.
    b->setPreviewState(c.state);
    const auto cmds = b->graphics().describe();
    EXPECT_EQ(cmds[0], c.firstFill) << c.style << " " << c.state;
    // A default ColorTransform means no tint, so the untinted cases are checked as strictly as the
    // white ones.
    EXPECT_EQ(platform::ui::colorTransform(b->iconDisplay()), c.white ? ColorTransform::solid(0xFFFFFF) : ColorTransform{})
        << c.style << " " << c.state;
    EXPECT_DOUBLE_EQ(platform::ui::alpha(b->iconDisplay()), c.iconAlpha) << c.style << " " << c.state;
  }
}

// The glow lies on the button and the shadow on the icon, and both lists hold exactly one filter.
// Filters are compared as whole values, so a change to any one parameter shows up here.
TEST_F(SkinTest, MenuToggleGlowsInsideOnlyWhilePressed) {
  Button* b = button("PropMenuToggleButton", true, 60, 40);
  EXPECT_TRUE(b->filters().empty());
  b->setPreviewState("downAndSelected");
  EXPECT_TRUE(has(b->graphics().describe(), "G linear #2c2c2c #454545"));
  ASSERT_EQ(b->filters().size(), 1u);
  EXPECT_EQ(b->filters()[0], Filter::glow(0x000000, 1, 15, 15, 0.65, 3, true, false));
  ASSERT_EQ(platform::ui::filters(b->iconDisplay()).size(), 1u);
  EXPECT_EQ(platform::ui::filters(b->iconDisplay())[0], skins::iconShadowS1());
}

// Up, over and disabled take their fill opacity from the backgroundAlpha style, 0.4 unless set;
// down ignores the style and fills fully.
TEST_F(SkinTest, EditIconButtonOpacityComesFromItsStyles) {
  Button* b = button("PropEditIconButton", false, 40, 40);
  for (const std::string& s : {std::string("up"), std::string("over")}) {
    b->setPreviewState(s);
    EXPECT_EQ(b->graphics().describe()[1], "F #ffffff 0.4") << s;
  }
  // The outline is inset by half a pixel on each side, so a 40 pixel button gives a shape 39 wide
  // and high.
  EXPECT_TRUE(has(b->graphics().describe(), "RR 0.5 0.5 39 39 4 4"));
  b->setStyle("backgroundAlpha", 0);
  // The state is set again after the style change, so the drawing read next is made with the new
  // value.
  b->setPreviewState("up");
  EXPECT_EQ(b->graphics().describe()[1], "F #ffffff 0");
  b->setPreviewState("down");
  EXPECT_EQ(b->graphics().describe()[1], "F #ffffff 1");
  b->setPreviewState("disabled");
  EXPECT_EQ(b->graphics().describe()[1], "F #ffffff 0");
}

// The label runs from 10 to 82, and the arrow starts 3 further on at 85 and is 8 wide, ending at
// 93. Its height is 6, so in a 40 high button it starts at (40 - 6) / 2 = 17 and its tip is at 23.
TEST_F(SkinTest, DropDownButtonPlacesItsLabelAndArrow) {
  Button* b = button("DropDownToggleButton", true, 100, 40, false, "Arial");
  EXPECT_EQ(b->labelDisplay()->x(), 10);
  EXPECT_EQ(b->labelDisplay()->width(), 72);
  const auto cmds = b->graphics().describe();
  const auto it = std::find(cmds.begin(), cmds.end(), "F #eeeeee 1");
  // The next three checks step forward from this command, so the test has to stop here if it is
  // absent.
  ASSERT_NE(it, cmds.end());
  EXPECT_EQ(*(it + 1), "M 85 17");
  EXPECT_EQ(*(it + 2), "L 93 17");
  EXPECT_EQ(*(it + 3), "L 89 23");
  EXPECT_EQ(skins::DropDownToggleButtonSkinConstants::INT_ARROW_W, 8);
}

// Placement, paddings and gap are not set by the test; the style supplies them, and they must hold
// after the single layout pass in place().
TEST_F(SkinTest, DocListButtonPutsItsIconAboveItsLabelFromTheFirstLayout) {
  auto* b = new Button;
  b->setStyleName("DocListIconButton");
  b->setIcon(glyph(20, 20));
  b->setLabel("New");
  place(b, 80, 70);
  EXPECT_EQ(b->iconPlacement, "top");
  EXPECT_DOUBLE_EQ(b->paddingLeft, 2);
  EXPECT_DOUBLE_EQ(b->paddingTop, 5);
  EXPECT_DOUBLE_EQ(b->gap, 10);
  // The icon is centred across the width, (80 - 20) / 2 = 30, and the label starts exactly one gap
  // of 10 below the icon's bottom edge.
  EXPECT_EQ(b->iconDisplay()->x(), 30);
  EXPECT_LE(b->iconDisplay()->y() + 20, b->labelDisplay()->y());
  EXPECT_EQ(b->labelDisplay()->y() - (b->iconDisplay()->y() + 20), 10);
  auto* plain = new Button;
  plain->setStyleName("IconLabelButton");
  plain->setLabel("E-mail");
  place(plain, 120, 40);
  EXPECT_DOUBLE_EQ(plain->paddingTop, 10);
  EXPECT_DOUBLE_EQ(plain->paddingLeft, 5);
  // The 20 stands for padding above and below the label; the measured height may be larger but not
  // smaller.
  EXPECT_GE(plain->skin()->measuredHeight(), 20 + plain->labelDisplay()->measuredHeight());
}

TEST_F(SkinTest, ViewMenuButtonPutsTheIconAboveTheLabel) {
  auto* b = new Button;
  b->setStyleName("PropViewMenuIconButton");
  b->setIcon(glyph(40, 40));
  b->setLabel("Save");
  // Fixing the label's height before placing keeps the vertical sums from depending on the font.
  b->labelDisplay()->setFixedHeight(20);
  place(b, 80, 75);
  b->validateNow();
  const double lh = b->labelDisplay()->measuredHeight();
  // The block is centred as icon, label and 10 between them, yet the label is placed 45 below the
  // top, 5 under the 40 high icon. For a label height of 20, top is 37.5 - 35 = 2.5, so the icon
  // lands at 2 and the label at 47, both truncated.
  const double top = 75 / 2.0 - (40 + lh + 10) / 2;
  EXPECT_EQ(b->iconDisplay()->y(), static_cast<int>(top));
  EXPECT_EQ(b->iconDisplay()->x(), 20);
  EXPECT_EQ(b->labelDisplay()->y(), static_cast<int>(top + 45));
  EXPECT_EQ(b->graphics().describe()[0], "F #262626 1");
}

// The dimming is an alpha of 0.4 on the button itself, so the fill command keeps its full opacity;
// enabling the button must bring the alpha back to 1.
TEST_F(SkinTest, ToolIconButtonDimsTheWholeSkinWhenDisabled) {
  Button* b = button("PropToolIconButton", false, 40, 40);
  EXPECT_DOUBLE_EQ(b->alpha(), 1);
  b->setEnabled(false);
  EXPECT_DOUBLE_EQ(b->alpha(), 0.4);
  EXPECT_EQ(b->graphics().describe()[0], "F #262626 1");
  b->setEnabled(true);
  EXPECT_DOUBLE_EQ(b->alpha(), 1);
}

// Nothing at all is drawn behind the icon, not even a transparent rectangle.
TEST_F(SkinTest, SliderThumbShowsItsIconOnlyInEveryState) {
  Button* b = button("IconButtonWithBG", false, 30, 30);
  for (const std::string s : {"up", "over", "down", "disabled"}) {
    b->setPreviewState(s);
    EXPECT_TRUE(b->graphics().empty()) << s;
    EXPECT_TRUE(b->iconDisplay()->isVisible());
  }
}

TEST_F(SkinTest, DeclaredStateSkinsChangeOnlyTheirDeclaredValues) {
  Button* t = button("PropToggleButton", true, 40, 40);
  struct Case {
    std::string state;
    std::string fill;
    double icon;
  };
  using S = skins::PropToggleButtonSkin;
  // One button runs through all the states in turn, so values from an earlier state must also be
  // taken back: the icon alpha goes to 1 in "disabled" and has to return to the base value in the
  // next entry.
  const std::vector<Case> cases = {{"up", "F #262626 1", S::BASE_ICON_ALPHA},
                                   {"over", "F #32383e 0.6", S::BASE_ICON_ALPHA},
                                   {"downAndSelected", "F #32383e 0.6", S::BASE_ICON_ALPHA},
                                   {"disabled", "F #262626 0.6", 1},
                                   {"upAndSelected", "F #262626 0.6", S::BASE_ICON_ALPHA}};
  for (const Case& c : cases) {
    t->setPreviewState(c.state);
    EXPECT_EQ(t->graphics().describe()[0], c.fill) << c.state;
    EXPECT_DOUBLE_EQ(platform::ui::alpha(t->iconDisplay()), c.icon) << c.state;
  }
  t->setPreviewState("overAndSelected");
  EXPECT_EQ(platform::ui::colorTransform(t->iconDisplay()), ColorTransform::solid(0x94C724));
  // The green tint belongs to the selected state and has to be gone again in plain "down".
  t->setPreviewState("down");
  EXPECT_TRUE(platform::ui::colorTransform(t->iconDisplay()).isIdentity());

  Button* a = button("PropAlignIconButton", false, 21, 21);
  a->setPreviewState("over");
  EXPECT_EQ(a->graphics().describe()[0], "F #d3d3d3 1");
  a->setPreviewState("down");
  EXPECT_EQ(a->graphics().describe()[0], "F #cbdfec 1");
  a->setPreviewState("disabled");
  // Two separate dimmings apply when disabled: 0.5 on the whole button and 0.4 on its icon.
  EXPECT_DOUBLE_EQ(a->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(platform::ui::alpha(a->iconDisplay()), 0.4);
  EXPECT_GE(a->sizeHint().width(), 21);
}

// The underline marks a link made of text alone; an icon, or an empty label, removes it.
TEST_F(SkinTest, LinkButtonLaysOutIconTextOrBoth) {
  Button* iconOnly = button("LinkButton", false, 60, 30, true, "");
  // A lone icon is centred both ways: (60 - 20) / 2 = 20 and (30 - 20) / 2 = 5.
  EXPECT_EQ(iconOnly->iconDisplay()->pos(), QPoint(20, 5));
  EXPECT_EQ(iconOnly->labelDisplay()->width(), 0);
  EXPECT_FALSE(iconOnly->labelDisplay()->underline());
  Button* textOnly = button("LinkButton", false, 80, 30, false, "Write");
  EXPECT_TRUE(textOnly->labelDisplay()->underline());
  EXPECT_EQ(textOnly->labelDisplay()->x(), 5);
  // The label takes what remains after the left inset of 5: 80 - 5 = 75.
  EXPECT_EQ(textOnly->labelDisplay()->width(), 75);
  Button* both = button("LinkButton", false, 120, 30, true, "E-mail");
  EXPECT_EQ(both->iconDisplay()->x(), 5);
  // With both parts, the label follows the icon: 5 inset, 20 of icon and 5 between give 30.
  EXPECT_EQ(both->labelDisplay()->x(), 30);
  EXPECT_FALSE(both->labelDisplay()->underline());
  both->setEnabled(false);
  EXPECT_EQ(both->labelDisplay()->textColor(), 0x9F9F9Fu);
  EXPECT_DOUBLE_EQ(platform::ui::alpha(both->iconDisplay()), 0.4);
  textOnly->setPreviewState("over");
  // Nine characters cover the fill and its colour and leave the opacity open.
  EXPECT_EQ(textOnly->graphics().describe()[0].substr(0, 9), "F #5d5d5d");
  textOnly->setPreviewState("down");
  EXPECT_EQ(textOnly->graphics().describe()[0], "F #2d2d2d 0");
}

// While the mouse is down the icon shows what a release would give, but the fill does not go that
// far: an unselected box turns #efefef, and a selected one keeps its blue until release.
TEST_F(SkinTest, CheckBoxShowsTheOppositeFaceWhilePressed) {
  CheckBox* cb = KVDisplayUtils::createCheckBox("Apply Gradient", 200, 22);
  place(cb, 200, 22);
  // Fetches the image anew at each call, and images are compared by content.
  auto face = [&] { return cb->iconDisplay()->image(); };
  const QImage selectedFace = Icons::get(Icons::CHECKBOX_SELECTED);
  const QImage deselectedFace = Icons::get(Icons::CHECKBOX_DESELECTED);
  EXPECT_EQ(face(), deselectedFace);
  EXPECT_TRUE(has(cb->graphics().describe(), "F #e4e4e4 1"));
  QTest::mousePress(cb, Qt::LeftButton, {}, QPoint(150, 10));  // on the label: the whole box takes touches
  EXPECT_EQ(face(), selectedFace);
  EXPECT_TRUE(has(cb->graphics().describe(), "F #efefef 1"));
  QTest::mouseRelease(cb, Qt::LeftButton, {}, QPoint(150, 10));
  EXPECT_TRUE(cb->selected());
  EXPECT_EQ(face(), selectedFace);
  EXPECT_TRUE(has(cb->graphics().describe(), "F #3374c8 1"));
  EXPECT_TRUE(has(cb->graphics().describe(), "S 1 #184b8f 1"));
  QTest::mousePress(cb, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(face(), deselectedFace);
  EXPECT_TRUE(has(cb->graphics().describe(), "F #3374c8 1"));
  QTest::mouseRelease(cb, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(cb->selected());
  // The whole control is drawn, so it takes touches below its minimum size too.
  EXPECT_EQ(cb->graphics().describe()[0], "F #ffffff 0");
  EXPECT_EQ(cb->graphics().describe()[1], "R 0 0 200 22");
}

// A disabled box can still be selected from code, and it then has a disabled face of its own with
// another fill.
TEST_F(SkinTest, DisabledCheckBoxFaces) {
  CheckBox* cb = place(new CheckBox, 100, 32);
  cb->setEnabled(false);
  auto cmds = cb->graphics().describe();
  EXPECT_TRUE(has(cmds, "F #cccccc 1"));
  EXPECT_TRUE(has(cmds, "S 1 #ffffff 1"));
  cb->setSelected(true);
  cmds = cb->graphics().describe();
  EXPECT_EQ(cb->currentState(), "disabledAndSelected");
  EXPECT_TRUE(has(cmds, "F #e4e4e4 1"));
  EXPECT_TRUE(has(cmds, "S 1 #ffffff 1"));  // the highlight line
  EXPECT_TRUE(has(cmds, "RR 1.5 2.5 27 27 2 2"));
}

TEST_F(SkinTest, SliderTrackBandsFollowTheWholeWidth) {
  // A band is a tenth of the whole-number width: 275 gives 27.5, and 100.6 is first cut to 100 and
  // gives 10.
  for (auto [width, band] : std::vector<std::pair<double, std::string>>{{275, "27.5"}, {100.6, "10"}}) {
    HSlider* s = KVDisplayUtils::createHSlider(static_cast<int>(width), 40, 0, 100, 1);
    place(s, static_cast<int>(width), 40);
    auto* trackSkin = s->track->skin();
    ASSERT_NE(trackSkin, nullptr);
    // The skin is laid out directly because a widget cannot have a fractional width.
    trackSkin->layout(width, 12);
    const auto cmds = s->track->graphics().describe();
    EXPECT_EQ(cmds[0], "F #ffffff 1");
    EXPECT_EQ(cmds[1], "R 0 0 " + band + " 12");
    EXPECT_EQ(cmds[cmds.size() - 3], "F #191919 1");
    EXPECT_EQ(s->track->height(), 12);
    EXPECT_EQ(s->thumb->size(), QSize(22, 30));
    EXPECT_EQ(s->thumb->y(), 25);
    ASSERT_EQ(s->track->filters().size(), 1u);
    EXPECT_TRUE(s->track->filters()[0].inner);
    s->setEnabled(false);
    EXPECT_DOUBLE_EQ(s->alpha(), 0.5);
  }
}

TEST_F(SkinTest, DisabledSliderIsDrawnAtHalfOpacityAsOneLayer) {
  // The backdrop lives on the stack with the stage as its parent. It is destroyed at the end of
  // the test, before TearDown deletes the stage, and takes the slider with it.
  QWidget backdrop(stage.get());
  backdrop.setAutoFillBackground(true);
  QPalette pal = backdrop.palette();
  pal.setColor(QPalette::Window, Qt::black);
  backdrop.setPalette(pal);
  backdrop.setGeometry(0, 0, 200, 40);
  backdrop.show();
  HSlider* s = KVDisplayUtils::createHSlider(200, 40, 0, 100, 1);
  s->setParent(&backdrop);
  s->show();
  settle();
  const int y = s->track->y() + 10;
  // Over black, the red channel shows opacity directly. This first sample also has to be bright,
  // since on a black pixel the half-brightness check would pass without testing anything.
  const int on = qRed(backdrop.grab().toImage().pixel(5, y));
  s->setEnabled(false);
  settle();
  // Were overlapping parts faded one by one, two layers at 0.5 would let 0.75 through and the
  // result would be too bright. The tolerance of 3 allows for rounding.
  const int off = qRed(backdrop.grab().toImage().pixel(5, y));
  // The white band over black: half as bright when drawn as one layer at 0.5.
  EXPECT_GT(on, 200);
  EXPECT_NEAR(off, on / 2, 3);
}

TEST_F(SkinTest, DropDownListIsARoundedDarkBoxWithAWhiteOutline) {
  auto* list = new List;
  list->setStyleName("CustomDropDownListSkin");
  list->setDataProvider({platform::Value(platform::Record{{"label", "8"}})});
  place(list, 120, 100);
  EXPECT_EQ(list->graphics().describe(), (std::vector<std::string>{"F #292929 1", "RR 0 0 120 100 16 16", "E"}));
  // The cast relies on the style name set above. The outline is a separate element over the rows,
  // so it has to follow the list's size by itself.
  auto* outline = static_cast<skins::CustomDropDownListSkin*>(list->skin())->outline();
  EXPECT_EQ(outline->graphics().describe(), (std::vector<std::string>{"S 2 #ffffff 1", "RR 0 0 120 100 16 16"}));
  list->resize(150, 80);
  settle();
  EXPECT_EQ(outline->graphics().describe(), (std::vector<std::string>{"S 2 #ffffff 1", "RR 0 0 150 80 16 16"}));
  // The scroller keeps one pixel clear on each side for the outline: 150 by 80 leaves 148 by 78.
  EXPECT_EQ(list->scroller()->geometry(), QRect(1, 1, 148, 78));
  ASSERT_EQ(list->rows().size(), 1u);
  EXPECT_NE(dynamic_cast<skins::DropDownListItemRenderer*>(list->rows()[0]), nullptr);
  // One row of data still asks for the height of five rows of 24.
  EXPECT_GE(list->sizeHint().height(), 5 * 24);
  list->setEnabled(false);
  EXPECT_DOUBLE_EQ(list->alpha(), 0.5);
}

TEST_F(SkinTest, DropDownListMeasuresAsItsWidestRowButNeverBelowItsMinimum) {
  auto* shortList = new List;
  shortList->setStyleName("CustomDropDownListSkin");
  shortList->setDataProvider({platform::Value(platform::Record{{"label", "8"}})});
  place(shortList, 120, 100);
  // The label "8" is far narrower than 112, so this is the minimum at work.
  EXPECT_DOUBLE_EQ(shortList->skin()->measuredWidth(), 112);
  auto* longList = new List;
  longList->setStyleName("CustomDropDownListSkin");
  const std::string name = "A rather long font family name for the list";
  longList->setDataProvider({platform::Value(platform::Record{{"label", "8"}}),
                             platform::Value(platform::Record{{"label", name}})});
  place(longList, 120, 100);
  // The text is measured with the row's own font, so the expected width follows the fonts
  // installed on the machine.
  const int text = QFontMetrics(longList->rows()[1]->font()).horizontalAdvance(QString::fromStdString(name));
  // If the long name fitted within the minimum, the last check would prove nothing.
  ASSERT_GT(text, 112);
  EXPECT_GE(longList->skin()->measuredWidth(), text + 10);
}

TEST_F(SkinTest, DarkRowsHighlightWhenPressedSelectedOrShowingTheCaret) {
  auto* list = new List;
  list->setItemRenderer([] { return new skins::MenuDropDownItemRenderer; });
  // The first row names this icon in its data, so the icon is registered before the list is
  // filled.
  Icons::registerIcon("testStroke", [] { return glyph(30, 10); });
  list->setDataProvider({platform::Value(platform::Record{{"label", ""}, {"icon", "testStroke"}}),
                         platform::Value(platform::Record{{"label", "12"}})});
  place(list, 120, 100);
  auto* row0 = static_cast<skins::MenuDropDownItemRenderer*>(list->rows()[0]);
  auto* row1 = static_cast<skins::MenuDropDownItemRenderer*>(list->rows()[1]);
  EXPECT_EQ(row0->height(), 35);
  ASSERT_NE(row0->iconDisplay(), nullptr);
  // The icon is centred both ways in whole numbers, so (35 - 10) / 2 gives 12. A row with an icon
  // hides its label, and a row without one creates no icon display at all.
  EXPECT_EQ(row0->iconDisplay()->pos(), QPoint((row0->width() - 30) / 2, (35 - 10) / 2));
  EXPECT_FALSE(row0->labelDisplay()->isVisible());
  EXPECT_EQ(row1->iconDisplay(), nullptr);
  EXPECT_EQ(row1->labelDisplay()->geometry().topLeft(), QPoint(10, 8));
  EXPECT_EQ(row0->graphics().describe()[0], "F #292929 1");
  QTest::mouseClick(row1, Qt::LeftButton, {}, QPoint(5, 5));
  settle();
  EXPECT_EQ(list->selectedIndex(), 1);
  EXPECT_EQ(row1->graphics().describe()[0], "F #3e3e3e 1");
  // The caret alone highlights a row: the first row lights up although the second is the selected
  // one.
  row0->setShowsCaret(true);
  settle();
  EXPECT_EQ(row0->graphics().describe()[0], "F #3e3e3e 1");
  EXPECT_EQ(row1->labelDisplay()->textColor(), 0xFFFFFFu);
}

TEST_F(SkinTest, PropertyAndOptionRowsPlaceTheirParts) {
  Icons::registerIcon("testAlign", [] { return glyph(20, 20); });
  auto* p = new skins::PropertyItemRenderer;
  p->setData(platform::Value(platform::Record{{"label", "Left"}, {"icon", "testAlign"}}));
  place(p, 150, 44);
  EXPECT_EQ(p->height(), 44);
  // The icon is centred in height, (44 - 20) / 2 = 12, and the label starts 10 past its right
  // edge: 5 + 20 + 10 = 35.
  EXPECT_EQ(p->iconDisplay()->pos(), QPoint(5, 12));
  EXPECT_EQ(p->labelDisplay()->geometry().topLeft(), QPoint(35, 9));
  auto* o = new skins::OptionsListItemRenderer;
  o->setData(platform::Value(platform::Record{{"label", "Rename"}}));
  place(o, 150, 35);
  // The label spans the full width of the row, so centred text is centred in the row too.
  EXPECT_EQ(o->labelDisplay()->geometry(), QRect(0, 8, 150, 25));
  EXPECT_TRUE(o->labelDisplay()->alignment() & Qt::AlignHCenter);
}

TEST_F(SkinTest, ContainerBackgroundNeedsABackgroundColour) {
  auto* c = new SkinnableContainer;
  c->setStyleName("VContainer");
  // An opacity without a colour draws nothing; the background stays hidden until backgroundColor
  // is set.
  c->setStyle("backgroundAlpha", 0.5);
  place(c, 200, 150);
  EXPECT_FALSE(c->background()->isVisible());
  c->setStyle("backgroundColor", 0x336699);
  settle();
  EXPECT_TRUE(c->background()->isVisible());
  EXPECT_EQ(c->background()->graphics().describe(), (std::vector<std::string>{"F #336699 0.5", "R 0 0 200 150", "E"}));
  // Rows stack from the top at their own heights; a row of height 0 takes no room.
  std::vector<QWidget*> rows;
  for (int i = 0; i < 3; ++i) {
    auto* r = new QWidget;
    r->resize(200, 52);
    c->addElement(r);
    rows.push_back(r);
  }
  settle();
  // Two rows of 52 lie above the third, 104 in all; shrinking the first to 0 moves the third up to
  // 52.
  EXPECT_EQ(rows[2]->y(), 104);
  rows[0]->resize(200, 0);
  settle();
  EXPECT_EQ(rows[2]->y(), 52);
  c->setEnabled(false);
  EXPECT_DOUBLE_EQ(c->alpha(), 0.5);

  // With no style name the plain container skin is used. It leaves children where they were put,
  // unlike the stacking one above.
  auto* s = new SkinnableContainer;
  s->setStyle("backgroundColor", 0xFFFFFF);
  s->setStyle("cornerRadius", 6);
  place(s, 100, 80);
  EXPECT_EQ(s->skin()->skinName(), "SkinnableContainerSkin");
  // The style holds a radius while the drawing command takes a diameter, so 6 appears as 12.
  EXPECT_TRUE(has(s->background()->graphics().describe(), "RR 0 0 100 80 12 12"));
  auto* kept = new QWidget;
  kept->setGeometry(30, 40, 10, 10);
  s->addElement(kept);
  settle();
  EXPECT_EQ(kept->pos(), QPoint(30, 40));
}

TEST_F(SkinTest, TextInputMeasuresByCharacterCount) {
  struct Case {
    double fontSize;
    int perChar;
  };
  // The widths per character fit the font size less 2, cut to a whole number and never below 1:
  // 13.5 gives 11, and 2 gives 1 rather than 0.
  for (const Case& c : std::vector<Case>{{18, 16}, {13.5, 11}, {2, 1}, {1, 1}}) {
    auto* t = new TextInput;
    t->setMaxChars(10);
    t->setStyle("fontSize", c.fontSize);
    place(t, 100, 40);
    const double pl = 8, pr = 8;
    EXPECT_EQ(t->skin()->measuredWidth(), c.perChar * 10 + pl + pr + skins::TextInputSkin::FIELD_ALLOWANCE) << c.fontSize;
  }
  auto* plain = place(new TextInput, 100, 40);
  // With no character limit there is nothing to count, and the skin falls back to a fixed width.
  EXPECT_EQ(plain->skin()->measuredWidth(), 440);
}

TEST_F(SkinTest, TextInputBorderAlphaIsTakenOnceWhenTheSkinIsBuilt) {
  auto* t = new TextInput;
  // The border opacity must be set before the field is placed, since the skin reads it when it is
  // built; the later change to 1 has no effect on this field.
  t->setStyle("borderAlpha", 0);
  place(t, 200, 40);
  EXPECT_DOUBLE_EQ(platform::ui::alpha(t->borderDisplay()), 0);
  t->setStyle("borderAlpha", 1);
  settle();
  EXPECT_DOUBLE_EQ(platform::ui::alpha(t->borderDisplay()), 0);
  EXPECT_TRUE(t->graphics().empty());  // no background of its own
  auto* normal = place(new TextInput, 200, 40);
  EXPECT_DOUBLE_EQ(platform::ui::alpha(normal->borderDisplay()), 1);
  EXPECT_TRUE(has(normal->borderDisplay()->graphics().describe(), "RR 0.5 0.5 199 39 12 12"));
  // The field spans the width and sits centred with the paddings.
  EXPECT_EQ(normal->textDisplay()->x(), 0);
  EXPECT_EQ(normal->textDisplay()->width(), 200);
  // The text field itself covers the full width, while the prompt is moved in by the left padding
  // of 8.
  EXPECT_EQ(normal->promptDisplay()->x(), 8);
}

// The keyboard hooks are called directly and the platform is set by hand, so both branches run on
// any machine.
TEST_F(SkinTest, TextInputFieldIsShorterOnlyWhileEditingAboveTheIOSKeyboard) {
  auto* t = place(new TextInput, 200, 40);
  auto* skin = static_cast<skins::TextInputSkin*>(t->skin());
  const int pb = static_cast<int>(t->styles().number("paddingBottom", 4));
  // The resting height is taken first. Editing shortens the field by exactly the bottom padding,
  // and closing the keyboard must restore it.
  const int rest = t->textDisplay()->height();
  // Elsewhere the keyboard never changes the field.
  skin->setIOS(false);
  skin->softKeyboardActivating();
  settle();
  EXPECT_FALSE(skin->isEditingIOS());
  EXPECT_EQ(t->textDisplay()->height(), rest);
  skin->setIOS(true);
  skin->softKeyboardActivating();
  settle();
  EXPECT_TRUE(skin->isEditingIOS());
  EXPECT_EQ(t->textDisplay()->height(), rest - pb);
  skin->softKeyboardDeactivated();
  settle();
  EXPECT_FALSE(skin->isEditingIOS());
  EXPECT_EQ(t->textDisplay()->height(), rest);
}

TEST_F(SkinTest, TextAreaFillsWithItsBackgroundStyle) {
  auto* a = new TextArea;
  a->setStyle("backgroundColor", 0xCCCCCC);
  a->setStyle("backgroundAlpha", 0);
  place(a, 120, 60);
  // A background of opacity 0 is still drawn, with its colour kept in the command.
  EXPECT_EQ(a->graphics().describe(), (std::vector<std::string>{"F #cccccc 0", "R 0 0 120 60", "E"}));
  // Text is taken literally, so markup in it comes back unchanged.
  a->setText("<b>not bold</b>");
  EXPECT_EQ(a->text(), "<b>not bold</b>");
}

TEST_F(SkinTest, IconButtonBarLaysItsButtonsInOneRow) {
  Icons::registerIcon("barIcon", [] { return glyph(16, 16); });
  auto* bar = new ButtonBar;
  bar->setStyleName("IconButtonBar");
  // The third entry names an icon that was not registered: it still gets a button and its share of
  // the width, but with a null icon.
  bar->setDataProvider({platform::Value(platform::Record{{"icon", "barIcon"}}),
                        platform::Value(platform::Record{{"icon", "barIcon"}}),
                        platform::Value(platform::Record{{"icon", "missing"}})});
  place(bar, 150, 40);
  ASSERT_EQ(bar->buttons().size(), 3u);
  EXPECT_EQ(bar->buttons()[0]->skin()->skinName(), "IconButtonBarButtonSkin");
  // The width is split evenly, 150 / 3 = 50, so the second button starts at 50.
  EXPECT_EQ(bar->buttons()[1]->geometry(), QRect(50, 0, 50, 40));
  EXPECT_FALSE(bar->buttons()[0]->icon().isNull());
  EXPECT_TRUE(bar->buttons()[2]->icon().isNull());
  QTest::mouseClick(bar->buttons()[1], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(bar->selectedIndex(), 1);
  EXPECT_EQ(platform::ui::colorTransform(bar->buttons()[1]->iconDisplay()), ColorTransform::solid(0xFFFFFF));
  bar->setEnabled(false);
  EXPECT_DOUBLE_EQ(bar->alpha(), 0.5);
}
