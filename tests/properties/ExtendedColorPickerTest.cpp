// The extended colour picker: palette, hexadecimal entry, opacity stepper and the free colour
// field, through the window; and its colour conversions.
#include "SwatchFixture.h"

#include "model/constants/KVEventConstants.h"
#include "properties/colorpicker/CustomColorPicker.h"
#include "properties/colorpicker/MoreColorPicker.h"

#include <QDoubleSpinBox>
#include <QLineEdit>

namespace paneltest {

TEST(ColourConversions, HexconeRoundTrips) {
  struct Case {
    std::uint32_t rgb;
    double hue, saturation, value;
  };
  const Case cases[] = {{0xFF0000, 0, 1, 1},       {0x00FF00, 1.0 / 3, 1, 1}, {0x0000FF, 2.0 / 3, 1, 1},
                        {0x808080, 0, 0, 128 / 255.0}, {0x000000, 0, 0, 0},     {0xFFFFFF, 0, 0, 1}};
  properties::MoreColorPicker field;
  for (const Case& c : cases) {
    field.setColorRGB(c.rgb);
    EXPECT_NEAR(field.hue(), c.hue, 1e-9) << std::hex << c.rgb;
    EXPECT_NEAR(field.saturation(), c.saturation, 1e-9) << std::hex << c.rgb;
    EXPECT_NEAR(field.lightness(), c.value, 1e-9) << std::hex << c.rgb;
    EXPECT_EQ(field.getColorRGB(), c.rgb);
  }
  // A hue of 1 is red, like 0.
  properties::RGB red = properties::toRGB({1, 1, 1});
  EXPECT_DOUBLE_EQ(red.red, 1);
  EXPECT_DOUBLE_EQ(red.green, 0);
}

class ExtendedColorPickerTest : public SwatchTest<properties::CustomColorPicker> {
 public:
  properties::CustomColorPicker* make(bool showOpacity = true) {
    auto* s = new properties::CustomColorPicker(host());
    s->align = "rightBottom";
    s->setShowOpacity(showOpacity);
    return place(s, QRect(300, 120, 40, 32));
  }
};

TEST_F(ExtendedColorPickerTest, PaletteCellIsTakenOnceAndClosesThePopUp) {
  properties::CustomColorPicker* s = make();
  wclick(s);
  ASSERT_NE(s->popup(), nullptr);
  EXPECT_EQ(s->popup()->geometry(), QRect(342, 120, 260, 415));
  EXPECT_EQ(s->popup()->standardPicker()->items()[7]->geometry(), QRect(40, 40, 40, 40));
  shot("extended_color_popup_standard");
  wclick(s->popup()->standardPicker()->items()[6]);  // "0xcf2a27"
  EXPECT_EQ(taken, std::vector<std::uint32_t>{0xCF2A27});
  EXPECT_EQ(s->popup(), nullptr);
}

TEST_F(ExtendedColorPickerTest, HexEntryTakesTypedDigitsOnEnterOrFocusLoss) {
  struct Case {
    const char* typed;
    bool enter;
    std::uint32_t colour;
  };
  const Case cases[] = {{"F00", true, 0x000F00}, {"", false, 0x000000}, {"2B78E4", true, 0x2B78E4}};
  for (const Case& c : cases) {
    properties::CustomColorPicker* s = make();
    s->setSelectedColor(0x123456);
    wclick(s);
    ASSERT_NE(s->popup(), nullptr);
    QLineEdit* field = s->popup()->hexEntry()->textDisplay();
    EXPECT_EQ(field->text(), "123456");
    wclick(field);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, c.typed);
    settle();
    EXPECT_TRUE(taken.empty()) << "typing takes nothing yet";
    if (c.enter)
      QTest::keyClick(field, Qt::Key_Return);
    else
      field->clearFocus();
    settle();
    ASSERT_EQ(taken.size(), 1u) << c.typed;
    EXPECT_EQ(taken.back(), c.colour) << c.typed;
    taken.clear();
    EXPECT_EQ(s->popup(), nullptr);
  }
}

