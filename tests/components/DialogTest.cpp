/*
 * Drives the text entry and message dialogs, mostly through the CustomAlertControl singleton, and
 * checks their layout, animation and answers. The fixture listens for the selection event and
 * stores an Answer while the event is being delivered, so tests can see the state the dialog was
 * in at that instant. Time moves only as tests call advance(), which lets them pin the slide-in to
 * 300 milliseconds and the slide-out to 100. The control is shared by the tests, so each one has
 * to leave it without listeners or a dialog. A few tests skip the control and use a text field or
 * dialog directly.
 */
#include "KitFixture.h"

#include "components/CustomAlertControl.h"
#include "model/constants/KVDiagramEventConstants.h"

#include <QClipboard>

using namespace components;
using platform::ui::PopUpManager;

namespace {
// What one selection event carried, plus the dialog's state during delivery. hasValue tells a
// missing value from an empty one, which the text alone cannot do.
struct Answer {
  std::string selected;
  bool hasValue = false;
  std::string value;
  bool dialogOnShow = false;
  int dialogY = 0;
};

class DialogTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    QApplication::setActiveWindow(stage.get());
    // Registered with this as owner, so TearDown can drop it by that key. The dialog is inspected
    // here because the control forgets it once the slide-out ends.
    control().addEventListener(model::KVDiagramEventConstants::EVENT_DIALOG_MENU_SELECTED, [this](platform::Event& e) {
      Answer a;
      a.selected = e.data()["selected"].toText();
      a.hasValue = e.data().has("value");
      a.value = e.data()["value"].toText();
      a.dialogOnShow = control().uiDialogBox() != nullptr && control().uiDialogBox()->isVisible();
      a.dialogY = control().uiDialogBox() ? control().uiDialogBox()->y() : -1;
      answers.push_back(a);
    }, this);
  }
  // The singleton outlives the fixture and its listener captures this, so the listener must be
  // removed before the fixture is destroyed. It goes before the dialog, so nothing sent during
  // removal is recorded.
  void TearDown() override {
    control().removeEventListeners(this);
    control().removeDialog();
    KitTest::TearDown();
  }
  CustomAlertControl& control() { return CustomAlertControl::instance(); }
  double now() { return platform::Clock::instance().now(); }
  // Steps the clock one millisecond at a time until the condition holds, and returns the time that
  // took. Reaching the limit is not reported as a failure, so callers have to check the state they
  // waited for.
  template <typename F>
  double until(F cond, double limit = 3000) {
    const double start = now();
    while (!cond() && now() - start < limit) advance(1);
    return now() - start;
  }
  // Opens a dialog and lets it slide in completely.
  CustomDialogBase* open(bool interactive, const std::string& message, const std::string& title,
                         const std::string& ok = "OK") {
    control().showDialog(interactive, message, title, ok);
    CustomDialogBase* d = control().uiDialogBox();
    // A new dialog is hidden until it has been measured, so visibility is awaited first. Waiting
    // for the effect to stop as well as for y to be 0 matters because the name field gets focus
    // only when the effect ends.
    until([&] { return d->isVisible(); });
    until([&] { return d->y() == 0 && !control().effShowHide()->isPlaying(); });
    return d;
  }
  std::vector<Answer> answers;
};
}  // namespace

TEST_F(DialogTest, TextEntryDialogSlidesInOverThreeHundredMilliseconds) {
  control().showDialog(true, "Enter File Name:", "Rename");
  auto* d = qobject_cast<CustomInteractiveDialog*>(control().uiDialogBox());
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(PopUpManager::isModal(d));
  EXPECT_FALSE(d->isVisible());
  // Before it shows, the dialog has a provisional height of 50 and sits just above the stage. With
  // a width of 280 on a stage centred at 400, x is 260.
  EXPECT_EQ(d->geometry(), QRect(400 - 140, -50, 280, 50));
  until([&] { return d->isVisible(); });
  // The real height is known only once the dialog is visible. It then starts at -h, completely
  // above the top edge.
  const int h = d->height();
  EXPECT_EQ(h, d->lblMessage()->height() + 170);
  EXPECT_EQ(d->y(), -h);
  advance(150);
  EXPECT_LT(d->y(), 0);
  EXPECT_GT(d->y(), -h);
  // 150 + 149 is 299 milliseconds: still playing, and no focus yet. The one that follows must
  // finish the slide and move focus to the field.
  advance(149);
  EXPECT_TRUE(control().effShowHide()->isPlaying());
  EXPECT_FALSE(d->tiData()->textDisplay()->hasFocus());
  advance(1);
  EXPECT_FALSE(control().effShowHide()->isPlaying());
  EXPECT_EQ(d->y(), 0);
  EXPECT_EQ(d->lblHeader()->text(), "Rename");
  EXPECT_EQ(d->lblHeader()->geometry(), QRect(20, 10, 240, 20));
  EXPECT_EQ(d->lblMessage()->pos(), QPoint(20, 40));
  // The two buttons and their gap take 60 + 10 + 80 = 150, and (280 - 150) / 2 = 65. Cancel
  // therefore starts at 65 + 60 + 10 = 135.
  EXPECT_EQ(d->btnok()->geometry(), QRect(65, d->tiData()->y() + 60, 60, 40));
  EXPECT_EQ(d->btnCancel()->geometry(), QRect(135, d->tiData()->y() + 60, 80, 40));
  EXPECT_EQ(d->tiData()->geometry(), QRect(20, d->lblMessage()->y() + d->lblMessage()->height() + 10, 240, 40));
  EXPECT_TRUE(d->tiData()->textDisplay()->hasFocus());
  const auto cmds = d->graphics().describe();
  EXPECT_EQ(cmds[0], "F #ffffff 0.5");
  EXPECT_EQ(cmds[1], "RC 0.5 0.5 279 " + std::to_string(h - 1) + " 0 0 12 12");
  EXPECT_EQ(cmds[3], "F #184b8f 1");
  EXPECT_EQ(cmds[4], "RC 6.5 0.5 268 " + std::to_string(h - 6) + " 0 0 12 12");
}

