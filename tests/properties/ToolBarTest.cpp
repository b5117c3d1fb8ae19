// The edit toolbar: its layout, the enable and lock rules and its commands, pressed through
// the window.
#include "PanelFixture.h"

#include "properties/ZoomOptions.h"

namespace paneltest {

using ToolBarTest = PanelTest;

namespace {
// A shell that grants or refuses the edit right.
class Shell : public view::ShellHooks {
 public:
  // Can be changed while the shell is installed; the test calls enforcePermissions() after each
  // change so that the toolbar takes it up.
  bool edit = true;
  bool isEditPermission() override { return edit; }
  void documentRenderingComplete() override {}
  void removeInitBG() override {}
  void setSketchMode(bool) override {}
  double appStageWidth() override { return 0; }
};
}  // namespace

// The right overrides what selection and clipboard would allow, but leaves Undo and Align alone.
// Taking it away and giving it back are both tested.
TEST_F(ToolBarTest, WithoutTheEditRightEveryChangingButtonStaysOff) {
  open(shape("s1", 100, 100) + shape("s2", 300, 100));
  Shell shell;
  view::ShellHooks* before = view::Shell::get();
  view::Shell::set(&shell);
  select({"s1", "s2"});
  // Copying while the right is still there fills the clipboard. Paste is then enabled, so finding
  // it off later can only come from the missing right.
  wclick(tools().copyButton());
  ASSERT_TRUE(tools().pasteButton()->isEnabled());
  // Undo and Align are compared with their own earlier states, as the edit right does not govern
  // them.
  const bool undo = tools().undoButton()->isEnabled(), align = tools().alignButton()->isEnabled();
  shell.edit = false;
  tools().enforcePermissions();
  // Each change of selection makes the toolbar work out its buttons again, which must not switch
  // them back on. It ends with the same two shapes as before, so Align can be compared with the
  // state saved above.
  select({"s1"});
  select({"s1", "s2"});
  // The buttons are brought to one pointer type so that a single list can hold them.
  for (QWidget* w : {static_cast<QWidget*>(tools().libraryButton()), static_cast<QWidget*>(tools().sketchButton()),
                     static_cast<QWidget*>(tools().cutButton()), static_cast<QWidget*>(tools().copyButton()),
                     static_cast<QWidget*>(tools().pasteButton()), static_cast<QWidget*>(tools().duplicateButton()),
                     static_cast<QWidget*>(tools().deleteButton()), static_cast<QWidget*>(tools().lockButton())})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(tools().undoButton()->isEnabled(), undo);
  EXPECT_EQ(tools().alignButton()->isEnabled(), align);
  // The right given back: the buttons follow the selection and clipboard again.
  shell.edit = true;
  // Nothing is selected or copied anew after this call, so it has to restore the buttons from the
  // selection and clipboard as they stand.
  tools().enforcePermissions();
  EXPECT_TRUE(tools().libraryButton()->isEnabled());
  EXPECT_TRUE(tools().pasteButton()->isEnabled());
  EXPECT_TRUE(tools().cutButton()->isEnabled());
  view::Shell::set(before);
}

// Buttons follow one another at a step of 47 from the top, so the eleventh stands at 10 * 47 =
// 470.
TEST_F(ToolBarTest, ElevenButtonsStandSevenApartAndStartWithTheirStates) {
  open("");
  std::vector<QWidget*> b = tools().buttons();
  // Checked with a stop, because an empty list would make the last-button lookup below invalid.
  ASSERT_EQ(b.size(), 11u);
  for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b[i]->geometry().topLeft(), QPoint(0, static_cast<int>(i) * 47));
  EXPECT_EQ(b.back()->y(), 470);
  // With nothing selected the bar has switched Lock off as well.
  EXPECT_FALSE(tools().lockButton()->isEnabled());
  EXPECT_FALSE(tools().lockButton()->selected());
  for (QWidget* w : {static_cast<QWidget*>(tools().cutButton()), static_cast<QWidget*>(tools().copyButton()),
                     static_cast<QWidget*>(tools().pasteButton()), static_cast<QWidget*>(tools().duplicateButton()),
                     static_cast<QWidget*>(tools().alignButton()), static_cast<QWidget*>(tools().deleteButton())})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  shot("toolbar_nothing_selected");
}

