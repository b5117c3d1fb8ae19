// A label edited through the window of the running program: the page's labels are drawn
// without any text editor; a double tap makes the one label an editor, typing changes it, a tap
// elsewhere stores the text and the editor goes again; undo brings the old text back, drawn
// exactly as before, and the saved archive holds the new text after redo.

#include "support/ProgramFixture.h"

#include "components/framework/Controls.h"
#include "connectors/DrawConnector.h"
#include "control/MainMenu.h"
#include "control/OrinWebUtils.h"
#include "model/namespaces/KVNamespace.h"
#include "operations/UndoRedoManager.h"
#include "properties/PropertiesToolBar.h"
#include "svg/DrawSVG.h"
#include "view/Editor.h"

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

namespace apptest {

namespace {

pugi::xml_node elementOf(const std::string& id) {
  return model::kv::childById(model::KVDiagramModel::instance().xmlDocContent(), id);
}

}  // namespace

class LabelEditingProgramTest : public ProgramTest {
 protected:
  view::Editor& editor() { return view::Editor::instance(); }
  properties::PropertiesToolBar& tools() { return properties::PropertiesToolBar::instance(); }

  QPoint onPage(QPointF p) {
    QPoint vp = editor().mapFromScene(editor().getCurrentPage()->mapToScene(p));
    return ui->at(editor().viewport(), QPointF(vp));
  }
  QRectF box(const std::string& id) {
    pugi::xml_node e = elementOf(id);
    return QRectF(e.attribute("x").as_double(), e.attribute("y").as_double(), e.attribute("width").as_double(),
                  e.attribute("height").as_double());
  }
  svg::DrawSVG* viewOf(const std::string& id) {
    for (auto* v : editor().pageViews())
      if (v->id() == id) return v;
    return nullptr;
  }
  // Every text editor item on the canvas.
  std::vector<QGraphicsTextItem*> textItems() {
    std::vector<QGraphicsTextItem*> out;
    for (QGraphicsItem* item : editor().scene()->items())
      if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) out.push_back(t);
    return out;
  }
  // The window's pixels inside a shape's box (less a margin for the selection frame).
  QImage inside(const std::string& id) {
    QRectF b = box(id).adjusted(4, 4, -4, -4);
    QRect r(onPage(b.topLeft()), onPage(b.bottomRight()));
    return ui->grab().copy(r);
  }
};

