// The align pop-up: the box rules of its six options and the one undo step.
#include "PanelFixture.h"

#include "components/framework/Lists.h"
#include "properties/AlignProperties.h"

#include <QPointer>

namespace paneltest {

namespace {
// Puts the same numbers in the object's own position and size and in its drawn box, so a negative
// width or height stays signed in both. A case built this way says nothing about which of the two
// wins; DrawnBoxWinsOverTheStartToEndBox covers that.
properties::AlignObject box(double x, double y, double w, double h) { return {x, y, w, h, x, y, w, h}; }
}  // namespace

TEST(AlignRules, ValuesOfTheExamples) {
  struct Case {
    const char* what;
    const char* option;
    std::vector<properties::AlignObject> objects;
    std::vector<double> values;
  };
  // Together these span x 10 to 130. Right gives 130 - 50 = 80 and 130 - 30 = 100; the centre, 70,
  // gives 70 - 25 = 45 and 70 - 15 = 55.
  const std::vector<properties::AlignObject> two = {box(10, 0, 50, 20), box(100, 0, 30, 20)};
  // A free connector from (200, 50) to (150, 80) with a 40 x 40 shape at (10, 10).
  const std::vector<properties::AlignObject> leftward = {box(200, 50, -50, 30), box(10, 10, 40, 40)};
  // A value is the new x or y of the object, which for a connector is its start and not its left
  // or top edge. Aligned left at 10, the 50-wide leftward connector must start at 60 so that its
  // far end lands on 10. The upward one is 30 high and starts at 50 to reach up to 20.
  const Case cases[] = {
      {"left", "Align Left", two, {10, 10}},
      {"right", "Align Right", two, {80, 100}},
      {"center", "Align Center", two, {45, 55}},
      {"connector left", "Align Left", leftward, {60, 10}},
      {"connector right", "Align Right", leftward, {200, 160}},
      {"connector top", "Align Top", leftward, {10, 10}},
      {"connector bottom", "Align Bottom", leftward, {50, 40}},
      {"middle", "Align Middle", {box(0, 0, 10, 10), box(0, 40, 10, 20)}, {25, 20}},
      // Bounds 45 wide, an object 20 wide: the left edge plus 12.5, not yet rounded.
      {"half unit", "Align Center", {box(100, 0, 45, 10), box(110, 0, 20, 10)}, {100, 112.5}},
      {"upward connector top", "Align Top", {box(0, 100, 10, -30), box(0, 20, 10, 10)}, {50, 20}},
  };
  for (const Case& c : cases) {
    auto changes = properties::alignChanges(c.option, c.objects);
    // Has to stop the test on a mismatch, since the loop below indexes the expected values by the
    // number of changes.
    ASSERT_EQ(changes.size(), c.values.size()) << c.what;
    // Left, Center and Right move x; the remaining names, Top, Middle and Bottom, move y.
    const std::string axis = std::string(c.option).find("Left") != std::string::npos ||
                                     std::string(c.option).find("Center") != std::string::npos ||
                                     std::string(c.option).find("Right") != std::string::npos
                                 ? "x"
                                 : "y";
    for (size_t i = 0; i < changes.size(); ++i) {
      EXPECT_EQ(changes[i].property, axis) << c.what;
      EXPECT_DOUBLE_EQ(changes[i].value, c.values[i]) << c.what << " #" << i;
    }
  }
  // An unknown option yields an empty list of changes, not a fallback to another option.
  EXPECT_TRUE(properties::alignChanges("Align Diagonal", two).empty());
}

TEST(AlignRules, DrawnBoxWinsOverTheStartToEndBox) {
  pugi::xml_document d;
  // Start to end the connector covers x 150 to 200 and y 50 to 80, while the drawn box reaches 10
  // further on each side, 140 to 210 and 40 to 90. The signed width must survive next to the drawn
  // box, because it tells the direction.
  d.load_string("<svg x=\"200\" y=\"50\" width=\"-50\" height=\"30\" actualX=\"140\" actualY=\"40\" actualW=\"70\" "
                "actualH=\"50\"/>");
  properties::AlignObject o = properties::AlignObject::fromElement(d.first_child());
  EXPECT_EQ(o.width, -50);
  EXPECT_EQ(o.boxX, 140);
  EXPECT_EQ(o.boxW, 70);
}

using AlignTest = PanelTest;

TEST_F(AlignTest, ThreeShapesAlignLeftThroughThePopUpInOneUndoStep) {
  open(shape("a", 50, 100) + shape("b", 200, 200) + shape("c", 333, 300, 61, 40));
  select({"a", "b", "c"});
  ASSERT_TRUE(tools().alignButton()->isEnabled());
  wclick(tools().alignButton());
  properties::AlignProperties* popup = tools().alignPopup();
  ASSERT_NE(popup, nullptr);
  // The list's 85 x 264 plus 5 px on each side; 264 is six rows of 44.
  EXPECT_EQ(popup->geometry(), QRect(45, 255, 95, 274));
  EXPECT_TRUE(tools().alignButton()->selected());
  EXPECT_FALSE(tools().libraryButton()->selected());
  // A borderless, transparent list 5 px inside the panel, its six 44-px rows all shown whole.
  components::List* list = popup->list();
  EXPECT_EQ(list->geometry(), QRect(5, 5, 85, 264));
  EXPECT_EQ(list->scroller()->geometry(), QRect(0, 0, 85, 264));
  ASSERT_EQ(list->rows().size(), 6u);
  // Mapped into the list because a row's own position is relative to its parent. The sixth row
  // starts at 5 x 44 = 220 and ends at 264, flush with the list.
  const QRect lastRow(list->rows()[5]->mapTo(list, QPoint(0, 0)), list->rows()[5]->size());
  EXPECT_EQ(lastRow, QRect(0, 220, 85, 44));
  EXPECT_TRUE(list->graphics().empty()) << "the list paints a panel of its own";
  QImage img = shot("align_popup");
  // Along the list's edges nothing is white: the list draws no outline of its own.
  const QRect inner(list->mapTo(host(), QPoint(0, 0)), list->size());
  int white = 0;
  // Scans the two outermost pixel columns on each side, then the two outermost rows at top and
  // bottom. Lightness runs to 255, and above 200 counts as white.
  for (int y = inner.top(); y <= inner.bottom(); ++y)
    for (int x : {inner.left(), inner.left() + 1, inner.right() - 1, inner.right()})
      if (img.pixelColor(x, y).lightness() > 200) ++white;
  for (int x = inner.left(); x <= inner.right(); ++x)
    for (int y : {inner.top(), inner.top() + 1, inner.bottom() - 1, inner.bottom()})
      if (img.pixelColor(x, y).lightness() > 200) ++white;
  EXPECT_EQ(white, 0);
  // Row 0 is Align Left: b and c move to 50, the left edge of a.
  wclick(popup->list()->rows()[0]);
  EXPECT_EQ(tools().alignPopup(), nullptr);
  EXPECT_FALSE(tools().alignButton()->selected());
  for (const char* id : {"a", "b", "c"}) EXPECT_EQ(num(id, "x"), 50) << id;
  EXPECT_EQ(num("b", "y"), 200);
  EXPECT_EQ(undoSize(), 1u);
  // A single undo must bring back both moved shapes, which shows that the one entry holds the
  // whole alignment.
  wclick(tools().undoButton());
  EXPECT_EQ(num("b", "x"), 200);
  EXPECT_EQ(num("c", "x"), 333);
  // Opening the pop-up took the selection off the library button. The toolbar is one instance
  // shared by the tests, so the button is set back for the next one.
  tools().libraryButton()->setSelected(true);
}

TEST_F(AlignTest, CenterRoundsHalvesUpAndGluedConnectorsTakeNoPart) {
  // The connector runs from x 145 to 445. If it counted, the bounds would be 100 to 445 and the
  // centre 272.5 instead of 210.
  open(shape("a", 100, 100, 45, 40) + shape("b", 300, 200, 20, 40) +
       connector("g", 145, 120, 300, 0, "startShapeID=\"a\" endShapeID=\"\""));
  select({"a", "b", "g"});
  wclick(tools().alignButton());
  ASSERT_NE(tools().alignPopup(), nullptr);
  wclick(tools().alignPopup()->list()->rows()[1]);
  // Bounds from a and b only: 100 .. 320, centre 210.
  EXPECT_EQ(num("a", "x"), 188);  // 187.5 rounds up
  EXPECT_EQ(num("b", "x"), 200);
  tools().libraryButton()->setSelected(true);
}

TEST_F(AlignTest, PressOutsideClosesAndAPressOnAlignOpensANewOne) {
  open(shape("a", 50, 100) + shape("b", 200, 200));
  select({"a", "b"});
  wclick(tools().alignButton());
  // A QPointer turns null when its object is destroyed, so the old pop-up can be checked later
  // without touching freed memory.
  QPointer<properties::AlignProperties> first = tools().alignPopup();
  ASSERT_NE(first, nullptr);
  wclick(tools().alignButton());
  // The first one is gone (its address may be handed out again); a whole new one is shown.
  properties::AlignProperties* second = tools().alignPopup();
  ASSERT_NE(second, nullptr);
  // Passes whether the old pop-up has been deleted already or is merely hidden and waiting for
  // deletion.
  EXPECT_TRUE(!first || !first->isVisible());
  EXPECT_TRUE(second->isVisible());
  ASSERT_NE(second->list(), nullptr);
  EXPECT_EQ(second->list()->rows().size(), 6u);
  int shown = 0;
  // Counts by type over the manager's whole list, so an old pop-up still registered there would
  // make it two.
  for (QWidget* p : platform::ui::PopUpManager::popUps())
    if (qobject_cast<properties::AlignProperties*>(p)) ++shown;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(tools().alignButton()->selected());
  wclick(QPoint(800, 650));
  EXPECT_EQ(tools().alignPopup(), nullptr);
  EXPECT_FALSE(tools().alignButton()->selected());
  EXPECT_EQ(num("a", "x"), 50);
  tools().libraryButton()->setSelected(true);
}

}  // namespace paneltest