// The stroke width goes 2, 3, 5 by two edits, then back to 3 and 2 by undo, and to 3 again by
// redo. Both buttons are on only in the middle of the history; at either end one is off.
TEST_F(ToolBarTest, UndoAndRedoFollowTheHistory) {
  open(shape("s1", 100, 100, 60, 40, "stroke-width=\"2\""));
  // The pair is undo first, redo second, read afresh at each call.
  auto states = [&] { return std::make_pair(tools().undoButton()->isEnabled(), tools().redoButton()->isEnabled()); };
  EXPECT_EQ(states(), std::make_pair(false, false));
  select({"s1"});
  wclick(bar().connectorTab());
  settle(700);
  choose(strokePanel().ddlStroke, 2);  // one edit
  EXPECT_EQ(states(), std::make_pair(true, false));
  choose(strokePanel().ddlStroke, 4);  // two edits
  wclick(tools().undoButton());
  EXPECT_EQ(a("s1", "stroke-width"), "3");
  EXPECT_EQ(states(), std::make_pair(true, true));
  wclick(tools().undoButton());
  EXPECT_EQ(a("s1", "stroke-width"), "2");
  EXPECT_EQ(states(), std::make_pair(false, true));
  wclick(tools().redoButton());
  EXPECT_EQ(a("s1", "stroke-width"), "3");
  EXPECT_EQ(states(), std::make_pair(true, true));
}

// The lock button is named for what a press will do: "unLock" and pressed in for a locked shape,
// "Lock" and released for a free one.
TEST_F(ToolBarTest, LockedShapeShowsUnlockAndDisablesClipboardCommandsUntilUnlocked) {
  open(shape("s1", 100, 100, 60, 40, "isLocked=\"true\""));
  select({"s1"});
  EXPECT_EQ(tools().lockButton()->name(), "unLock");
  EXPECT_TRUE(tools().lockButton()->selected());
  // Even Copy is off for a locked shape. Paste is not in this list, since it depends on the
  // clipboard and not on the selected shape.
  for (QWidget* w : {static_cast<QWidget*>(tools().cutButton()), static_cast<QWidget*>(tools().copyButton()),
                     static_cast<QWidget*>(tools().duplicateButton()), static_cast<QWidget*>(tools().deleteButton())})
    EXPECT_FALSE(w->isEnabled());
  shot("toolbar_locked_shape");
  // The shape stays selected and is not picked again, so the toolbar must react to the lock change
  // itself and switch the commands back on.
  wclick(tools().lockButton());
  EXPECT_EQ(a("s1", "isLocked"), "false");
  EXPECT_EQ(tools().lockButton()->name(), "Lock");
  EXPECT_FALSE(tools().lockButton()->selected());
  EXPECT_TRUE(tools().cutButton()->isEnabled());
  EXPECT_TRUE(tools().deleteButton()->isEnabled());
  // And locking it again through the button.
  wclick(tools().lockButton());
  EXPECT_EQ(a("s1", "isLocked"), "true");
  EXPECT_FALSE(tools().cutButton()->isEnabled());
}

// Taking a connector by its handles updates the lock button only in part: it is enabled and
// released, but keeps the name that the locked shape gave it.
TEST_F(ToolBarTest, ConnectorThroughItsHandlesKeepsLockEnabledButReleased) {
  open(connector("c1", 300, 100, 120, 60) + shape("s1", 100, 100, 60, 40, "isLocked=\"true\""));
  select({"s1"});
  // This first state matters, because the check on the name at the end is about it being carried
  // over.
  ASSERT_EQ(tools().lockButton()->name(), "unLock");
  view::Views c = editor().getChildrenByID({"c1"});
  editor().showConnectorSelector(&c);
  settle();
  EXPECT_TRUE(tools().lockButton()->isEnabled());
  EXPECT_FALSE(tools().lockButton()->selected());
  EXPECT_EQ(tools().lockButton()->name(), "unLock");
}

// Align needs two objects that can be moved, and a connector attached to a shape does not count as
// one.
TEST_F(ToolBarTest, AlignIsEnabledForTwoShapesOrAShapeAndAFreeConnector) {
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    bool enabled;
  };
  // The glued connector names a start shape only and its end shape is empty, so one attached end
  // is enough to rule it out.
  open(shape("s1", 100, 100) + shape("s2", 300, 100) + connector("free", 100, 300, 100, 40) +
       connector("glued", 160, 120, 140, 0, "startShapeID=\"s1\" endShapeID=\"\""));
  const Case cases[] = {{"two shapes", {"s1", "s2"}, true},
                        {"one shape", {"s1"}, false},
                        {"shape and glued connector", {"s1", "glued"}, false},
                        {"shape and free connector", {"s1", "free"}, true}};
  // The cases share one document, and each selection replaces the last. The expected state goes
  // on, off, off, on, so a button that was not worked out again would be caught.
  for (const Case& c : cases) {
    select(c.ids);
    EXPECT_EQ(tools().alignButton()->isEnabled(), c.enabled) << c.what;
  }
}

