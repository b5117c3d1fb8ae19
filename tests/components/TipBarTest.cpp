/*
 * Follows tips from addNewTip through the text lookup to a bar that slides in at the bottom of the
 * stage, stays and slides out again. The controller is a singleton, so what one test leaves in it
 * would reach the next without the reset in TearDown. The timing tests step the manual clock until
 * the bar gets to a given state and measure from there, which keeps them independent of how long
 * the first layout takes.
 */
#include "KitFixture.h"

#include "components/UserAlerts.h"
#include "platform/ui/Tween.h"

using namespace components;

namespace {
class TipBarTest : public KitTest {
 protected:
  void TearDown() override {
    // Comes before the base TearDown, while the stage that holds the bar and the registered
    // services still exist.
    UserAlertsController::instance().reset();
    KitTest::TearDown();
  }
  UserAlertsController& tips() { return UserAlertsController::instance(); }
  double now() { return platform::Clock::instance().now(); }
  // Advances in 1 ms steps until the condition holds (at most `limit` ms); the time it took.
  template <typename F>
  double until(F cond, double limit = 5000) {
    // When the condition never comes true this does not fail; it just returns about the limit, so
    // the checks after the call have to notice.
    const double start = now();
    while (!cond() && now() - start < limit) advance(1);
    return now() - start;
  }
};
}  // namespace

TEST_F(TipBarTest, TipsTakeTheirTextsFromTheTableOrTheKeyItself) {
  struct Case {
    std::string key, message, title, shown;
  };
  // A key found in the table needs no message. "Permission" has no entry and serves as both title
  // and text, while "Save" supplies only the title beside the message passed in.
  const std::vector<Case> cases = {
      {"selectdoc", "", "Select a document", "Please select a document to perform this action"},
      {"Permission", "", "Permission", "Permission"},
      {"Save", "Document saved successfully", "Save", "Document saved successfully"},
      {"exportfailure", "", "Export failure", "File export failed. Please try again."},
  };
  for (const Case& c : cases) {
    tips().addNewTip(c.key, c.message);
    settle();
    ASSERT_NE(tips().uiTip(), nullptr);
    EXPECT_TRUE(tips().uiTip()->isVisible());
    EXPECT_EQ(tips().uiTip()->title(), c.title);
    EXPECT_EQ(tips().uiTip()->message(), c.shown);
  }
  // This key has a message in the table but no title, so the title alone falls back to the key.
  EXPECT_EQ(tips().getAlertTitle("tapeditoradd"), "tapeditoradd");
  EXPECT_EQ(tips().getAlertMessage("tapeditoradd"),
            "Tap on editor and lift finger to insert component. Tap and drag to draw component in preferred size");
  EXPECT_EQ(tips().getAlertTitle(""), "");
  // One call for each of the four tips; plain text lookups do not touch the progress bar.
  EXPECT_EQ(shell.progressHidden, 4);
}

TEST_F(TipBarTest, BarSlidesUpStaysTwoSecondsFromTheEndOfItsSlideAndSlidesDown) {
  tips().addNewTip("selectdoc");
  UserAlerts* bar = tips().uiTip();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->parentWidget(), stage.get());
  EXPECT_EQ(bar->geometry().size(), QSize(800, 45));
  until([&] { return bar->isVisible(); });
  // The bar starts just below the visible area of the 600 high stage and comes to rest at 600 - 45
  // = 555.
  EXPECT_EQ(bar->y(), 600);
  const double slide = until([&] { return bar->y() == 555; });
  // The clock is stepped by 1 ms, so the measured time can be off by one step.
  EXPECT_NEAR(slide, platform::ui::Tween::DEFAULT_DURATION, 1);
  advance(1999);
  EXPECT_EQ(bar->y(), 555);
  EXPECT_FALSE(tips().isHideStarted());
  advance(1);
  EXPECT_TRUE(tips().isHideStarted());
  until([&] { return !bar->isVisible(); });
  EXPECT_TRUE(tips().isShowComplete());
  EXPECT_FALSE(tips().isHideStarted());
  EXPECT_EQ(bar->y(), 600);
}

TEST_F(TipBarTest, ANewTipCutsTheTipOnShowInsteadOfQueuingIt) {
  tips().addNewTip("selectdoc");
  UserAlerts* bar = tips().uiTip();
  until([&] { return bar->isVisible(); });
  // Long enough for the slide to finish, but within the two seconds of rest, so the second tip
  // arrives while the first stands still.
  advance(1000);
  ASSERT_EQ(bar->y(), 555);
  tips().addNewTip("deletesuccess");
  // The first vanishes at once, without sliding.
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(tips().queueLength(), 0u);
  until([&] { return bar->isVisible(); });
  EXPECT_EQ(bar->title(), "Delete confirmation");
  EXPECT_EQ(bar->y(), 600);
  until([&] { return bar->y() == 555; });
  // The first tip's rest would have run out during this stretch. A hide starting here would mean
  // that its timer had outlived it.
  advance(1999);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_FALSE(tips().isHideStarted());
  advance(1);
  EXPECT_TRUE(tips().isHideStarted());
}