TEST_F(DialogTest, MessageDialogCentresItsOkButton) {
  auto* d = open(false, "File name cannot be empty", "New Diagram");
  ASSERT_NE(qobject_cast<CustomDialogBox*>(d), nullptr);
  // A single button 60 wide in a dialog 280 wide is centred at (280 - 60) / 2 = 110.
  EXPECT_EQ(d->btnok()->x(), 110);
  EXPECT_EQ(d->btnok()->width(), 60);
  EXPECT_EQ(d->height(), d->lblMessage()->height() + 110);
  // Saved now because opening the next dialog replaces this one.
  const int oneLine = d->height();
  auto* two = open(false, "File name cannot be empty because a document needs a name to be saved", "New Diagram");
  EXPECT_GT(two->height(), oneLine);
  EXPECT_EQ(two->height(), two->lblMessage()->height() + 110);
}

TEST_F(DialogTest, OkLabelIsShownOnASixtyWideButton) {
  auto* d = open(true, "Name:", "Save As", "Save");
  EXPECT_EQ(d->btnok()->label(), "Save");
  // The width stays at 60 with a custom label; it is not fitted to the text.
  EXPECT_EQ(d->btnok()->width(), 60);
}

// Letters, digits, spaces and underscores pass, while "/", "-" and "." are dropped. The same
// filter has to apply to typing and pasting: "x.y z_1/2" is added as "xy z_12".
TEST_F(DialogTest, NameFieldFiltersTypedAndPastedText) {
  auto* d = qobject_cast<CustomInteractiveDialog*>(open(true, "Enter File Name:", "Rename"));
  QLineEdit* field = d->tiData()->textDisplay();
  QTest::keyClicks(field, "a/b-c");
  EXPECT_EQ(field->text(), "abc");
  QGuiApplication::clipboard()->setText("x.y z_1/2");
  QTest::keySequence(field, QKeySequence::Paste);
  EXPECT_EQ(field->text(), "abcxy z_12");
  QTest::keyClicks(field, " .9");
  EXPECT_EQ(d->tiData()->text(), "abcxy z_12 9");
}

TEST_F(KitTest, LengthLimitCountsOnlyTheCharactersKeptFromAPaste) {
  TextInput t(stage.get());
  t.setRestrict(CustomInteractiveDialog::NAME_RESTRICT);
  t.setMaxChars(5);
  t.show();
  // Filtering must come before cutting. The paste filters to "abcdef" and is cut to "abcde";
  // cutting to five characters first would leave "a/b/c", which filters to only "abc".
  QGuiApplication::clipboard()->setText("a/b/c/d/e/f");
  QTest::keySequence(t.textDisplay(), QKeySequence::Paste);
  EXPECT_EQ(t.text(), "abcde");
}

TEST_F(DialogTest, OkAnswersWithTheTypedNameWhileTheDialogSlidesOut) {
  auto* d = qobject_cast<CustomInteractiveDialog*>(open(true, "Enter File Name:", "Rename"));
  QTest::keyClicks(d->tiData()->textDisplay(), "my doc 1");
  QTest::mouseClick(d->btnok(), Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].selected, "CustomOKSelected");
  EXPECT_TRUE(answers[0].hasValue);
  EXPECT_EQ(answers[0].value, "my doc 1");
  // Handled at the start of the slide-out.
  EXPECT_TRUE(answers[0].dialogOnShow);
  // The answer is sent before the dialog has moved, so y is still 0 and a listener can still read
  // the dialog.
  EXPECT_EQ(answers[0].dialogY, 0);
  EXPECT_EQ(shell.focusResets, 1);
  // The slide-out lasts 100 milliseconds: after 99 the control still holds the dialog, and one
  // more removes it. From then on d is used only as an address to look up.
  advance(99);
  EXPECT_EQ(control().uiDialogBox(), d);
  EXPECT_LT(d->y(), 0);
  advance(1);
  EXPECT_EQ(control().uiDialogBox(), nullptr);
  EXPECT_FALSE(PopUpManager::isPopUp(d));
  // Answered once only.
  EXPECT_EQ(answers.size(), 1u);
}

