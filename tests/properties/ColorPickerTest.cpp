// The panels' colour swatch and its pop-up: placement, layout, which choices keep it open
// and which close it, the slider and the eyedropper.
#include "SwatchFixture.h"

#include "model/constants/KVEventConstants.h"

#include <QPointer>

namespace paneltest {

class ColorPickerTest : public SwatchTest<properties::DiagramsColorPicker> {
 public:
  // Places a 38 x 30 swatch 200 px below the given y, so the default position gives (100, 205). A
  // test that wants an exact place subtracts the 200 first.
  properties::DiagramsColorPicker* make(const std::string& type, bool alpha, bool gradient, QPoint pos = {100, 5}) {
    auto* s = new properties::DiagramsColorPicker(host());
    s->setType(type);
    s->isAlphaRequired = alpha;
    s->isGradientRequired = gradient;
    s->align = properties::DiagramsColorPickerBox::ALIGN_RIGHT_BOTTOM;
    return place(s, QRect(pos.x(), pos.y() + 200, 38, 30));
  }
  // Needs an open pop-up and an index within the palette; neither is checked here.
  void tapCell(properties::DiagramsColorPicker* s, int index) {
    wclick(s->popup()->standardPicker()->items()[static_cast<size_t>(index)]);
  }
};

TEST_F(ColorPickerTest, PopUpOpensBesideTheSwatchAndItsHeightFollowsTheFlags) {
  struct Case {
    const char* type;
    bool alpha, gradient;
    int height;
    bool slider;
  };
  // The two flags change together in these cases, so the 125 px between 423 and 298 belong to the
  // pair and not to either one.
  const Case cases[] = {{"fill", true, true, 423, true}, {"text", false, false, 298, false},
                        {"stroke", false, false, 298, false}};
  for (const Case& c : cases) {
    properties::DiagramsColorPicker* s = make(c.type, c.alpha, c.gradient);
    wclick(s);
    ASSERT_NE(s->popup(), nullptr) << c.type;
    // The left edge is the swatch's 100 plus its width of 38 plus a gap of 2; the top is level
    // with the swatch.
    EXPECT_EQ(s->popup()->geometry(), QRect(140, 205, 207, c.height)) << c.type;
    EXPECT_EQ(s->popup()->standardPicker()->slider() != nullptr, c.slider);
    EXPECT_EQ(s->popup()->standardPicker()->items()[5]->geometry(), QRect(0, 77, 37, 26));
    shot(std::string("color_popup_") + c.type);
    wclick(QPoint(900, 650));
    EXPECT_EQ(s->popup(), nullptr);
  }
}

// The four placements beside the swatch (38 x 30), and the same kept 5 px inside a bounding
// rectangle that runs from (50, 20) to (650, 620); the fill pop-up is 207 x 423.
TEST_F(ColorPickerTest, PlacementsBesideTheSwatchAndInsideTheBounds) {
  struct Case {
    const char* align;
    QPoint swatch;
    std::optional<QRect> bound;
    QPoint popup;
  };
  // With the 5 px margin the pop-up may cover x 55 to 645 and y 25 to 615. Its largest left is
  // therefore 645 - 207 = 438 and its largest top 615 - 423 = 192.
  const QRect bound(50, 20, 600, 600);
  // Left placements end 2 px before the swatch: 400 - 2 - 207 = 191. Right ones start 2 px after
  // it: 400 + 38 + 2 = 440. The "Bottom" names start level with the swatch's top and run down; the
  // "Top" names run up from 2 px above its lower edge: 530 - 2 - 423 = 105.
  const Case cases[] = {
      {"leftTop", {400, 500}, std::nullopt, {191, 105}},
      {"leftBottom", {400, 100}, std::nullopt, {191, 100}},
      {"rightTop", {400, 500}, std::nullopt, {440, 105}},
      {"rightBottom", {400, 100}, std::nullopt, {440, 100}},
      {"leftTop", {100, 200}, bound, {55, 25}},       // past the left and the top
      {"leftBottom", {100, 400}, bound, {55, 192}},   // past the left and the bottom
      {"rightTop", {550, 200}, bound, {438, 25}},     // past the right and the top
      {"rightBottom", {550, 400}, bound, {438, 192}}, // past the right and the bottom
      {"rightBottom", {100, 100}, bound, {140, 100}}, // inside: left where it is
  };
  for (const Case& c : cases) {
    properties::DiagramsColorPicker* s = make("fill", true, true, c.swatch - QPoint(0, 200));
    // Replaces the placement that make() chose, and has to come before the tap that opens the
    // pop-up.
    s->align = c.align;
    s->rectBound = c.bound;
    wclick(s);
    ASSERT_NE(s->popup(), nullptr) << c.align;
    EXPECT_EQ(s->popup()->geometry(), QRect(c.popup, QSize(207, 423))) << c.align << (c.bound ? " bounded" : "");
    // Clear of the placements above, which reach at most x 647 and y 615, so the press counts as
    // outside.
    wclick(QPoint(1020, 730));
    ASSERT_EQ(s->popup(), nullptr);
  }
}

TEST_F(ColorPickerTest, CellsKeepThePopUpOpenAndTheCurrentColourSendsNothing) {
  properties::DiagramsColorPicker* s = make("fill", true, true);
  s->setSelectedColor(0xC7C7C7);
  wclick(s);
  tapCell(s, 3);  // "0xC7C7C7", the colour it has
  EXPECT_TRUE(taken.empty());
  tapCell(s, 10);
  tapCell(s, 15);
  tapCell(s, 24);
  // Three taps send three colours in order, and the earlier tap on the current colour left no
  // entry.
  EXPECT_EQ(taken, (std::vector<std::uint32_t>{0xD82B2B, 0x1C516C, 0xFFE1BD}));
  EXPECT_EQ(s->selectedColor(), 0xFFE1BDu);
  EXPECT_NE(s->popup(), nullptr);
}

TEST_F(ColorPickerTest, WhatClosesThePopUpAndWhatKeepsItOpen) {
  struct Case {
    const char* what;
    // The fixture is passed in, so the lambdas in the table need no capture.
    std::function<void(ColorPickerTest&, properties::DiagramsColorPicker*)> act;
    bool open;
  };
  const Case cases[] = {
      {"a cell", [](ColorPickerTest& t, properties::DiagramsColorPicker* s) { t.tapCell(s, 7); }, true},
      {"the check box",
       [](ColorPickerTest& t, properties::DiagramsColorPicker* s) { t.wclick(s->popup()->standardPicker()->gradientCheckBox()); },
       true},
      {"the slider",
       [](ColorPickerTest& t, properties::DiagramsColorPicker* s) { t.wclick(s->popup()->standardPicker()->slider()); }, true},
      {"Close", [](ColorPickerTest& t, properties::DiagramsColorPicker* s) { t.wclick(s->popup()->standardPicker()->closeButton()); },
       false},
      {"a press outside", [](ColorPickerTest& t, properties::DiagramsColorPicker*) { t.wclick(QPoint(900, 650)); }, false},
      {"Escape", [](ColorPickerTest&, properties::DiagramsColorPicker* s) {
         // The key is sent to the swatch itself, not to the pop-up.
         QTest::keyClick(s, Qt::Key_Escape);
       }, false},
  };
  for (const Case& c : cases) {
    properties::DiagramsColorPicker* s = make("fill", true, true);
    wclick(s);
    ASSERT_NE(s->popup(), nullptr);
    c.act(*this, s);
    // keyClick does not move the frame pump as wclick does, so a close that waits for a frame
    // needs this.
    settle();
    EXPECT_EQ(s->popup() != nullptr, c.open) << c.what;
    // The swatch stays pressed exactly as long as its pop-up is open.
    EXPECT_EQ(s->isPressed(), c.open) << c.what;
    // Closes what the case left open, so that the next one starts without a pop-up.
    if (s->popup()) wclick(QPoint(900, 650));
  }
}

// The first pop-up's check box is ticked; the new one opens with the swatch's state, and only
// the new one is shown.
TEST_F(ColorPickerTest, TapOnTheSwatchOfAnOpenPopUpOpensANewOne) {
  properties::DiagramsColorPicker* s = make("fill", true, true);
  wclick(s);
  ASSERT_NE(s->popup(), nullptr);
  QPointer<properties::DiagramsColorPickerBox> first = s->popup();
  // Ticks the box in the first pop-up without changing the swatch's own state; an unticked box
  // after the second tap then proves that a new pop-up was built.
  wclick(s->popup()->standardPicker()->gradientCheckBox());
  ASSERT_TRUE(s->popup()->standardPicker()->gradientCheckBox()->selected());
  wclick(s);
  ASSERT_NE(s->popup(), nullptr);
  EXPECT_FALSE(s->popup()->standardPicker()->gradientCheckBox()->selected());
  EXPECT_TRUE(s->popup()->isVisible());
  EXPECT_TRUE(!first || !first->isVisible());
  int shown = 0;
  for (QWidget* p : platform::ui::PopUpManager::popUps())
    if (qobject_cast<properties::DiagramsColorPickerBox*>(p)) ++shown;
  EXPECT_EQ(shown, 1);
}

TEST_F(ColorPickerTest, SliderShowsTransparencyAndSendsOnlyOnRelease) {
  properties::DiagramsColorPicker* s = make("fill", true, true);
  std::vector<double> alphas;
  s->addEventListener(model::KVEventConstants::EVENT_ALPHA_CHANGED, [&](platform::Event& e) { alphas.push_back(e.data().toNumber()); });
  s->setSelectedAlpha(0.4);
  wclick(s);
  components::HSlider* slider = s->popup()->standardPicker()->slider();
  // The slider holds transparency, which is 1 - alpha: 0.4 shows as 0.6.
  EXPECT_NEAR(slider->value(), 0.6, 1e-9);
  // Drag the thumb to 0.2 of the way (value 0.2 of 0.9 range end), then release.
  const int tw = slider->thumb ? slider->thumb->width() : 0;
  const double travel = slider->width() - tw;
  // The thumb's centre travels the slider's width less one thumb width. Value 0.2 on a range
  // ending at 0.9 lies 0.2 / 0.9, about 22 %, along that travel, and half a thumb is added to get
  // from its left edge to its centre.
  QPoint p = at(slider, QPoint(static_cast<int>(tw / 2.0 + travel * 0.2 / 0.9), slider->height() / 2));
  // Starts near the right end, so that the value has to change during the drag and a send before
  // the release would show.
  wpress(at(slider, QPoint(slider->width() - 2, slider->height() / 2)));
  wmove(p);
  EXPECT_TRUE(alphas.empty());
  wrelease(p);
  ASSERT_EQ(alphas.size(), 1u);
  // The pointer position was cut to a whole pixel, yet the result is held to 1e-9, so the slider
  // has to settle on 0.2 itself. The event carries alpha, 1 - 0.2 = 0.8.
  EXPECT_NEAR(alphas[0], 0.8, 1e-9);
  EXPECT_NEAR(s->selectedAlpha(), 0.8, 1e-9);
  wclick(QPoint(900, 650));
  wclick(s);
  // The reopened pop-up takes its value from the swatch's stored alpha: 1 - 0.8 = 0.2.
  EXPECT_NEAR(s->popup()->standardPicker()->slider()->value(), 0.2, 1e-9);
}

TEST_F(ColorPickerTest, EyedropperPicksUnderThePressAndThePopUpStaysOpen) {
  // A patch of known colour on the stage, away from the pop-up.
  QWidget* patch = colourPatch(QRect(700, 500, 60, 60), QColor(0x12, 0x34, 0x56));
  properties::DiagramsColorPicker* s = make("fill", true, true);
  wclick(s);
  properties::DiagramsColorPickerBox* box = s->popup();
  ASSERT_NE(box, nullptr);
  wclick(box->eyedropperToggle());
  ASSERT_TRUE(box->pickerEnabled());
  // Switching the eyedropper on must leave the box holding a picture of the stage.
  EXPECT_FALSE(box->stageSnapshot().isNull());
  // "Close" is refused while the eyedropper is on.
  wclick(box->standardPicker()->closeButton());
  EXPECT_EQ(s->popup(), box);
  const auto undoBefore = undoSize();
  // The centre of the patch, outside the pop-up. With the eyedropper on, this press picks a colour
  // instead of closing.
  wclick(QPoint(730, 530));
  EXPECT_EQ(taken, std::vector<std::uint32_t>{0x123456});
  EXPECT_EQ(s->selectedColor(), 0x123456u);
  // One pick switches the eyedropper off again, which is why the later press at (900, 650) closes
  // the pop-up as usual.
  EXPECT_FALSE(box->pickerEnabled());
  EXPECT_EQ(s->popup(), box);  // still open after the pick
  EXPECT_EQ(undoSize(), undoBefore);
  wclick(QPoint(900, 650));
  EXPECT_EQ(s->popup(), nullptr);
  delete patch;
}

TEST_F(ColorPickerTest, RemoveEventsClosesOneFrameLaterEvenWithTheEyedropperOn) {
  properties::DiagramsColorPicker* s = make("fill", true, true);
  wclick(s);
  wclick(s->popup()->eyedropperToggle());
  ASSERT_TRUE(s->popup()->pickerEnabled());
  s->removeEvents();
  // The close is put off, so the pop-up is still there right after the call and goes once the
  // clock has moved.
  EXPECT_NE(s->popup(), nullptr);
  settle(100);
  EXPECT_EQ(s->popup(), nullptr);
  wclick(s);
  EXPECT_EQ(s->popup(), nullptr);  // no longer listening for taps
}

TEST_F(ColorPickerTest, DisabledSwatchTakesNoTapAndDrawsItsGlyphAtHalfOpacity) {
  properties::DiagramsColorPicker* s = make("text", false, false);
  s->setSelectedColor(0xFF0000);
  s->setControlEnabled(false);
  wclick(at(s));
  EXPECT_EQ(s->popup(), nullptr);
  // Grabs the host over the swatch's rectangle, so the pixel includes what lies behind the swatch,
  // while its coordinates count from the swatch's corner.
  QImage img = host()->grab(s->geometry()).toImage();
  QColor glyph = img.pixelColor(18, 10);  // inside the T's bar
  EXPECT_GT(glyph.red(), glyph.green() + 40);
  // Pure red at full opacity would read 255; a lower value shows the background mixed in.
  EXPECT_LT(glyph.red(), 230);  // blended at half opacity
}

}  // namespace paneltest