TEST_F(TipBarTest, OfTwoTipsInTheSameMomentOnlyTheSecondIsSeen) {
  std::vector<std::string> seen;
  tips().addNewTip("selectdoc");
  // Notes the title at each completed layout while the bar is visible, so even a brief appearance
  // of the first tip would be recorded.
  tips().uiTip()->addEventListener(platform::ui::UIComponent::EVENT_UPDATE_COMPLETE, [&](platform::Event&) {
    if (tips().uiTip()->isVisible()) seen.push_back(tips().uiTip()->title());
  });
  tips().addNewTip("renamesuccess");
  until([&] { return tips().uiTip()->isVisible(); });
  EXPECT_EQ(tips().uiTip()->title(), "File rename");
  advance(3000);
  for (const std::string& t : seen) EXPECT_EQ(t, "File rename");
}

TEST_F(TipBarTest, BarKeepsItsWidthAndDoesNotWrapALongMessage) {
  const std::string longText(300, 'w');
  tips().addNewTip("Long", longText);
  UserAlerts* bar = tips().uiTip();
  until([&] { return bar->isVisible(); });
  // The bar took its width from the stage when the tip was shown; a later resize of the stage does
  // not alter it.
  stage->resize(500, 600);
  settle();
  EXPECT_EQ(bar->width(), 800);
  EXPECT_EQ(bar->height(), 45);
  EXPECT_GT(bar->lblMessage()->width(), 800);
  EXPECT_FALSE(bar->lblMessage()->wordWrap());
  EXPECT_EQ(bar->lblMessage()->x(), bar->lblTitle()->x() + bar->lblTitle()->width() + 10);
  EXPECT_EQ(bar->lblTitle()->x(), 10);
  EXPECT_EQ(bar->lblTitle()->textColor(), 0x5EBC3Au);
  EXPECT_EQ(bar->lblMessage()->textColor(), 0xDFDFDFu);
  EXPECT_TRUE(bar->lblTitle()->font().bold());
  EXPECT_EQ(bar->graphics().describe(), (std::vector<std::string>{"F #383838 1", "R 0 0 800 45", "E"}));
  // The bar stands above every other view of the root.
  auto* late = new QWidget(stage.get());
  late->show();
  tips().addNewTip("selectdoc");
  // Qt keeps sibling widgets in stacking order, so the last child is the topmost one. The new tip
  // has lifted the bar over the widget added after it.
  EXPECT_EQ(stage->children().last(), bar);
}

TEST_F(TipBarTest, OptionButtonsCallTheirFunctionAndReleaseTheBar) {
  tips().addNewTip("selectdoc");
  UserAlerts* bar = tips().uiTip();
  until([&] { return bar->isVisible(); });
  std::vector<std::string> called;
  // The array stored with an option is handed to its function on a tap, here "x" for Undo and an
  // empty array for Keep.
  bar->setOptions({{"Undo", [&](const platform::Array& a) { called.push_back("undo:" + a.at(0).toText()); },
                    platform::Array{platform::Value("x")}},
                   {"Keep", [&](const platform::Array&) { called.push_back("keep"); }, {}}});
  settle();
  ASSERT_EQ(bar->optionButtons().size(), 2u);
  AutosizeButton* undo = bar->optionButtons()[0];
  EXPECT_EQ(undo->styleName(), "LinkButton");
  EXPECT_EQ(undo->height(), 40);
  EXPECT_EQ(undo->width(), static_cast<int>(std::ceil(undo->measuredWidth())) + 14);
  QTest::mouseClick(undo, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(called, (std::vector<std::string>{"undo:x"}));
  EXPECT_EQ(canvas.focusCalls, 1);
  // Only about 100 ms have passed since the bar became visible, so it is the tap that starts the
  // hide, not the end of the two seconds.
  EXPECT_TRUE(tips().isHideStarted());
}

TEST_F(TipBarTest, TwoBarsUnderOneParentDoNotRaiseEachOtherForEver) {
  // While one bar is on its way out a second one can already stand beside it; a sibling
  // raised over both must leave each of them above it once, not start an endless exchange.
  QWidget parent;
  parent.resize(400, 300);
  auto* first = new UserAlerts(&parent);
  auto* second = new UserAlerts(&parent);
  auto* other = new QWidget(&parent);
  other->raise();
  settle();
  const QObjectList order = parent.children();
  // A higher index means further up in the stack. Both bars have to stand above the sibling, while
  // their order between themselves is left open.
  EXPECT_LT(order.indexOf(other), order.indexOf(first));
  EXPECT_LT(order.indexOf(other), order.indexOf(second));
}

TEST(TipBarSingleton, AnyOtherConstructionFails) {
  // Deriving from the key type is enough to make the constructor call compile, so the refusal has
  // to come at run time, as an exception from the constructor.
  struct Fake : model::SingletonKey {};
  try {
    Fake k;
    UserAlertsController c(k);
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Invalid Singleton access.  Use UserAlertsController.instance");
  }
}
