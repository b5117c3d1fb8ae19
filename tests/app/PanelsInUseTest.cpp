// The property panels, the edit toolbar and the zoom buttons in the running program, used
// through its window as a user does: a new document, three shapes from the palette, a fill
// from the swatch's palette, a stroke width from the drop-down, bold from the text panel,
// lock, undo and redo, the clipboard commands, align, a straight connector chosen with
// nothing selected, the zoom buttons; then save, and every change is in the saved content.

#include "support/ProgramFixture.h"

#include "control/OrinWebUtils.h"
#include "control/views/PopupCreateNew.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/NumberText.h"
#include "properties/ConnectorProperties.h"
#include "properties/CustomDropDown.h"
#include "properties/Properties.h"
#include "properties/PropertiesToolBar.h"
#include "properties/ShapeProperties.h"
#include "properties/StrokeProperties.h"
#include "properties/TextProperties.h"
#include "properties/ZoomOptions.h"
#include "properties/colorpicker/DiagramsColorPicker.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>

namespace apptest {

namespace {

pugi::xml_node elementOf(const std::string& id) {
  return model::kv::childById(model::KVDiagramModel::instance().xmlDocContent(), id);
}
std::string attr(const std::string& id, const char* name) { return elementOf(id).attribute(name).as_string(); }
double numAttr(const std::string& id, const char* name) { return platform::parseNumber(attr(id, name)); }

std::vector<std::string> pageIds() {
  std::vector<std::string> out;
  for (pugi::xml_node n : model::KVDiagramModel::instance().xmlDocContent().children())
    if (std::string t = n.attribute("type").as_string(); t == "shape" || t == "connector") out.push_back(model::kv::id(n));
  return out;
}

}  // namespace

class PanelsInUseTest : public ProgramTest {
 protected:
  properties::PropertiesToolBar& tools() { return properties::PropertiesToolBar::instance(); }
  properties::Properties& bar() { return properties::Properties::instance(); }
  view::Editor& editor() { return view::Editor::instance(); }

