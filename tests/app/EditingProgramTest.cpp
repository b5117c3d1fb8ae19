// Sketching, the long press and the add-next tiles as a user meets them: the program started
// as main() starts it, the sample opened from the first screen, and every press, move and
// release sent to the top-level window.
#include "support/ProgramFixture.h"

#include "components/framework/Controls.h"
#include "control/views/DocListView.h"
#include "model/namespaces/KVNamespace.h"
#include "operations/UndoRedoManager.h"
#include "properties/PropertiesToolBar.h"
#include "view/Editor.h"
#include "view/GlueGeometry.h"
#include "view/PopupListMenu.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <QDir>
#include <QListWidget>

#include <cmath>

namespace {

using Path = std::vector<QPointF>;

class EditingProgramTest : public apptest::ProgramTest {
 protected:
  void openSample() {
    start();
    control::DocumentListItemRender* sample = row("Sample Diagram.kvg");
    ASSERT_NE(sample, nullptr);
    clickOn(sample->openButton());
    ASSERT_TRUE(ui->waitUntil([this] { return docOpen() && ed().getCurrentPage() && !ed().pageViews().empty(); }));
    ui->settle(400);
  }
  view::Editor& ed() { return view::Editor::instance(); }
  pugi::xml_node element(const std::string& id) { return model::kv::childById(ed().xmlPage(), id); }
  std::string attr(const std::string& id, const char* name) { return element(id).attribute(name).as_string(); }
  // A page point in window coordinates.
  QPoint win(QPointF page) {
    auto p = ed().toStage({page.x(), page.y()});
    return ui->at(ed().viewport(), QPointF(p.x, p.y));
  }
  // A finger stroke along page points: a move about every 10 pixels, 20 ms apart.
  void stroke(const Path& page) {
    ui->press(win(page.front()));
    for (size_t i = 1; i < page.size(); ++i) {
      QPoint a = win(page[i - 1]), b = win(page[i]);
      int n = std::max(1, int(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) / 10)));
      for (int k = 1; k <= n; ++k) ui->move(a + (b - a) * k / n);
    }
    ui->release(win(page.back()));
  }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (auto* v : ed().pageViews()) out.push_back(v->id());
    return out;
  }
  std::vector<std::string> addedSince(const std::vector<std::string>& before) {
    std::vector<std::string> out;
    for (const auto& id : ids())
      if (std::find(before.begin(), before.end(), id) == before.end()) out.push_back(id);
    return out;
  }
  void clickTile(const std::string& name) {
    view::PopupListMenu* menu = ed().popupListMenu();
    ASSERT_NE(menu, nullptr);
    QListWidget* list = menu->listControls();
    for (int i = 0; i < list->count(); ++i) {
      if (static_cast<view::ControlItem*>(list->item(i))->name() != name) continue;
      ui->click(ui->at(list->viewport(), QRectF(list->visualItemRect(list->item(i))).center()));
      ui->settle(200);
      return;
    }
    ADD_FAILURE() << "no tile " << name;
  }
  void save(const char* file) {
    QDir().mkpath("screens");
    ui->grab().save(QString("screens/") + file);
  }
};

Path box(QRectF b) { return {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft(), b.topLeft()}; }

TEST_F(EditingProgramTest, SketchedShapesGoInAtTheStrokeAndAZRemovesOnlyTheTopmost) {
  openSample();
  ed().setSketchMode(true);
  ui->settle(600);
  ASSERT_NE(ed().gesture(), nullptr);
  auto before = ids();
  // A rectangle on the empty page below the sample's shapes, drawn clockwise.
  stroke(box({150, 420, 200, 120}));
  auto added = addedSince(before);
  ASSERT_EQ(added.size(), 1u);
  const std::string low = added.front();
  EXPECT_EQ(attr(low, "name"), "Rectangle");
  EXPECT_NEAR(element(low).attribute("x").as_double(), 147, 2);
  EXPECT_NEAR(element(low).attribute("width").as_double(), 206, 2);
  EXPECT_FALSE(ed().inkLayer()->graphics().empty());
  save("program-sketch-ink.png");
  ui->settle(200);
  EXPECT_TRUE(ed().inkLayer()->graphics().empty());
  // An ellipse over its lower part, drawn clockwise from its bottom (on empty page: a press
  // on the selected rectangle would move it or start a connector).
  Path loop;
  for (int i = 0; i <= 36; ++i) {
    double a = (90 + i * 10) * M_PI / 180;
    loop.push_back({330 + 120 * std::cos(a), 600 + 70 * std::sin(a)});
  }
  before = ids();
  stroke(loop);
  added = addedSince(before);
  ASSERT_EQ(added.size(), 1u);
  const std::string high = added.front();
  EXPECT_EQ(attr(high, "name"), "Ellipse");
  ui->settle(300);
  // A Z whose box holds a corner of each takes the upper one only.
  stroke({{120, 520}, {240, 520}, {120, 600}, {240, 600}});
  ui->settle(300);
  EXPECT_FALSE(element(high));
  EXPECT_TRUE(element(low));
  operations::UndoRedoManager::instance().undo();
  ui->settle(200);
  EXPECT_TRUE(element(high));
  // Undo of the sketched insertion removes it again.
  operations::UndoRedoManager::instance().undo();
  EXPECT_FALSE(element(high));
  // A short stroke does nothing.
  before = ids();
  stroke({{500, 450}, {512, 452}, {512, 462}});
  ui->settle(300);
  EXPECT_TRUE(addedSince(before).empty());
  EXPECT_EQ(ids().size(), before.size());
}

