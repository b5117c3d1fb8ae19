/*
 * Puts alert boxes and titled panels on the test stage and drives them with synthetic mouse and
 * key events. A test typically shows its widget, calls settle() so that children and layout exist,
 * and only then reads geometry or clicks. Alerts are created through CustomAlert::show and tracked
 * by PopUpManager, so a test can ask which ones are still up. The panel tests use small subclasses
 * that build their children in createChildren and decide there whether to call addEvents, which is
 * what connects the panel to its close icon and keys.
 */
#include "KitFixture.h"

#include "components/CustomAlert.h"
#include "components/CustomIcon.h"
#include "components/CustomPanel.h"

using namespace components;
using platform::ui::PopUpManager;

namespace {
// Keeps the order of buttons(), so comparing the result checks the sequence of the buttons as well
// as their presence.
std::vector<std::string> labels(const CustomAlert* a) {
  std::vector<std::string> r;
  for (Button* b : a->buttons()) r.push_back(b->label());
  return r;
}
}  // namespace

TEST_F(KitTest, AlertButtonsFollowTheFixedOrderAndStandCentredInOneRow) {
  struct Case {
    unsigned flags;
    std::vector<std::string> labels;
  };
  // The sequence is Ok, Yes, No, Cancel however the flags are combined. A mask that selects no
  // button, here 0 and 16, still has to give a lone Ok, so an alert can be answered in either
  // case.
  const std::vector<Case> cases = {
      {0, {"Ok"}},
      {CustomAlert::YES | CustomAlert::NO | CustomAlert::CANCEL, {"Yes", "No", "Cancel"}},
      {CustomAlert::CANCEL | CustomAlert::NO | CustomAlert::YES | CustomAlert::OK, {"Ok", "Yes", "No", "Cancel"}},
      {CustomAlert::CANCEL | CustomAlert::OK, {"Ok", "Cancel"}},
      {16, {"Ok"}},
  };
  for (const Case& c : cases) {
    CustomAlert* a = CustomAlert::show("Question?", "Title", c.flags);
    settle();
    EXPECT_EQ(labels(a), c.labels) << c.flags;
    const int n = static_cast<int>(c.labels.size());
    // Buttons are 60 wide with gaps of 15, centred in a box 300 wide. Three buttons take 210, so
    // they start at 45, 120 and 195. Four take 285, and the integer division turns the 7.5 left
    // over on each side into 7.
    const int first = (300 - (n * 60 + (n - 1) * 15)) / 2;
    // The row hangs 10 below the message, so it is computed from the label's real height after
    // layout and not from a constant.
    const int rowY = a->lblLabel()->y() + a->lblLabel()->height() + 10;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(a->buttons()[i]->geometry(), QRect(first + i * 75, rowY, 60, 40)) << c.flags << " " << i;
    }
    // A button's name is separate from its label: the label reads "Ok" while the name is "OK". In
    // these cases the first button is either Ok or Yes.
    EXPECT_EQ(a->buttons()[0]->name(), c.labels[0] == "Ok" ? "OK" : "YES");
    EXPECT_FALSE(a->closeIcon()->isVisible());
    PopUpManager::removePopUp(a);
  }
}