TEST_F(ExtendedColorPickerTest, EntryShowsTheColourWithoutLeadingZerosAndKeepsOnlyHexDigits) {
  properties::CustomColorPicker* s = make();
  s->setSelectedColor(0x00FF00);
  wclick(s);
  QLineEdit* field = s->popup()->hexEntry()->textDisplay();
  EXPECT_EQ(field->text(), "FF00");
  wclick(field);
  field->selectAll();
  QTest::keyClicks(field, "G1x2345678");
  EXPECT_EQ(field->text(), "123456");
}

TEST_F(ExtendedColorPickerTest, OpacityStepperKeepsThePopUpOpenAndTheFactorySwatchHasNone) {
  properties::CustomColorPicker* s = make();
  int alphaEvents = 0;
  s->addEventListener(model::KVEventConstants::EVENT_ALPHA_CHANGED, [&](platform::Event&) { ++alphaEvents; });
  wclick(s);
  QDoubleSpinBox* spin = s->popup()->alphaStepper()->spinBox();
  EXPECT_DOUBLE_EQ(spin->value(), 1);
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_Down);
  settle();
  EXPECT_EQ(alphaEvents, 1);
  EXPECT_NEAR(s->selectedAlpha(), 0.9, 1e-9);
  EXPECT_NE(s->popup(), nullptr);
  wclick(QPoint(900, 650));

  properties::CustomColorPicker* plain = make(false);
  wclick(plain);
  ASSERT_NE(plain->popup(), nullptr);
  EXPECT_FALSE(plain->popup()->alphaStepper()->isVisible());
  EXPECT_FALSE(plain->popup()->alphaLabel()->isVisible());
}

TEST_F(ExtendedColorPickerTest, FreeFieldCornersAndHueBar) {
  properties::CustomColorPicker* s = make();
  s->setSelectedColor(0xFF0000);
  wclick(s);
  wclick(s->popup()->tabButton("More Colors"));
  properties::MoreColorPicker* field = s->popup()->moreColorPicker();
  ASSERT_NE(field, nullptr);
  settle();
  EXPECT_EQ(field->geometry(), QRect(10, 50, 240, 305));
  EXPECT_EQ(field->fieldRect(), QRect(0, 0, 210, 295));
  EXPECT_EQ(field->barRect(), QRect(220, 0, 20, 295));
  shot("extended_color_popup_more");
  // The top-right corner at hue 0, then a double tap: red, committed, and the pop-up closes.
  const QRect f = field->fieldRect();
  wdrag(at(field, f.topRight()), at(field, f.topRight() + QPoint(5, -5)));
  EXPECT_EQ(field->getColorRGB(), 0xFF0000u);
  QTest::mouseDClick(window(), Qt::LeftButton, {}, at(field, f.topRight() - QPoint(0, -1)));
  settle();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(s->popup(), nullptr);
  // The bottom edge is black at any hue; the top of the left edge is white; the foot of the
  // bar is hue 1, shown as red.
  wclick(s);
  wclick(s->popup()->tabButton("More Colors"));
  field = s->popup()->moreColorPicker();
  settle();
  wdrag(at(field, QPoint(100, 100)), at(field, QPoint(100, 400)));
  EXPECT_EQ(field->getColorRGB(), 0x000000u);
  wdrag(at(field, QPoint(100, 100)), at(field, QPoint(-30, -30)));
  EXPECT_EQ(field->getColorRGB(), 0xFFFFFFu);
  const QRect b = field->barRect();
  wdrag(at(field, b.center()), at(field, QPoint(b.center().x(), b.bottom() + 40)));
  EXPECT_DOUBLE_EQ(field->hue(), 1);
  EXPECT_DOUBLE_EQ(field->leftMarker().y(), b.y() + b.height());
  EXPECT_DOUBLE_EQ(field->rightMarker().y(), b.y() + b.height());
}