TEST_F(EditingProgramTest, LongPressReplacesAGluedShapeAndTheAddNextTilesGlueANewOne) {
  openSample();
  // The sample's last rectangle (at 500, 220, 120 x 80) and the connector that ends on it.
  std::string rect, straight;
  for (pugi::xml_node n : ed().xmlPage().children())
    if (std::string_view(n.attribute("x").as_string()) == "500" && std::string_view(n.attribute("y").as_string()) == "220")
      rect = model::kv::id(n);
  ASSERT_FALSE(rect.empty());
  for (pugi::xml_node n : ed().xmlPage().children())
    if (rect == n.attribute("endShapeID").as_string()) straight = model::kv::id(n);
  ASSERT_FALSE(straight.empty());
  // A press that moves off before 400 ms opens nothing.
  QPoint held = win({560, 260});
  ui->press(held);
  for (int i = 1; i <= 4; ++i) ui->move(held + QPoint(3 * i, 0));
  ui->settle(400);
  ui->release(held + QPoint(12, 0));
  ui->settle(200);
  EXPECT_EQ(ed().popupListMenu(), nullptr);
  operations::UndoRedoManager::instance().undo();
  ui->settle(200);
  // Held still: the replace menu opens beside the shape.
  ui->press(held);
  ui->settle(400);
  ASSERT_NE(ed().popupListMenu(), nullptr);
  ui->release(held);
  ui->settle(200);
  ASSERT_NE(ed().popupListMenu(), nullptr);
  EXPECT_EQ(ed().popupListMenu()->mode(), "replace");
  save("program-replace-menu.png");
  std::string label = element(rect).child("labeltext").text().get();
  std::string fill = attr(rect, "fill");
  clickTile("Ellipse");
  EXPECT_EQ(ed().popupListMenu(), nullptr);
  EXPECT_EQ(attr(rect, "name"), "Ellipse");
  EXPECT_EQ(attr(rect, "x"), "500");
  EXPECT_EQ(attr(rect, "width"), "120");
  EXPECT_EQ(element(rect).child("labeltext").text().get(), label);
  EXPECT_EQ(attr(rect, "fill"), fill);
  EXPECT_EQ(attr(straight, "endShapeID"), rect);

  // From the replaced shape's right glue point out onto the empty page: the tile menu.
  ui->click(win({560, 260}));
  ui->settle(200);
  auto pts = view::glue::pairedPoints(attr(rect, "gluepoints"));
  auto right = std::max_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.x < b.x; });
  ASSERT_NE(right, pts.end());
  QPointF from(500 + right->x, 220 + right->y);
  auto before = ids();
  ui->drag(win(from), win(from + QPointF(180, 0)), 10);
  ui->settle(200);
  ASSERT_NE(ed().popupListMenu(), nullptr);
  EXPECT_EQ(ed().popupListMenu()->mode(), "normal");
  save("program-add-next-menu.png");
  auto drawn = addedSince(before);
  ASSERT_EQ(drawn.size(), 1u);
  before = ids();
  clickTile("Triangle");
  auto tile = addedSince(before);
  ASSERT_EQ(tile.size(), 1u);
  EXPECT_EQ(attr(tile.front(), "name"), "Triangle");
  EXPECT_EQ(attr(drawn.front(), "endShapeID"), tile.front());
  EXPECT_EQ(attr(drawn.front(), "startShapeID"), rect);
}

// A locked shape keeps its kind and its existence: the toolbar's Delete is off for it, and
// so are the shape menu's Duplicate and Delete after a long press; a picked tile replaces it not.
TEST_F(EditingProgramTest, ALongPressOnALockedShapeNeitherReplacesNorDeletesIt) {
  openSample();
  view::ElementView* v = nullptr;
  for (auto* e : ed().pageViews())
    if (std::string(e->xmlData().attribute("type").as_string()) == "shape") v = e;
  ASSERT_NE(v, nullptr);
  const std::string id = v->id();
  const std::string name = attr(id, "name");
  const QPointF centre(v->x() + v->boxWidth() / 2, v->y() + v->boxHeight() / 2);
  ui->click(win(centre));
  ui->settle(200);
  properties::PropertiesToolBar& tools = properties::PropertiesToolBar::instance();
  clickOn(tools.lockButton());
  ASSERT_EQ(attr(id, "isLocked"), "true");
  EXPECT_FALSE(tools.deleteButton()->isEnabled());

  ui->press(win(centre));
  ui->settle(500);
  ui->release(win(centre));
  ui->settle(200);
  view::PopupListMenu* menu = ed().popupListMenu();
  ASSERT_NE(menu, nullptr) << "the hold opens the shape menu as on any shape";
  EXPECT_FALSE(menu->btnDelete()->isEnabled());
  EXPECT_FALSE(menu->btnDuplicate()->isEnabled());
  const size_t objects = ids().size();
  clickOn(menu->btnDelete());
  ASSERT_TRUE(element(id)) << "the menu deleted the locked shape";
  if (ed().popupListMenu()) clickOn(ed().popupListMenu()->btnDuplicate());
  EXPECT_EQ(ids().size(), objects) << "the menu duplicated the locked shape";
  if (ed().popupListMenu()) clickTile(name == "Ellipse" ? "Rectangle" : "Ellipse");
  EXPECT_EQ(attr(id, "name"), name) << "the menu replaced the locked shape";
  EXPECT_EQ(attr(id, "isLocked"), "true");
}

}  // namespace