  // A page point (zoom 1, page at the origin) in the window.
  QPoint page(double x, double y) {
    const double z = editor().zoomPage();
    const auto o = editor().pagePosition();
    return ui->at(editor().viewport(), QPointF(x * z + o.x, y * z + o.y));
  }
  QPoint centreOf(const std::string& id) {
    return page(numAttr(id, "x") + numAttr(id, "width") / 2, numAttr(id, "y") + numAttr(id, "height") / 2);
  }
  void clickAt(QPoint p, int settleMs = 300) {
    ui->click(p);
    ui->settle(settleMs);
  }
  // Picks the component on the palette and taps the page; the new element's id.
  std::string insert(const std::string& component, double x, double y) {
    view::UILibrary& lib = view::UILibrary::instance();
    auto shown = [&] { return lib.controlList()->isVisible() && ui->at(lib.controlList(), QPointF(0, 0)).x() >= 40; };
    if (!shown()) {
      // The Library toggle shows the list when it becomes selected.
      if (tools().libraryButton()->selected()) clickOn(tools().libraryButton());
      clickOn(tools().libraryButton());
      ui->settle(400);
    }
    EXPECT_TRUE(shown()) << "the shape list did not come out";
    QListWidget* list = lib.controlList()->list();
    for (int i = 0; i < list->count(); ++i) {
      auto* item = static_cast<view::ControlItem*>(list->item(i));
      if (item->name() != component) continue;
      list->scrollToItem(item);
      ui->settle(100);
      clickAt(ui->at(list->viewport(), list->visualItemRect(item).center()));
      break;
    }
    const auto before = pageIds();
    clickAt(page(x, y), 400);
    for (const auto& id : pageIds())
      if (std::find(before.begin(), before.end(), id) == before.end()) return id;
    return {};
  }
  void choose(properties::CustomDropDown* d, int row) {
    clickOn(d);
    ASSERT_NE(d->list(), nullptr);
    ui->settle(100);
    clickOn(d->list()->rows()[static_cast<size_t>(row)]);
  }
  void tab(components::ToggleButton* t) {
    clickOn(t);
    ui->settle(700);
  }
  // An empty spot of the menu bar: closes pop-ups and touches nothing else.
  void pressAside() { clickAt(QPoint(ui->window()->width() - 60, 20)); }
  // A tap on the empty page first, then on the object (near its bottom right, clear of copies
  // that overlap it from the top left).
  void select(const std::string& id) {
    clickAt(page(1100, 700));
    clickAt(page(numAttr(id, "x") + numAttr(id, "width") * 0.8, numAttr(id, "y") + numAttr(id, "height") * 0.8));
  }
};

TEST_F(PanelsInUseTest, StyleArrangeAndEditThroughTheWindowThenSaveAndFindEveryChange) {
  start();
  // A new document.
  clickOn(shell().docListView()->createButton());
  ASSERT_NE(shell().nameDialog(), nullptr);
  clickOn(shell().nameDialog()->nameField());
  ui->type("Panels");
  clickOn(shell().nameDialog()->confirmButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
  ui->settle(600);
  ASSERT_TRUE(bar().isVisible());
  ASSERT_TRUE(tools().isVisible());
  QImage editor0 = ui->grab();
  QDir().mkpath("screens");
  editor0.save("screens/program_editor_panels.png");

  const std::string a = insert("Rectangle", 300, 150);
  const std::string b = insert("Rectangle", 420, 300);
  const std::string c = insert("Rectangle", 360, 450);
  ASSERT_FALSE(a.empty() || b.empty() || c.empty());

  // Fill through the swatch and its palette.
  ASSERT_EQ(pageIds().size(), 3u);
  select(a);
  ASSERT_EQ(bar().mode(), "property");
  properties::DiagramsColorPicker* fill = properties::ShapeProperties::instance().swatch();
  clickOn(fill);
  ASSERT_NE(fill->popup(), nullptr);
  ui->grab().save("screens/program_fill_popup.png");
  for (auto* cell : fill->popup()->standardPicker()->items())
    if (properties::DiagramsStandardColorPicker::palette()[static_cast<size_t>(cell->index)] == "0x25BF00") clickOn(cell);
  EXPECT_EQ(attr(a, "fill"), platform::formatNumber(0x25BF00));
  EXPECT_NE(fill->popup(), nullptr);
  pressAside();
  EXPECT_EQ(fill->popup(), nullptr);

  // Stroke width through the drop-down.
  tab(bar().connectorTab());
  choose(properties::StrokeProperties::instance().ddlStroke, 3);
  EXPECT_EQ(attr(a, "stroke-width"), "4");

  // Bold through the text panel.
  tab(bar().textTab());
  ui->grab().save("screens/program_text_panel.png");
  clickOn(properties::TextProperties::instance().boldButton());
  EXPECT_EQ(attr(a, "fontWeight"), "bold");

  // Undo and redo through the toolbar.
  clickOn(tools().undoButton());
  EXPECT_EQ(attr(a, "fontWeight"), "normal");
  clickOn(tools().redoButton());
  EXPECT_EQ(attr(a, "fontWeight"), "bold");

  // Lock: Cut goes off; unlock again.
  select(b);
  clickOn(tools().lockButton());
  EXPECT_EQ(attr(b, "isLocked"), "true");
  EXPECT_FALSE(tools().cutButton()->isEnabled());
  clickOn(tools().lockButton());
  EXPECT_EQ(attr(b, "isLocked"), "false");
  EXPECT_TRUE(tools().cutButton()->isEnabled());

  // Copy, paste, duplicate, cut and paste.
  ASSERT_EQ(pageIds().size(), 3u);
  select(c);
  clickOn(tools().copyButton());
  clickOn(tools().pasteButton());
  ui->settle(300);
  ASSERT_EQ(pageIds().size(), 4u);
  const std::string pasted = pageIds().back();
  EXPECT_EQ(numAttr(pasted, "x"), numAttr(c, "x") + 30);
  select(pasted);
  clickOn(tools().duplicateButton());
  ui->settle(300);
  ASSERT_EQ(pageIds().size(), 5u);
  const std::string duplicate = pageIds().back();
  select(duplicate);
  ASSERT_TRUE(tools().cutButton()->isEnabled());
  ASSERT_EQ(editor().getAllSelectedID(), std::vector<std::string>{duplicate});
  clickOn(tools().cutButton());
  ui->settle(300);
  EXPECT_EQ(pageIds().size(), 4u);
  select(pasted);
  clickOn(tools().deleteButton());
  ui->settle(300);
  EXPECT_EQ(pageIds().size(), 3u);

  // Align the three shapes left: a box drawn round them on the empty page selects them.
  clickAt(page(900, 600));
  ui->drag(page(250, 100), page(560, 560), 12);
  ui->settle(400);
  ASSERT_TRUE(tools().alignButton()->isEnabled());
  clickOn(tools().alignButton());
  ASSERT_NE(tools().alignPopup(), nullptr);
  ui->grab().save("screens/program_align_popup.png");
  clickOn(tools().alignPopup()->list()->rows()[0]);
  const double left = numAttr(a, "x");
  EXPECT_EQ(numAttr(b, "x"), left);
  EXPECT_EQ(numAttr(c, "x"), left);
  // Align put the shape list away; the Library toggle brings it back.
  EXPECT_FALSE(tools().libraryButton()->selected());
  clickOn(tools().libraryButton());
  ui->settle(400);
  EXPECT_TRUE(view::UILibrary::instance().controlList()->isVisible());
  EXPECT_GE(ui->at(view::UILibrary::instance().controlList(), QPointF(0, 0)).x(), 40);

  // "Straight" with nothing selected, then a connector from a to b.
  clickAt(page(900, 600));
  EXPECT_EQ(bar().mode(), "default");
  tab(bar().connectorTab());
  choose(properties::ConnectorProperties::instance().kindDropDown(), 2);
  EXPECT_EQ(bar().objDefaultConnectorProperties["name"], "Straight");
  select(a);
  const auto before = pageIds();
  // From a's right glue point to b's right glue point.
  ui->drag(page(numAttr(a, "x") + numAttr(a, "width"), numAttr(a, "y") + numAttr(a, "height") / 2),
           page(numAttr(b, "x") + numAttr(b, "width"), numAttr(b, "y") + numAttr(b, "height") / 2), 12);
  ui->settle(400);
  std::string conn;
  for (const auto& id : pageIds())
    if (std::find(before.begin(), before.end(), id) == before.end()) conn = id;
  ASSERT_FALSE(conn.empty()) << "no connector was drawn";
  EXPECT_EQ(attr(conn, "name"), "Straight");

  // Zoom buttons.
  QWidget* zoom = shell().zoomOptions();
  ASSERT_NE(zoom, nullptr);
  auto* buttons = dynamic_cast<properties::ZoomOptions*>(zoom);
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(zoom->geometry().bottomRight() + QPoint(1, 1),
            QPoint(ui->window()->width() - 20, ui->window()->height() - 20));
  clickOn(buttons->showAllButton());
  EXPECT_NE(editor().zoomPage(), 1);
  ui->grab().save("screens/program_zoom_show_all.png");
  clickOn(buttons->resetButton());
  EXPECT_EQ(editor().zoomPage(), 1);

  // Save from the view menu and read the saved content part.
  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr);
  clickOn(shell().viewMenu()->button("Save"));
  ASSERT_TRUE(ui->waitUntil([] { return !model::KVDiagramModel::instance().hasDocChanges(); }));
  QFile file(QDir(docsFolder()).filePath("Panels.kvg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::string content;
  for (auto& e : control::OrinWebUtils::readArchive(file.readAll()))
    if (e.name == "content.xml") content = e.data.toStdString();
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_string(content.c_str()));
  auto savedAttr = [&](const std::string& id, const char* name) {
    return std::string(model::kv::childById(saved.document_element(), id).attribute(name).as_string());
  };
  EXPECT_EQ(savedAttr(a, "fill"), platform::formatNumber(0x25BF00));
  EXPECT_EQ(savedAttr(a, "stroke-width"), "4");
  EXPECT_EQ(savedAttr(a, "fontWeight"), "bold");
  EXPECT_EQ(savedAttr(b, "isLocked"), "false");
  EXPECT_EQ(savedAttr(b, "x"), savedAttr(a, "x"));
  EXPECT_EQ(savedAttr(c, "x"), savedAttr(a, "x"));
  EXPECT_EQ(savedAttr(conn, "name"), "Straight");
  EXPECT_FALSE(model::kv::childById(saved.document_element(), pasted));
}

}  // namespace apptest
