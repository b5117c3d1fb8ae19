// The shell as a user meets it through the window: the canvas and the palette take the pointer
// once a document is open, a damaged start document is reported, and the name dialog keeps
// the keyboard after a refused name.
#include "support/ProgramFixture.h"

#include "components/UserAlerts.h"
#include "control/Notices.h"
#include "control/views/PopupCreateNew.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <QFile>
#include <QGraphicsItem>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using apptest::ProgramTest;

namespace {

bool inside(const QWidget* outer, const QWidget* w) { return w && (w == outer || outer->isAncestorOf(w)); }

}  // namespace

// After the list has gone, the page and the palette are what the pointer meets: a tile picked
// at the window and a tap on the page insert a shape.
TEST_F(ProgramTest, OpenDocumentTakesThePointerOnPaletteAndPage) {
  start();
  clickOn(row("Sample Diagram.kvg")->openButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
  ui->settle(600);
  view::Editor& editor = view::Editor::instance();
  const size_t before = editor.pageViews().size();

  QListWidget* tiles = view::UILibrary::instance().controlList()->list();
  ASSERT_GT(tiles->count(), 0);
  const QRect tile = tiles->visualItemRect(tiles->item(0));
  const QPoint tileAt = ui->at(tiles->viewport(), QRectF(tile).center());
  EXPECT_TRUE(inside(tiles, program->root().childAt(tileAt))) << "the shape list is clipped or covered";
  const QPoint pageAt = ui->at(editor.viewport(), QPointF(editor.viewport()->width() * 0.6, editor.viewport()->height() * 0.7));
  EXPECT_TRUE(inside(&editor, program->root().childAt(pageAt))) << "something above the canvas takes the pointer";

  ui->click(tileAt);
  ui->click(pageAt);
  ui->settle(400);
  EXPECT_EQ(editor.pageViews().size(), before + 1) << "pick a tile, tap the page: one new shape";
}

// A damaged document given at start shows the list and says why, on top of the list.
TEST_F(ProgramTest, DamagedStartDocumentIsReportedOverTheList) {
  QTemporaryDir dir;
  const QString damaged = dir.filePath("Broken.kvg");
  QFile f(damaged);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PK\x03\x04 this is not an archive");
  f.close();
  app::StartOptions options;
  options.arguments = {damaged};
  start(options);
  EXPECT_FALSE(docOpen());
  components::UserAlerts* tip = components::UserAlertsController::instance().uiTip();
  ASSERT_NE(tip, nullptr) << "no tip at all";
  ASSERT_TRUE(ui->waitUntil([tip] { return tip->isVisible() && tip->y() <= tip->parentWidget()->height() - tip->height(); }, 1500))
      << "the tip never showed";
  EXPECT_FALSE(control::notices().currentTip().empty());
  const QPoint tipAt = ui->at(tip, QPointF(tip->width() / 2.0, tip->height() / 2.0));
  EXPECT_TRUE(inside(tip, program->root().childAt(tipAt))) << "the tip is hidden under the list";
}

// "File name already exists." leaves the field with the keyboard: typing goes on in it.
TEST_F(ProgramTest, RefusedNameKeepsTheFieldFocused) {
  start();
  clickOn(shell().docListView()->createButton());
  control::PopupCreateNew* dialog = shell().nameDialog();
  ASSERT_NE(dialog, nullptr);
  clickOn(dialog->nameField());
  ui->type("Sample Diagram");
  clickOn(dialog->confirmButton());
  ASSERT_EQ(shell().nameDialog(), dialog) << "an existing name must not be taken";
  ui->type(" 2");
  EXPECT_EQ(dialog->nameField()->text(), "Sample Diagram 2");
  clickOn(dialog->confirmButton());
  EXPECT_TRUE(ui->waitUntil([this] { return docOpen(); })) << "the corrected name creates the document";
}