// Two alerts are up together, so a tap that closed the wrong one, or both, would show in the
// isPopUp checks.
TEST_F(KitTest, AlertTapReportsTheFlagAndRemovesExactlyThatAlert) {
  unsigned got1 = 0, got2 = 0;
  CustomAlert* a1 = CustomAlert::show("One", "First", CustomAlert::YES | CustomAlert::NO | CustomAlert::CANCEL, nullptr,
                                      [&](const CloseEvent& e) { got1 = e.detail(); });
  // Flags of 0 give the single Ok button. The event offers the flag twice, through detail() and as
  // "detail" in its data, and both must agree on 4, the value of OK.
  CustomAlert* a2 = CustomAlert::show("Two", "Second", 0, nullptr, [&](const CloseEvent& e) {
    got2 = e.detail();
    EXPECT_EQ(e.data()["detail"].toNumber(), 4);
  });
  settle();
  EXPECT_TRUE(PopUpManager::isModal(a1));
  // Index 1 of Yes, No, Cancel is No. The click is sent directly to that button, so it arrives
  // even if the second alert lies over the first.
  QTest::mouseClick(a1->buttons()[1], Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(got1, CustomAlert::NO);
  EXPECT_EQ(got2, 0u);
  EXPECT_FALSE(PopUpManager::isPopUp(a1));
  EXPECT_TRUE(PopUpManager::isPopUp(a2));
  QTest::mouseClick(a2->buttons()[0], Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(got2, CustomAlert::OK);
  EXPECT_TRUE(PopUpManager::popUps().empty());
}

TEST_F(KitTest, AlertGrowsWithItsMessageAndStaysCentred) {
  CustomAlert* one = CustomAlert::show("Short", "T");
  CustomAlert* many = CustomAlert::show("A long message that certainly needs more than one line in a box "
                                        "that is only three hundred pixels wide, and then some more words.",
                                        "T");
  settle();
  // Everything except the message takes a fixed 110. Checking the same constant on a short and a
  // wrapped message shows that only the label makes the box grow.
  EXPECT_EQ(one->height(), one->lblLabel()->height() + 110);
  EXPECT_GT(many->lblLabel()->height(), one->lblLabel()->height());
  EXPECT_EQ(many->height(), many->lblLabel()->height() + 110);
  EXPECT_EQ(many->lblLabel()->width(), 280);
  EXPECT_EQ(many->x(), (800 - 300) / 2);
  // The y position depends on the final height, so the alert has to be centred after the text has
  // wrapped, not before.
  EXPECT_EQ(many->y(), (600 - many->height()) / 2);
  // The message is plain text, never markup.
  EXPECT_EQ(many->lblLabel()->textFormat(), Qt::PlainText);
}

TEST_F(KitTest, AlertCanBeDraggedByItsHeader) {
  CustomAlert* a = CustomAlert::show("Drag me", "T");
  settle();
  const QPoint start = a->pos();
  QWidget* strip = a->dragStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(a->getChildAt(0), strip);  // under everything else
  QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(100, 20));
  // The event names no button as changed but the left one as held, which is how Qt describes a
  // drag. The global position is taken before the strip moves with its alert.
  QMouseEvent move(QEvent::MouseMove, QPointF(130, 45), strip->mapToGlobal(QPointF(130, 45)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &move);
  QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(130, 45));
  // From (100, 20) to (130, 45) is a shift of (30, 25). By the release the strip has moved too, so
  // its local (130, 45) lies further along on the screen; the alert must not follow that.
  EXPECT_EQ(a->pos(), start + QPoint(30, 25));
  EXPECT_FALSE(a->isDragging());
}

namespace {
// A panel whose wire argument decides whether addEvents is called. The base constructor cannot
// reach this createChildren override, so wire_ is already set when it is read.
class TitledPanel : public CustomPanel {
 public:
  explicit TitledPanel(bool wire) : wire_(wire) { setTitle("Login"); }
  void createChildren() override {
    CustomPanel::createChildren();
    if (wire_) addEvents();
  }
  bool wire_;
};
}  // namespace

TEST_F(KitTest, PanelLaysOutItsHeaderAndPaintsTheTheme) {
  // The panel is on the stack but has the stage as parent. It is destroyed when the test body
  // ends, and Qt detaches it from the stage then, so the stage does not delete it again.
  TitledPanel p(true);
  p.setIsClose(false);
  p.resize(300, 200);
  p.setParent(stage.get());
  p.show();
  settle();
  EXPECT_EQ(p.lblTitle()->text(), "Login");
  EXPECT_EQ(p.lblTitle()->x(), 10);
  EXPECT_EQ(p.lblTitle()->width(), 300 - 49);
  EXPECT_FALSE(p.closeIcon()->isVisible());
  // A hidden close icon still gets its place, 34 in from the right edge: x is 266 at this width.
  EXPECT_EQ(p.closeIcon()->geometry(), QRect(300 - 34, 2, 30, 38));
  const auto cmds = p.graphics().describe();
  // Three fills are painted from back to front: the whole 300 by 200 area, a body inset by 2 on
  // each side (296 by 196), and a header band 40 high with only its first two corners rounded.
  EXPECT_EQ(cmds, (std::vector<std::string>{"F #363636 0.4", "RC 0 0 300 200 4 4 4 4", "E", "F #4c4c4c 1",
                                             "RC 2 2 296 196 4 4 4 4", "E", "F #363636 1", "RC 1 1 298 40 4 4 0 0", "E"}));
  ASSERT_EQ(p.filters().size(), 1u);
  EXPECT_EQ(p.filters()[0], platform::ui::Filter::dropShadow(2, 90, 0, 0.1, 4, 4, 1, 1));
}

TEST_F(KitTest, PanelCloseIconSendsCloseOnlyWhenTheSubclassAddedItsEvents) {
  for (bool wire : {true, false}) {
    TitledPanel p(wire);
    p.resize(300, 200);
    p.setParent(stage.get());
    p.show();
    settle();
    int closes = 0;
    p.addEventListener(CustomPanel::EVENT_CLOSE, [&](platform::Event&) { ++closes; });
    // The icon is visible in both rounds, so a count of 0 can only come from the missing addEvents
    // call.
    ASSERT_TRUE(p.closeIcon()->isVisible());
    QTest::mouseClick(p.closeIcon(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(closes, wire ? 1 : 0);
  }
}

namespace {
// Records the code of each key that reaches the panel's handler, after the base class has handled
// it.
class FormPanel : public CustomPanel {
 public:
  TextInput* field = nullptr;
  std::vector<int> keys;
  void createChildren() override {
    CustomPanel::createChildren();
    field = new TextInput;
    field->setGeometry(paddingLeft, headerHeight + paddingTop, 200, 30);
    addChild(field);
    addEvents();
  }
  void keyDownHandler(platform::Event& e) override {
    CustomPanel::keyDownHandler(e);
    keys.push_back(static_cast<int>(e.data()["keyCode"].toNumber()));
  }
};
}  // namespace

TEST_F(KitTest, PanelHearsTheEnterKeyPressedInItsControls) {
  FormPanel p;
  p.resize(300, 200);
  p.setParent(stage.get());
  p.show();
  settle();
  QTest::keyClicks(p.field->textDisplay(), "ab");
  QTest::keyClick(p.field->textDisplay(), Qt::Key_Return);
  EXPECT_EQ(p.field->text(), "ab");
  ASSERT_FALSE(p.keys.empty());
  EXPECT_EQ(p.keys.back(), Qt::Key_Return);
  p.removeEvents();
  QTest::keyClick(p.field->textDisplay(), Qt::Key_Return);
  // One entry in total proves two things: typing "ab" never reached the handler, and the second
  // Return was dropped after removeEvents.
  EXPECT_EQ(p.keys.size(), 1u);
}

namespace {
class TwoFieldPanel : public CustomPanel {
 public:
  TextInput* first = nullptr;
  TextInput* second = nullptr;
  void createChildren() override {
    CustomPanel::createChildren();
    first = new TextInput;
    first->setGeometry(paddingLeft, headerHeight + paddingTop, 200, 30);
    addChild(first);
    second = new TextInput;
    second->setGeometry(paddingLeft, headerHeight + paddingTop + 30 + gap, 200, 30);
    addChild(second);
    addEvents();
  }
};
}  // namespace

TEST_F(KitTest, PanelKeepsTheFocusLoopWithinItsOwnControls) {
  // Qt gives a widget keyboard focus only inside the active window, so without this the hasFocus()
  // checks would fail.
  QApplication::setActiveWindow(stage.get());
  auto* p = new TwoFieldPanel;
  p->resize(300, 200);
  p->setParent(stage.get());
  p->show();
  // A sibling on the same stage that can take focus. Tab would be able to leave the panel for it
  // if the panel did not close its own loop.
  auto* outside = new TextInput;
  outside->setParent(stage.get());
  outside->setGeometry(320, 10, 60, 30);
  outside->show();
  settle();
  p->first->setFocus();
  ASSERT_TRUE(p->first->textDisplay()->hasFocus());
  // Keys go to whatever has focus at that moment, since the focus sits on the inner text display
  // and moves with each Tab.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(p->second->textDisplay()->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(p->first->textDisplay()->hasFocus()) << "Tab must wrap inside the panel";
  EXPECT_FALSE(outside->textDisplay()->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(p->second->textDisplay()->hasFocus());
  delete outside;
  delete p;
}
