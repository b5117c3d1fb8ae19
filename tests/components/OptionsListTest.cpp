/*
 * Drives OptionsList from outside: arrays go in as the data provider, pointer events go straight
 * to the rows, and the option events that bubble up to a parent component are collected as
 * "label@source" strings. Row geometry, the opening and closing of sub-menus and the dispatch
 * switch are checked this way. Rows are laid out in a deferred pass, so settle comes between
 * handing over the data and using the rows.
 */
#include "KitFixture.h"

#include "components/OptionsList.h"
#include "model/constants/KVDiagramEventConstants.h"

using namespace components;
using platform::Array;
using platform::Record;
using platform::Value;

namespace {
// The pointer moving onto and off a row.
void enter(QWidget* w) {
  // The event needs the same point in widget, window and screen coordinates. sendEvent is
  // synchronous, so the row has already reacted when this helper returns.
  QEnterEvent e(QPointF(2, 2), QPointF(w->mapTo(w->window(), QPoint(2, 2))), QPointF(w->mapToGlobal(QPoint(2, 2))));
  QApplication::sendEvent(w, &e);
}
void leave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(w, &e);
}

class OptionsListTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    holder = new platform::ui::UIComponent(stage.get());
    holder->resize(300, 300);
    holder->show();
    menu = new OptionsList;
    menu->resize(160, 10);
    menu->setSource(Value("doc-7"));
    holder->addChild(menu);
    holder->addEventListener(model::KVDiagramEventConstants::EVENT_EDIT_OPTIONS, [this](platform::Event& e) {
      heard.push_back(e.data()["label"].toText() + "@" + e.data()["source"].toText());
    });
  }
  // The index counts separators too: after Rename, Copy and a separator, Delete is 3. An entry
  // that is not an OptionsListItem gives null, and the index has to lie within arrOptions.
  OptionsListItem* row(int i) { return qobject_cast<OptionsListItem*>(menu->arrOptions()[static_cast<size_t>(i)]); }
  platform::ui::UIComponent* holder = nullptr;
  OptionsList* menu = nullptr;
  std::vector<std::string> heard;
};
}  // namespace

TEST_F(OptionsListTest, RowsAndSeparatorsStackFromTheTop) {
  menu->setDataProvider(Array{Value("Rename"), Value(Record{{"label", "Copy"}, {"shortcut", "Ctrl+C"}}),
                              Value("ListDelimiter"), Value("Delete")});
  settle();
  // One pixel above the rows, three rows of 30 and a separator of 8 make 99.
  EXPECT_EQ(menu->height(), 1 + 3 * 30 + 8);
  EXPECT_EQ(row(0)->label(), "Rename");
  EXPECT_EQ(row(0)->shortCut(), "");
  EXPECT_EQ(row(1)->lblShortCut()->text(), "Ctrl+C");
  QWidget* sep = menu->arrOptions()[2];
  EXPECT_EQ(sep->objectName(), "ListDelimiter");
  // The separator follows two rows: 1 + 2 * 30 = 61. It is inset by 5 on each side of the 160 wide
  // menu, which leaves 150; a row is inset by 1, which leaves 158.
  EXPECT_EQ(sep->geometry(), QRect(5, 61, 150, 8));
  EXPECT_EQ(row(0)->geometry(), QRect(1, 1, 158, 30));
  EXPECT_EQ(menu->graphics().describe()[0], "G linear #fdfdfd #d3d3d3");
  // A second array is added after the first.
  menu->setDataProvider(Array{Value("More")});
  settle();
  EXPECT_EQ(menu->arrOptions().size(), 5u);
  EXPECT_EQ(menu->height(), 99 + 30);
  // Passing no value empties the list instead of adding to it, and does so at once, without a
  // layout pass.
  menu->setDataProvider(std::nullopt);
  EXPECT_TRUE(menu->arrOptions().empty());
}