// The number of objects on the page goes 1, 2, 3, 2, 3, 2 through paste, duplicate, cut, paste and
// delete.
TEST_F(ToolBarTest, CutCopyPasteDuplicateAndDeleteThroughTheButtons) {
  open(shape("s1", 100, 100));
  select({"s1"});
  EXPECT_FALSE(tools().pasteButton()->isEnabled());
  wclick(tools().copyButton());
  EXPECT_TRUE(tools().pasteButton()->isEnabled());
  wclick(tools().pasteButton());
  settle(200);
  // The count must be 2 before the second id is read. The pasted shape comes after the original in
  // page order.
  ASSERT_EQ(pageIds().size(), 2u);
  const std::string pasted = pageIds()[1];
  // The copy is shifted by 30 from the original's x of 100, so it does not cover it.
  EXPECT_EQ(num(pasted, "x"), 130);
  // s1 is selected again before Duplicate and before Cut, so that neither command depends on what
  // the previous one left selected.
  select({"s1"});
  wclick(tools().duplicateButton());
  settle(200);
  EXPECT_EQ(pageIds().size(), 3u);
  select({"s1"});
  wclick(tools().cutButton());
  settle(200);
  EXPECT_EQ(pageIds().size(), 2u);
  EXPECT_TRUE(tools().pasteButton()->isEnabled());
  wclick(tools().pasteButton());
  settle(200);
  EXPECT_EQ(pageIds().size(), 3u);
  select({pasted});
  wclick(tools().deleteButton());
  settle(200);
  EXPECT_EQ(pageIds().size(), 2u);
  // Each command was one step: paste, duplicate, cut, paste, delete.
  EXPECT_EQ(undoSize(), 5u);
}

// The library button starts pressed in, so the first click releases it. Entering sketch mode
// releases it too, without a click on it.
TEST_F(ToolBarTest, LibraryToggleAndSketchRelease) {
  open("");
  wclick(tools().libraryButton());
  EXPECT_FALSE(tools().libraryButton()->selected());
  wclick(tools().libraryButton());
  EXPECT_TRUE(tools().libraryButton()->selected());
  wclick(tools().sketchButton());
  EXPECT_TRUE(editor().sketchMode());
  EXPECT_FALSE(tools().libraryButton()->selected());
  // Sketch mode is left again through the editor, so the test does not end in it.
  editor().setSketchMode(false);
}

// The connector reaches to (1800, 1600), far from the shape at (100, 100), so showing everything
// needs a zoom below 1. Neither zoom command may drop the connector's handles or send the bar back
// to default mode.
TEST_F(ToolBarTest, ZoomButtonsResetAndShowAllKeepTheConnectorSelection) {
  open(shape("s1", 100, 100) + connector("c1", 1500, 1400, 300, 200));
  // The zoom buttons are created here on the fixture's host, and are shown and initialized before
  // any of them is pressed.
  properties::ZoomOptions zoom(host());
  zoom.move(host()->width() - 131 - 20, host()->height() - 45 - 20);
  zoom.show();
  zoom.initialize();
  settle();
  view::Views c = editor().getChildrenByID({"c1"});
  editor().showConnectorSelector(&c);
  settle(400);
  wclick(zoom.showAllButton());
  EXPECT_LT(editor().zoomPage(), 1);
  // The selector has no targets once the connector is let go, so a set pointer means that it is
  // still held after the zoom.
  ASSERT_NE(view::ConnectorSelector::instance().targets(), nullptr);
  EXPECT_EQ(bar().mode(), "property");
  ASSERT_TRUE(bar().arrLineProperties);
  shot("zoom_show_all");
  wclick(zoom.resetButton());
  EXPECT_EQ(editor().zoomPage(), 1);
  // Reset brings back the horizontal page position as well as the scale.
  EXPECT_EQ(editor().pagePosition().x, 0);
  EXPECT_NE(view::ConnectorSelector::instance().targets(), nullptr);
}

}  // namespace paneltest
