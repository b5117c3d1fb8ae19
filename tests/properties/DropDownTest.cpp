// The drop-down: list height and place, closing rules, no-selection display.
#include "PanelFixture.h"

#include "properties/DropDownItems.h"

namespace paneltest {

class DropDownTest : public PanelTest {
 protected:
  // Labels count from 1 and data from 0, so row 2 reads "3" and carries "2". The control is 50 x
  // 30, and the fixture keeps ownership of it.
  properties::CustomDropDown* make(int items, QPoint at) {
    auto* d = new properties::CustomDropDown(host());
    d->setItemRenderer([] { return new skins::MenuDropDownItemRenderer; });
    platform::Array list;
    for (int i = 0; i < items; ++i) list.push_back(properties::dropDownItem(std::to_string(i + 1), "", std::to_string(i)));
    d->setDataProvider(list);
    d->setGeometry(at.x(), at.y(), 50, 30);
    d->show();
    d->initialize();
    owned_.emplace_back(d);
    settle();
    return d;
  }
  void TearDown() override {
    // The controls are children of the host, and a Qt parent deletes its children. Releasing them
    // before the base tear-down rules out a second deletion through these pointers.
    owned_.clear();
    PanelTest::TearDown();
  }
  std::vector<std::unique_ptr<properties::CustomDropDown>> owned_;
};

TEST_F(DropDownTest, ListHeightIsRowsUpToFiveAndPlaceIsBelowOrAbove) {
  struct Case {
    int items;
    QPoint at;
    QRect list;
  };
  const int H = host()->height();
  // Rows are 35 high, so three take 105 and the cap of five takes 175. Below, the list starts at
  // 100 + 30 + 5 = 135. In the last case it would end at H - 60 + 30 + 5 + 105 = H + 80, past the
  // host, so it goes above and ends at the control's top.
  const Case cases[] = {
      {3, {300, 100}, {300, 135, 50, 105}},           // 5 below
      {8, {400, 100}, {400, 135, 50, 175}},           // five rows, the rest scroll
      {3, {500, H - 60}, {500, H - 60 - 105, 50, 105}}  // near the bottom: above, touching
  };
  for (const Case& c : cases) {
    properties::CustomDropDown* d = make(c.items, c.at);
    wclick(d);
    ASSERT_NE(d->list(), nullptr);
    EXPECT_EQ(d->list()->geometry(), c.list) << c.items << " items at " << c.at.y();
    EXPECT_TRUE(d->button()->selected());
    if (c.items == 3 && c.at.y() == 100) shot("dropdown_open_below");
    if (c.at.y() > 100) shot("dropdown_open_above");
    wclick(QPoint(700, 300));  // a press outside closes
    EXPECT_EQ(d->list(), nullptr);
    EXPECT_FALSE(d->button()->selected());
  }
}

TEST_F(DropDownTest, OwnButtonClosesOnceAndAnotherButtonMovesTheList) {
  properties::CustomDropDown* a = make(3, {300, 100});
  properties::CustomDropDown* b = make(3, {400, 100});
  wclick(a);
  ASSERT_NE(a->list(), nullptr);
  // The press that closes the list lands on the button that opens it, so the same click must not
  // open it again.
  wclick(a);
  EXPECT_EQ(a->list(), nullptr);
  EXPECT_FALSE(a->open());
  wclick(a);
  // One click does both: it closes the list of a and opens that of b.
  wclick(b);
  EXPECT_EQ(a->list(), nullptr);
  EXPECT_NE(b->list(), nullptr);
}

TEST_F(DropDownTest, ChoosingSendsOnceAfterTakingTheIndexAndTheSelectedRowSendsNothing) {
  properties::CustomDropDown* d = make(3, {300, 100});
  std::vector<std::pair<std::string, int>> seen;
  d->addEventListener(properties::CustomDropDown::EVENT_DROPDOWN_SELECTED, [&](platform::Event& e) {
    // Reads the index inside the handler, so the pair checked below shows that the control had
    // taken the new index, and closed, before it sent the event.
    seen.emplace_back(e.data().get("data").toText(), d->selectedIndex());
    EXPECT_FALSE(d->open());
  });
  wclick(d);
  // Tapping the selected row sends nothing and also leaves the list open, which the next tap
  // relies on.
  wclick(d->list()->rows()[0]);  // already selected
  EXPECT_TRUE(seen.empty());
  ASSERT_NE(d->list(), nullptr);
  wclick(d->list()->rows()[2]);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(std::string("2"), 2));
  EXPECT_EQ(d->list(), nullptr);
  EXPECT_EQ(d->buttonLabel(), "3");
}

TEST_F(DropDownTest, FirstItemUntilAnIndexOutsideTheRowsShowsThePromptOrNothing) {
  // Given items and no index, the control starts on the first one.
  properties::CustomDropDown* d = make(3, {300, 100});
  EXPECT_EQ(d->selectedIndex(), 0);
  EXPECT_EQ(d->selectedItem().get("data").toText(), "0");
  EXPECT_EQ(d->buttonLabel(), "1");
  // With three items the valid indexes are 0 to 2. One outside them is not clamped to a row: there
  // is no selected item and the label is empty.
  for (int index : {-1, 3, 99}) {
    d->setSelectedIndex(index);
    EXPECT_TRUE(d->selectedItem().isNone());
    EXPECT_EQ(d->buttonLabel(), "");
  }
  // The index is still 99 here, so the prompt shows at once, without a new selection; a valid
  // index then replaces it with the item's label.
  d->setPrompt("Pick");
  EXPECT_EQ(d->buttonLabel(), "Pick");
  d->setSelectedIndex(1);
  EXPECT_EQ(d->buttonLabel(), "2");
}

TEST_F(DropDownTest, DisabledControlIsHalfOpaqueAndTakesNoPress) {
  properties::CustomDropDown* d = make(3, {300, 100});
  d->setControlEnabled(false);
  EXPECT_DOUBLE_EQ(platform::ui::alpha(d), 0.5);
  wclick(at(d));
  EXPECT_EQ(d->list(), nullptr);
  d->setControlEnabled(true);
  wclick(d);
  EXPECT_NE(d->list(), nullptr);
}

TEST_F(DropDownTest, EmptyControlNeverOpens) {
  properties::CustomDropDown* d = make(0, {300, 100});
  // With no items the click must leave the button unselected too, not just skip the list.
  wclick(d);
  EXPECT_FALSE(d->open());
  EXPECT_FALSE(d->button()->selected());
}

}  // namespace paneltest