// An empty field sends OK with no "value" entry at all, not an empty string. Cancel leaves the
// value out even when a name has been typed.
TEST_F(DialogTest, OkWithAnEmptyFieldAndCancelCarryNoValue) {
  auto* d = qobject_cast<CustomInteractiveDialog*>(open(true, "Enter File Name:", "Rename"));
  QTest::mouseClick(d->btnok(), Qt::LeftButton, {}, QPoint(10, 10));
  // Longer than the 100 millisecond slide-out, so the first dialog is gone before the second
  // opens.
  advance(200);
  auto* d2 = qobject_cast<CustomInteractiveDialog*>(open(true, "Enter File Name:", "Rename"));
  QTest::keyClicks(d2->tiData()->textDisplay(), "abc");
  QTest::mouseClick(d2->btnCancel(), Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].selected, "CustomOKSelected");
  EXPECT_FALSE(answers[0].hasValue);
  EXPECT_EQ(answers[1].selected, "CustomCANCELSelected");
  EXPECT_FALSE(answers[1].hasValue);
}

TEST_F(DialogTest, APressOutsideEitherDialogAnswersCancel) {
  for (bool interactive : {true, false}) {
    // Both rounds share the fixture's list, so it is emptied to let each expect exactly one
    // answer.
    answers.clear();
    CustomDialogBase* d = open(interactive, "Message", "Title");
    // The point (20, 500) is left of the dialog, which starts at x 260. What lies there must be
    // the modal cover, since the cover turns an outside press into Cancel.
    QWidget* hit = stage->childAt(20, 500);
    ASSERT_EQ(hit, PopUpManager::coverOf(d));
    QTest::mouseClick(hit, Qt::LeftButton, {}, QPoint(20, 500));
    ASSERT_EQ(answers.size(), 1u) << interactive;
    EXPECT_EQ(answers[0].selected, "CustomCANCELSelected");
    EXPECT_FALSE(answers[0].hasValue);
    advance(200);
    EXPECT_EQ(control().uiDialogBox(), nullptr);
  }
}

TEST_F(DialogTest, ANewDialogDuringTheSlideOutReplacesTheOldOneAtOnce) {
  CustomDialogBase* first = open(true, "Enter File Name:", "Rename");
  // Opens a second dialog from inside the first one's answer, when its slide-out has only begun.
  // The owner key &answers is just a distinct address, so this listener can be removed without
  // touching the fixture's own.
  control().addEventListener(model::KVDiagramEventConstants::EVENT_DIALOG_MENU_SELECTED, [this](platform::Event&) {
    control().showDialog(false, "File name cannot be empty", "New Diagram");
  }, &answers);
  QTest::mouseClick(qobject_cast<CustomInteractiveDialog*>(first)->btnok(), Qt::LeftButton, {}, QPoint(5, 5));
  control().removeEventListeners(&answers);
  EXPECT_FALSE(PopUpManager::isPopUp(first));
  CustomDialogBase* second = control().uiDialogBox();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  until([&] { return second->isVisible(); });
  EXPECT_EQ(second->y(), -second->height());
  // Longer than the first dialog's remaining slide-out. If that effect were still alive, its end
  // would take away the new dialog within this time.
  advance(300);
  EXPECT_EQ(second->y(), 0);
  EXPECT_EQ(second->lblHeader()->text(), "New Diagram");
}

TEST_F(KitTest, MessageDialogMadeByItsOwnerFillsItselfAndAnswers) {
  auto* d = new CustomDialogBox;
  d->setTitle("New Diagram");
  d->setMessage("File name cannot be empty");
  std::vector<std::string> selected;
  d->addEventListener(model::KVDiagramEventConstants::EVENT_DIALOG_MENU_SELECTED,
                      [&](platform::Event& e) { selected.push_back(e.data()["selected"].toText()); });
  PopUpManager::addPopUp(d, stage.get(), true);
  settle();
  EXPECT_EQ(d->lblHeader()->text(), "New Diagram");
  EXPECT_EQ(d->lblMessage()->text(), "File name cannot be empty");
  EXPECT_EQ(d->btnok()->x(), 110);
  QTest::mouseClick(d->btnok(), Qt::LeftButton, {}, QPoint(10, 10));
  // The second click must add nothing: a dialog answers once, even when no control is there to
  // remove it.
  QTest::mouseClick(d->btnok(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(selected, std::vector<std::string>{"CustomOKSelected"});
  CustomAlertControl::instance().removeDialog();
  PopUpManager::removePopUp(d);
}

TEST(DialogSingleton, AnyOtherConstructionFails) {
  // Deriving from the key type satisfies the constructor's parameter, so the refusal has to happen
  // at run time, as a std::logic_error.
  struct Fake : model::SingletonKey {};
  Fake k;
  try {
    CustomAlertControl c(k);
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Invalid Singleton access.  Use CustomAlertControl.instance");
  }
}