// The markers stand at bar y + bar height x hue, not cut to whole pixels: two greens whose
// markers fall 98.3 and 98.9 px down the 295-px bar are drawn apart.
TEST_F(ExtendedColorPickerTest, HueMarkersStandAtTheUnroundedHue) {
  properties::CustomColorPicker* s = make();
  s->setSelectedColor(0x00FF00);
  wclick(s);
  wclick(s->popup()->tabButton("More Colors"));
  properties::MoreColorPicker* field = s->popup()->moreColorPicker();
  ASSERT_NE(field, nullptr);
  settle();
  const QRect b = field->barRect();
  ASSERT_EQ(b, QRect(220, 0, 20, 295));
  // The markers' area beside and over the bar, clear of the field.
  const QRect markers(b.x() - 2, 80, b.width() + 4, 40);
  QImage drawn[2];
  const std::uint32_t greens[2] = {0x00FF00, 0x00FF03};
  for (int i = 0; i < 2; ++i) {
    field->setColorRGB(greens[i]);
    field->invalidateDisplayList();
    settle();
    EXPECT_DOUBLE_EQ(field->leftMarker().y(), b.y() + b.height() * field->hue()) << std::hex << greens[i];
    EXPECT_DOUBLE_EQ(field->rightMarker().y(), b.y() + b.height() * field->hue()) << std::hex << greens[i];
    EXPECT_DOUBLE_EQ(field->leftMarker().x(), b.x() + 1);
    EXPECT_DOUBLE_EQ(field->rightMarker().x(), b.x() + b.width() - 4);
    drawn[i] = field->grab(markers).toImage();
  }
  EXPECT_NEAR(field->leftMarker().y(), 98.91, 0.01);
  EXPECT_TRUE(drawn[0] != drawn[1]) << "markers 0.6 px apart drawn alike";
}

// A pop-up opened and closed before the next frame leaves nothing behind that runs later.
// The two taps reach the window as the platform delivers them, with no event loop (and so no
// paint, frame or deferred deletion) between them or before the next frame.
TEST_F(ExtendedColorPickerTest, PopUpClosedInTheFrameItOpenedIn) {
  properties::CustomColorPicker* s = make();
  auto tap = [this](QPoint p) {
    const QPointF global = window()->mapToGlobal(QPointF(p));
    QTest::lastMouseTimestamp += 1000;
    qt_handleMouseEvent(window(), p, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                        QTest::lastMouseTimestamp);
    qt_handleMouseEvent(window(), p, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                        ++QTest::lastMouseTimestamp);
  };
  tap(at(s));
  ASSERT_NE(s->popup(), nullptr);
  tap(QPoint(900, 650));
  EXPECT_EQ(s->popup(), nullptr);
  // The next frame comes before the event loop has run again.
  platform::Clock::instance().advance(platform::Clock::instance().framePeriod() + 1);
  settle(100);
  wclick(s);
  ASSERT_NE(s->popup(), nullptr);
  EXPECT_EQ(s->popup()->geometry(), QRect(342, 120, 260, 415));
}

}  // namespace paneltest

namespace paneltest {

TEST_F(ExtendedColorPickerTest, EyedropperFollowsThePointerAndItsPickClosesThePopUp) {
  QWidget* patch = colourPatch(QRect(700, 500, 60, 60), QColor(0x65, 0x43, 0x21));
  properties::CustomColorPicker* s = make(false);  // no opacity field: room for the switch
  wclick(s);
  ASSERT_NE(s->popup(), nullptr);
  ASSERT_GT(s->popup()->eyedropperToggle()->width(), 0);
  wclick(s->popup()->eyedropperToggle());
  ASSERT_TRUE(s->popup()->pickerEnabled());
  wmove(QPoint(720, 520));
  EXPECT_EQ(s->popup()->hexEntry()->text(), "654321");  // the entry follows the pointer
  EXPECT_TRUE(taken.empty());
  wclick(QPoint(730, 530));
  EXPECT_EQ(taken, std::vector<std::uint32_t>{0x654321});
  EXPECT_EQ(s->popup(), nullptr);
  delete patch;
}

using ConnectorFactoryTest = PanelTest;

TEST_F(ConnectorFactoryTest, FactorySwatchIsFortyByThirtyTwoWithoutOpacityField) {
  std::unique_ptr<properties::CustomColorPicker> s(connectorPanel().createColorPicker("lineColour", "noSuchKey"));
  EXPECT_EQ(s->size(), QSize(40, 32));
  EXPECT_EQ(s->name(), "lineColour");
  EXPECT_EQ(s->parentWidget(), &connectorPanel());
  EXPECT_FALSE(s->showOpacity());
  EXPECT_EQ(s->align, "rightBottom");
}

}  // namespace paneltest
