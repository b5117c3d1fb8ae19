// The device keys after a press on each kind of control of the editor, through the window:
// a button of the edit toolbar, a tab of the properties bar and a button of the menu bar, a
// zoom button and a control inside a pop-up. Whatever took the press, the Menu key opens the view menu and
// Back (Escape) answers with the save-changes question of the changed document.

#include "support/ProgramFixture.h"

#include "components/CustomAlert.h"
#include "components/framework/Controls.h"
#include "control/Notices.h"
#include "control/OnlineMenu.h"
#include "properties/Properties.h"
#include "properties/PropertiesToolBar.h"
#include "properties/ShapeProperties.h"
#include "properties/ZoomOptions.h"
#include "properties/colorpicker/DiagramsColorPicker.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <functional>

namespace {

const char* const kSaveQuestion = "This document has been modified. Save changes?";

class DeviceKeys : public apptest::ProgramTest {
 protected:
  properties::PropertiesToolBar& tools() { return properties::PropertiesToolBar::instance(); }
  properties::Properties& bar() { return properties::Properties::instance(); }
  view::Editor& editor() { return view::Editor::instance(); }

  // The sample open, with a new shape on it (so there is something to undo and to ask about).
  void openChangedSample() {
    start();
    clickOn(row("Sample Diagram.kvg")->openButton());
    ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
    ui->settle(600);
    QListWidget* tiles = view::UILibrary::instance().controlList()->list();
    ui->click(ui->at(tiles->viewport(), QRectF(tiles->visualItemRect(tiles->item(0))).center()));
    ui->click(ui->at(editor().viewport(), QPointF(editor().viewport()->width() * 0.7, editor().viewport()->height() * 0.6)));
    ui->settle(300);
    ASSERT_TRUE(model::KVDiagramModel::instance().hasDocChanges());
  }
  void selectShape() {
    view::ElementView* v = editor().pageViews().front();
    const QPoint vp = editor().mapFromScene(editor().getCurrentPage()->mapToScene(
        QPointF(v->x() + v->boxWidth() / 2, v->y() + v->boxHeight() / 2)));
    ui->click(ui->at(editor().viewport(), QPointF(vp)));
    ui->settle(300);
  }
};

TEST_F(DeviceKeys, MenuAndBackAnswerAfterEveryKindOfControl) {
  openChangedSample();
  struct Case {
    const char* control;
    std::function<void()> press;
  };
  const Case cases[] = {
      {"edit toolbar: Undo", [this] { clickOn(tools().undoButton()); }},
      {"edit toolbar: Redo", [this] { clickOn(tools().redoButton()); }},
      {"edit toolbar: Library", [this] { clickOn(tools().libraryButton()); }},
      {"edit toolbar: Copy",
       [this] {
         selectShape();
         clickOn(tools().copyButton());
       }},
      {"edit toolbar: Paste", [this] { clickOn(tools().pasteButton()); }},
      {"properties bar: the Text tab", [this] { clickOn(bar().textTab()); }},
      {"properties bar: the Shape tab", [this] { clickOn(bar().shapeTab()); }},
      {"zoom buttons: show all",
       [this] { clickOn(static_cast<properties::ZoomOptions*>(shell().zoomOptions())->showAllButton()); }},
      {"a pop-up's control: a colour of the fill palette",
       [this] {
         selectShape();
         properties::DiagramsColorPicker* fill = properties::ShapeProperties::instance().swatch();
         clickOn(fill);
         ASSERT_NE(fill->popup(), nullptr);
         clickOn(fill->popup()->standardPicker()->items().at(5));
       }},
      {"menu bar: Document", [this] { clickOn(static_cast<control::OnlineMenu*>(shell().onlineMenu())->button("Document")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    c.press();
    ui->key(Qt::Key_Menu);
    EXPECT_NE(shell().viewMenu(), nullptr) << "the Menu key did nothing";
    ui->key(Qt::Key_Escape);
    EXPECT_EQ(shell().viewMenu(), nullptr);
    EXPECT_EQ(control::notices().currentQuestion(), kSaveQuestion) << "Back did not answer";
    if (control::notices().currentQuestion().empty()) continue;
    answer("Cancel");
    ASSERT_TRUE(docOpen());
  }
}

}  // namespace