TEST_F(LabelEditingProgramTest, ALabelIsAnEditorOnlyWhileItIsEdited) {
  start();
  ASSERT_NE(row("Sample Diagram.kvg"), nullptr);
  clickOn(row("Sample Diagram.kvg")->openButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
  ui->settle(600);

  // A labelled shape of the sample.
  std::string id;
  for (pugi::xml_node n : model::KVDiagramModel::instance().xmlDocContent().children())
    if (std::string(n.attribute("type").value()) == "shape" && n.child("labeltext")) {
      id = model::kv::id(n);
      break;
    }
  ASSERT_FALSE(id.empty()) << "the sample has no labelled shape";
  const std::string old = elementOf(id).child_value("labeltext");
  svg::DrawSVG* view = viewOf(id);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->labelTextArea(), nullptr);
  EXPECT_EQ(view->labelTextArea()->text(), old);
  EXPECT_TRUE(textItems().empty()) << "labels that nobody edits hold text editors";
  const QPointF empty(900, 180);
  const QImage before = inside(id);

  // A double tap and a tap elsewhere without typing: nothing is recorded and the label looks
  // as before (its text is not left highlighted as selected).
  const size_t undoBefore = operations::UndoRedoManager::instance().undoStack().size();
  ui->click(onPage(box(id).center()));
  ui->settle(200);
  ui->doubleClick(onPage(box(id).center()));
  ui->settle(200);
  ASSERT_TRUE(view->isTextSelected);
  ui->click(onPage(empty));
  ui->settle(300);
  EXPECT_FALSE(view->isTextSelected);
  EXPECT_EQ(operations::UndoRedoManager::instance().undoStack().size(), undoBefore);
  EXPECT_TRUE(inside(id) == before) << "an edit without typing changed how the label looks";
  EXPECT_TRUE(textItems().empty());

  // Double tap: this label, and only it, becomes an editor with the keyboard focus.
  ui->click(onPage(box(id).center()));
  ui->settle(200);
  ui->doubleClick(onPage(box(id).center()));
  ui->settle(200);
  ASSERT_TRUE(view->isTextSelected);
  ASSERT_EQ(textItems().size(), 1u);
  EXPECT_EQ(textItems()[0], view->labelEditor());
  EXPECT_TRUE(view->labelEditor()->hasFocus());
  EXPECT_EQ(view->labelEditor()->textCursor().selectedText().toStdString(), old);

  ui->type("Checked twice");
  EXPECT_EQ(view->labelTextArea()->text(), "Checked twice");
  EXPECT_TRUE(elementOf(id).child_value("labeltext") == old) << "stored before editing ended";

  // A tap elsewhere ends editing: the text is stored and the editor goes.
  ui->click(onPage(empty));
  ui->settle(300);
  EXPECT_FALSE(view->isTextSelected);
  EXPECT_EQ(std::string(elementOf(id).child_value("labeltext")), "Checked twice");
  EXPECT_EQ(view->labelEditor(), nullptr);
  EXPECT_TRUE(textItems().empty());
  EXPECT_EQ(view->labelTextArea()->text(), "Checked twice");
  EXPECT_NE(inside(id), before) << "the new text is not drawn";

  // Undo: the old text, drawn as before the edit.
  clickOn(tools().undoButton());
  ui->settle(300);
  EXPECT_EQ(std::string(elementOf(id).child_value("labeltext")), old);
  EXPECT_EQ(view->labelTextArea()->text(), old);
  ui->click(onPage(empty));
  ui->settle(300);
  EXPECT_TRUE(inside(id) == before) << "the label looks different after an edit and its undo";
  EXPECT_TRUE(textItems().empty());

  // Redo and save: the archive holds the new label.
  clickOn(tools().redoButton());
  ui->settle(300);
  ASSERT_EQ(std::string(elementOf(id).child_value("labeltext")), "Checked twice");
  ui->click(onPage(empty));
  ui->settle(300);
  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr);
  clickOn(shell().viewMenu()->button("Save"));
  ASSERT_TRUE(ui->waitUntil([] { return !model::KVDiagramModel::instance().hasDocChanges(); }));
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_string(apptest::archivedContent(QDir(docsFolder()).filePath("Sample Diagram.kvg")).c_str()));
  pugi::xml_node stored = saved.document_element().find_child_by_attribute("kv:id", id.c_str());
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::string(stored.child_value("labeltext")), "Checked twice");
}

// A connector's label: a double tap on the line edits it, a tap elsewhere stores it; the
// connector holds an editor only meanwhile.
TEST_F(LabelEditingProgramTest, AConnectorLabelIsAnEditorOnlyWhileItIsEdited) {
  start();
  clickOn(row("Sample Diagram.kvg")->openButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
  ui->settle(600);

  // A level or upright connector of the sample: the middle of its box lies on its line.
  std::string id;
  for (pugi::xml_node n : model::KVDiagramModel::instance().xmlDocContent().children())
    if (std::string(n.attribute("type").value()) == "connector" &&
        (n.attribute("width").as_double() == 0 || n.attribute("height").as_double() == 0)) {
      id = model::kv::id(n);
      break;
    }
  ASSERT_FALSE(id.empty()) << "the sample has no straight connector";
  const QRectF line = box(id);
  const QPointF middle(line.x() + line.width() / 2, line.y() + line.height() / 2);
  svg::DrawSVG* view = viewOf(id);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(textItems().empty());

  ui->click(onPage(middle));
  ui->settle(200);
  ui->doubleClick(onPage(middle));
  ui->settle(200);
  ASSERT_TRUE(view->isTextSelected) << "the double tap did not reach the connector";
  ASSERT_EQ(textItems().size(), 1u);
  EXPECT_EQ(textItems()[0], view->labelEditor());
  EXPECT_TRUE(view->labelEditor()->isVisible());
  ui->type("on time");
  ui->click(onPage({900, 180}));
  ui->settle(300);
  EXPECT_FALSE(view->isTextSelected);
  EXPECT_EQ(std::string(elementOf(id).child_value("labeltext")), "on time");
  EXPECT_TRUE(textItems().empty());
  EXPECT_EQ(view->labelTextArea()->text(), "on time");
  auto* connector = qgraphicsitem_cast<connectors::DrawConnector*>(view);
  ASSERT_NE(connector, nullptr);
  ASSERT_NE(connector->label(), nullptr);
  EXPECT_TRUE(connector->label()->isVisible());
  EXPECT_EQ(connector->label()->text(), "on time");
}

}  // namespace apptest