TEST_F(OptionsListTest, TapsSendOptionEditOnlyForRowsWithoutSubMenu) {
  menu->setDataProvider(Array{Value("Rename"),
                              Value(Record{{"label", "Align"}, {"subMenu", Array{Value("Left"), Value("Right")}}})});
  settle();
  QTest::mouseClick(row(0), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(heard, (std::vector<std::string>{"Rename@doc-7"}));
  QTest::mouseClick(row(1), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_NE(row(1)->subMenuIndicator(), nullptr);
  // A filled triangle 6 wide and 8 high with its tip at (6, 4), so it points right, to where the
  // sub-menu opens.
  EXPECT_EQ(row(1)->subMenuIndicator()->graphics().describe(),
            (std::vector<std::string>{"F #000000 1", "M 0 0", "L 0 8", "L 6 4", "L 0 0", "E"}));
}

TEST_F(OptionsListTest, RollingOverARowOpensItsSubMenuToTheRight) {
  menu->setDataProvider(Array{Value("Rename"),
                              Value(Record{{"label", "Align"}, {"subMenu", Array{Value("Left"), Value("Right")}}})});
  settle();
  enter(row(1));
  OptionsList* sub = row(1)->subMenu();
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(row(1)->highlighted());
  EXPECT_TRUE(platform::ui::PopUpManager::isPopUp(sub));
  EXPECT_FALSE(platform::ui::PopUpManager::isModal(sub));
  EXPECT_EQ(sub->width(), 110);
  // The sub-menu's top left corner meets the row's top right corner, measured in the stage because
  // that is the pop-up's parent space.
  EXPECT_EQ(sub->pos(), row(1)->mapTo(stage.get(), QPoint(row(1)->width(), 0)));
  settle();
  // A tap in the sub-menu reaches the menu's listeners with the menu's source.
  QTest::mouseClick(qobject_cast<OptionsListItem*>(sub->arrOptions()[0]), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(heard, (std::vector<std::string>{"Left@doc-7"}));
  // Rolling out of the row rolled over last keeps it; rolling over another row closes it.
  leave(row(1));
  EXPECT_NE(row(1)->subMenu(), nullptr);
  enter(row(0));
  EXPECT_EQ(row(1)->subMenu(), nullptr);
  EXPECT_FALSE(row(1)->highlighted());
  EXPECT_TRUE(row(0)->highlighted());
}

TEST_F(OptionsListTest, APressOutsideClosesTheSubMenu) {
  menu->setDataProvider(Array{Value(Record{{"label", "Align"}, {"subMenu", Array{Value("Left")}}})});
  settle();
  enter(row(0));
  ASSERT_NE(row(0)->subMenu(), nullptr);
  // The row ends at x = 159 and the 110 wide sub-menu at 269, so (290, 290) is inside the holder
  // but outside both lists.
  QTest::mouseClick(holder, Qt::LeftButton, {}, QPoint(290, 290));
  EXPECT_EQ(row(0)->subMenu(), nullptr);
}

TEST_F(OptionsListTest, RowsWithTheSameLabelCountAsOne) {
  menu->setDataProvider(Array{Value("Same"), Value("Same")});
  settle();
  enter(row(0));
  leave(row(0));
  enter(row(1));
  // Leaving the row rolled over last keeps its highlight, and a row with an equal label does not
  // count as a different one, so entering row 1 leaves row 0 lit.
  EXPECT_TRUE(row(0)->highlighted());
}

TEST_F(OptionsListTest, WithoutDispatchNoLevelSendsAnything) {
  // Set before any row exists. The sub-menu that opens later on rollover obeys it as well, so
  // neither tap below reaches the holder.
  menu->setBoolDispatchEvent(false);
  menu->setDataProvider(Array{Value("Rename"), Value(Record{{"label", "Align"}, {"subMenu", Array{Value("Left")}}})});
  settle();
  QTest::mouseClick(row(0), Qt::LeftButton, {}, QPoint(5, 5));
  enter(row(1));
  settle();
  QTest::mouseClick(qobject_cast<OptionsListItem*>(row(1)->subMenu()->arrOptions()[0]), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(heard.empty());
}
