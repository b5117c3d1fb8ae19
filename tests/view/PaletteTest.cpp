/*
 * Drives the shape palette on a live canvas, through mouse clicks on its tiles and direct calls
 * that show or hide its list. A clicked tile becomes the editor's selected control, and the next
 * tap on the page uses it up. Two tests replace the shared permission and set it back to null
 * before they end, so later checks run with the edit right again.
 */
#include "support/CanvasFixture.h"

#include "view/components/editmode/controls/UILibrary.h"

namespace canvastest {

namespace {

class NoEditRight : public view::DocumentPermission {
 public:
  bool isEdit() override { return false; }
};

}  // namespace

using PaletteTest = CanvasTest;

TEST_F(PaletteTest, TappingATilePicksItsComponentForTheNextTouch) {
  open("");
  view::UILibrary& lib = view::UILibrary::make(editor());
  lib.resize(40, 600);
  lib.show();
  QListWidget* list = lib.controlList()->list();
  ASSERT_GT(list->count(), 10);
  EXPECT_EQ(static_cast<view::ControlItem*>(list->item(0))->name(), "Triangle");
  // Stays -1 when no tile has the name, so the assertion below stops the test before a missing
  // item is used.
  int row = -1;
  for (int i = 0; i < list->count(); ++i)
    if (static_cast<view::ControlItem*>(list->item(i))->name() == "Rectangle") row = i;
  ASSERT_GE(row, 0);
  // The rectangle is in viewport coordinates, which is why the click goes to the viewport and not
  // to the list.
  QRect r = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  ASSERT_TRUE(editor().xmlSelectedControl());
  EXPECT_STREQ(editor().xmlSelectedControl().attribute("name").as_string(), "Rectangle");
  EXPECT_EQ(editor().helpTitle(), "Add 'Rectangle'");
  tap({300, 300});
  EXPECT_EQ(pageIds().size(), 1u);
  // The insertion used the pick: the tile loses its highlight.
  EXPECT_FALSE(editor().xmlSelectedControl());
  EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(PaletteTest, ShapeListNeverShowsWithoutTheEditRight) {
  view::UILibrary& lib = view::UILibrary::make(editor());
  lib.showControlList(true, true);
  NoEditRight none;
  view::Permission::set(&none);
  // The list is open here. It is closed first, so the refused show that follows must leave it at
  // -60 and not bring it to 45.
  lib.showControlList(false, true);
  lib.showControlList(true, true);
  EXPECT_FALSE(lib.controlList()->open);
  EXPECT_EQ(lib.controlList()->x(), -60);
  view::Permission::set(nullptr);
  lib.showControlList(true, true);
  EXPECT_TRUE(lib.controlList()->open);
  EXPECT_EQ(lib.controlList()->x(), 45);
}

TEST_F(PaletteTest, WithoutTheEditRightTouchesSelectNothing) {
  NoEditRight none;
  view::Permission::set(&none);
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  EXPECT_TRUE(editor().isVisible());
  tap({150, 150});
  EXPECT_TRUE(editor().getAllSelectedID().empty());
  view::Permission::set(nullptr);
  // The page was opened without the right; after the permission changes, this applies it to the
  // open canvas, and the same tap now selects.
  editor().enforcePermissions();
  tap({150, 150});
  EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{"a"}));
}

}  // namespace canvastest

namespace canvastest {

TEST_F(PaletteTest, ASecondToggleDuringASlideHasNoEffect) {
  view::UILibrary& lib = view::UILibrary::make(editor());
  lib.showControlList(true, true);
  lib.showControlList(false);
  EXPECT_TRUE(lib.isSliding());
  // Comes while the hide is still sliding and is dropped, so the list ends closed at -60.
  lib.showControlList(true);
  frames(10);
  EXPECT_FALSE(lib.isSliding());
  EXPECT_FALSE(lib.controlList()->open);
  EXPECT_EQ(lib.controlList()->x(), -60);
  // Sketch mode ends a running slide at once.
  lib.showControlList(true);
  EXPECT_TRUE(lib.isSliding());
  // Interrupts a slide towards open, yet the list lands at -60, its closed place.
  editor().setSketchMode(true);
  EXPECT_FALSE(lib.isSliding());
  EXPECT_EQ(lib.controlList()->x(), -60);
  editor().setSketchMode(false);
}

}  // namespace canvastest

namespace canvastest {

TEST_F(PaletteTest, TilesShowTheShapeIcons) {
  open("");
  view::UILibrary& lib = view::UILibrary::make(editor());
  lib.resize(120, 500);
  lib.showControlList(true, true);
  lib.show();
  QApplication::processEvents();
  auto* first = static_cast<view::ControlItem*>(lib.controlList()->list()->item(0));
  EXPECT_FALSE(first->icon().isNull());
  EXPECT_TRUE(first->text().isEmpty());
  QImage img = lib.grab().toImage();
  if (const char* out = std::getenv("PALETTE_PNG")) img.save(out);
  // The strip's green fill shows behind the tiles, and the first tile's icon is drawn on it.
  QColor fill = img.pixelColor(47, 25);
  EXPECT_GT(fill.green(), fill.red());
  EXPECT_GT(fill.green(), fill.blue());
  // Moves the tile from viewport coordinates to those of the grabbed image.
  QRect tile = lib.controlList()->list()->visualItemRect(first).translated(48, 23);
  bool drawn = false;
  for (int y = tile.top(); y < tile.bottom() && !drawn; ++y)
    for (int x = tile.left(); x < tile.right() && !drawn; ++x) drawn = img.pixelColor(x, y).green() < 150;
  EXPECT_TRUE(drawn);
}

}  // namespace canvastest
