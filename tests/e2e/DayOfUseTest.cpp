// A day of local use through the window, the program started as main() starts it: open the
// sample from the list, insert shapes from the palette, draw a connector between them, move
// one, label the other, check the selection frame, zoom with the wheel, save with the Menu key,
// go back to the list, reopen and find every change in the saved archive. Then the editor as
// a program: a start with a document file opens it, and so does a launch while it runs.

#include "support/ProgramFixture.h"

#include "components/framework/Controls.h"
#include "control/MainMenu.h"
#include "control/Notices.h"
#include "control/OrinWebUtils.h"
#include "model/namespaces/KVNamespace.h"
#include "properties/PropertiesToolBar.h"
#include "view/Editor.h"
#include "view/ViewAccess.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <cmath>
#include <set>

using model::KVDiagramModel;
namespace va = view::va;

namespace {

QString diagramsBinary() { return QDir(QCoreApplication::applicationDirPath()).filePath("diagrams"); }

bool near(QRgb a, QRgb b, int slack = 40) {
  return std::abs(qRed(a) - qRed(b)) <= slack && std::abs(qGreen(a) - qGreen(b)) <= slack &&
         std::abs(qBlue(a) - qBlue(b)) <= slack;
}

class DayOfUse : public apptest::ProgramTest {
 protected:
  view::Editor& editor() { return view::Editor::instance(); }
  // A point of the page (page units) in window coordinates.
  QPoint onPage(QPointF p) {
    QPoint vp = editor().mapFromScene(editor().getCurrentPage()->mapToScene(p));
    return ui->at(editor().viewport(), QPointF(vp));
  }
  std::set<std::string> ids() {
    std::set<std::string> out;
    for (auto* v : editor().pageViews()) out.insert(v->id());
    return out;
  }
  view::ElementView* viewOf(const std::string& id) {
    for (auto* v : editor().pageViews())
      if (v->id() == id) return v;
    return nullptr;
  }
  pugi::xml_node element(const std::string& id) {
    return KVDiagramModel::instance().xmlDocContent().find_child_by_attribute("kv:id", id.c_str());
  }
  QRectF box(const std::string& id) {
    pugi::xml_node e = element(id);
    return QRectF(e.attribute("x").as_double(), e.attribute("y").as_double(), e.attribute("width").as_double(),
                  e.attribute("height").as_double());
  }
  // Picks the palette's first tile and taps the page there; the new shape's id.
  std::string insertAt(QPointF page) {
    QListWidget* tiles = view::UILibrary::instance().controlList()->list();
    const std::set<std::string> before = ids();
    ui->click(ui->at(tiles->viewport(), QRectF(tiles->visualItemRect(tiles->item(0))).center()));
    ui->click(onPage(page));
    ui->settle(300);
    for (const std::string& id : ids())
      if (!before.count(id)) return id;
    return {};
  }
  // The glue point of a shape nearest to a page point, in page units.
  QPointF gluePointNear(const std::string& id, QPointF towards) {
    view::ElementView* v = viewOf(id);
    std::vector<double> g = va::gluePoints(v);
    QPointF best;
    double bestD = 1e18;
    for (size_t i = 0; i + 1 < g.size(); i += 2) {
      QPointF p(v->x() + g[i], v->y() + g[i + 1]);
      double d = std::hypot(p.x() - towards.x(), p.y() - towards.y());
      if (d < bestD) bestD = d, best = p;
    }
    return best;
  }
};

TEST_F(DayOfUse, LocalDocumentFromListToSavedArchive) {
  start();
  ASSERT_NE(row("Sample Diagram.kvg"), nullptr);
  clickOn(row("Sample Diagram.kvg")->openButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
  ui->settle(600);
  const size_t sampleObjects = editor().pageViews().size();
  EXPECT_EQ(sampleObjects, 7u);

  // The palette's tiles are on the screen: the tile's ground colour shows at its edge.
  {
    QListWidget* tiles = view::UILibrary::instance().controlList()->list();
    ASSERT_GT(tiles->count(), 0);
    const QRect tile = tiles->visualItemRect(tiles->item(0));
    const QImage seen = ui->grab();
    seen.save(QCoreApplication::applicationDirPath() + "/screens/day-editor.png");
    const QPoint edge = ui->at(tiles->viewport(), QPointF(tile.left() + 2, tile.center().y()));
    EXPECT_TRUE(near(seen.pixel(edge), qRgb(0x94, 0xE7, 0x74), 50))
        << "no tile ground at the tile: " << std::hex << seen.pixel(edge);
  }

  // Two shapes from the palette.
  const std::string a = insertAt({300, 520});
  ASSERT_FALSE(a.empty()) << "pick a tile, tap the page: no shape";
  const std::string b = insertAt({720, 540});
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(editor().pageViews().size(), sampleObjects + 2);

  // A connector from a glue point of the first to a glue point of the second.
  const QRectF boxA = box(a), boxB = box(b);
  ui->click(onPage(boxA.center()));
  const QPointF from = gluePointNear(a, boxB.center()), to = gluePointNear(b, boxA.center());
  const std::set<std::string> beforeConnector = ids();
  ui->drag(onPage(from), onPage(to), 12);
  ui->settle(300);
  std::string c;
  for (const std::string& id : ids())
    if (!beforeConnector.count(id)) c = id;
  ASSERT_FALSE(c.empty()) << "dragging from a glue point drew no connector";
  EXPECT_EQ(std::string(element(c).attribute("startShapeID").value()), a);
  EXPECT_EQ(std::string(element(c).attribute("endShapeID").value()), b);
  const std::string routeBefore = std::string(element(c).attribute("x").value()) + "," + element(c).attribute("y").value() +
                                  "," + element(c).attribute("width").value() + "," + element(c).attribute("height").value();

  // Drag the first shape 100 down: the connector follows.
  const QPointF emptyPage(900, 180);
  ui->click(onPage(emptyPage));  // a tap on the empty page selects nothing
  // (in 2-pixel steps, as a pointer reports them: the drag counts from the first move)
  ui->drag(onPage(boxA.center()), onPage(boxA.center() + QPointF(0, 100)), 50);
  ui->settle(300);
  const double movedY = box(a).y();
  EXPECT_NEAR(movedY, boxA.y() + 100, 3) << "the shape did not follow the finger";
  const std::string routeAfter = std::string(element(c).attribute("x").value()) + "," + element(c).attribute("y").value() +
                                 "," + element(c).attribute("width").value() + "," + element(c).attribute("height").value();
  EXPECT_NE(routeAfter, routeBefore) << "the connector stayed where it was";
  EXPECT_EQ(std::string(element(c).attribute("startShapeID").value()), a) << "the move broke the glue";

  // Label the second shape: double-click, type, tap outside.
  ui->doubleClick(onPage(box(b).center()));
  ui->settle(200);
  ui->type("Morning check");
  ui->click(onPage(emptyPage));
  ui->settle(300);
  EXPECT_EQ(std::string(element(b).child_value("labeltext")), "Morning check");

  // Select it: the frame surrounds the shape on all four sides.
  ui->click(onPage(box(b).center()));
  ui->settle(300);
  {
    const QImage seen = ui->grab();
    seen.save(QCoreApplication::applicationDirPath() + "/screens/day-selection.png");
    const QRectF r = box(b);
    const QRgb frame = qRgb(0x94, 0xE7, 0x74);
    auto frameNear = [&](QPointF pagePoint, QPoint step) {
      const QPoint p = onPage(pagePoint);
      for (int i = -2; i <= 12; ++i) {
        const QPoint q = p + step * i;
        if (seen.rect().contains(q) && near(seen.pixel(q), frame, 30)) return true;
      }
      return false;
    };
    EXPECT_TRUE(frameNear({r.left(), r.top() + r.height() / 4}, {-1, 0})) << "no frame left of the shape";
    EXPECT_TRUE(frameNear({r.right(), r.top() + r.height() / 4}, {1, 0})) << "no frame right of the shape";
    // (a quarter along, clear of the glue dots at the middles)
    EXPECT_TRUE(frameNear({r.left() + r.width() / 4, r.top()}, {0, -1})) << "no frame above the shape";
    EXPECT_TRUE(frameNear({r.left() + r.width() / 4, r.bottom()}, {0, 1})) << "no frame below the shape";
  }

  // The wheel with Ctrl zooms in.
  const double zoom = editor().zoomPage();
  ui->wheel(onPage(box(b).center()), 120, Qt::ControlModifier);
  ui->settle(200);
  EXPECT_GT(editor().zoomPage(), zoom) << "Ctrl+wheel did not zoom";

  // Save with the Menu key, then Back to the list.
  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr) << "the Menu key did not open the view menu";
  clickOn(shell().viewMenu()->button("Save"));
  ASSERT_TRUE(ui->waitUntil([] { return !KVDiagramModel::instance().hasDocChanges(); })) << control::notices().currentTip();
  ui->key(Qt::Key_Escape);
  ASSERT_TRUE(ui->waitUntil([this] { return shell().docListView() != nullptr && !docOpen(); }));
  EXPECT_EQ(control::notices().currentQuestion(), "") << "saved: nothing to ask";

  // The saved archive holds every change.
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_string(apptest::archivedContent(QDir(apptest::docsFolder()).filePath("Sample Diagram.kvg")).c_str()));
  auto savedElement = [&](const std::string& id) { return saved.document_element().find_child_by_attribute("kv:id", id.c_str()); };
  ASSERT_TRUE(savedElement(a));
  ASSERT_TRUE(savedElement(b));
  ASSERT_TRUE(savedElement(c));
  EXPECT_DOUBLE_EQ(savedElement(a).attribute("y").as_double(), movedY);
  EXPECT_EQ(std::string(savedElement(b).child_value("labeltext")), "Morning check");
  EXPECT_EQ(std::string(savedElement(c).attribute("startShapeID").value()), a);
  EXPECT_EQ(std::string(savedElement(c).attribute("endShapeID").value()), b);

  // Reopen: the page shows them all.
  ui->settle(200);
  clickOn(row("Sample Diagram.kvg")->openButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
  ui->settle(400);
  EXPECT_EQ(editor().pageViews().size(), sampleObjects + 3);
  EXPECT_NE(viewOf(c), nullptr);
}

// Started with a document file, as a file manager starts it, the editor takes the pointer as
// it does for a document opened from the list: a shape from the palette, a drag, a save.
TEST_F(DayOfUse, StartedWithADocumentFileTheEditorTakesThePointer) {
  QDir().mkpath(apptest::docsFolder());
  const QString file = QDir(apptest::docsFolder()).filePath("Started.kvg");
  ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("assets/sampledoc/Sample Diagram.kvg"), file));
  startWithDocument(file);
  EXPECT_EQ(shell().docListView(), nullptr) << "the list is never shown";
  // Nothing has been done yet: the toolbar must not offer an undo or a redo.
  EXPECT_FALSE(properties::PropertiesToolBar::instance().undoButton()->isEnabled());
  EXPECT_FALSE(properties::PropertiesToolBar::instance().redoButton()->isEnabled());
  const size_t sampleObjects = editor().pageViews().size();

  const std::string a = insertAt({300, 520});
  ASSERT_FALSE(a.empty()) << "pick a tile, tap the page: no shape";
  EXPECT_EQ(editor().pageViews().size(), sampleObjects + 1);
  const QRectF before = box(a);
  ui->click(onPage({900, 180}));
  ui->drag(onPage(before.center()), onPage(before.center() + QPointF(120, 0)), 60);
  ui->settle(300);
  EXPECT_NEAR(box(a).x(), before.x() + 120, 3) << "the shape did not follow the finger";

  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr);
  clickOn(shell().viewMenu()->button("Save"));
  ASSERT_TRUE(ui->waitUntil([] { return !KVDiagramModel::instance().hasDocChanges(); })) << control::notices().currentTip();
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_string(apptest::archivedContent(file).c_str()));
  pugi::xml_node e = saved.document_element().find_child_by_attribute("kv:id", a.c_str());
  ASSERT_TRUE(e) << "the new shape is not in the saved file";
  EXPECT_NEAR(e.attribute("x").as_double(), before.x() + 120, 3);
}

// A press outside the view menu only closes it: the tile picked on the palette inserts
// nothing and the shape under the press is not selected.
TEST_F(DayOfUse, APressOutsideTheViewMenuOnlyClosesIt) {
  start();
  clickOn(row("Sample Diagram.kvg")->openButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
  ui->settle(600);
  const std::set<std::string> before = ids();
  const std::string shape = *before.begin();
  const QPointF onShape = box(shape).center();

  QListWidget* tiles = view::UILibrary::instance().controlList()->list();
  ui->click(ui->at(tiles->viewport(), QRectF(tiles->visualItemRect(tiles->item(0))).center()));
  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr);
  ui->click(onPage({900, 180}));
  ui->settle(200);
  EXPECT_EQ(shell().viewMenu(), nullptr) << "the press outside did not close the menu";
  EXPECT_EQ(ids(), before) << "the press outside the menu inserted the picked shape";

  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr);
  ui->click(onPage(onShape));
  ui->settle(200);
  EXPECT_EQ(shell().viewMenu(), nullptr);
  EXPECT_TRUE(editor().getAllSelectedID().empty()) << "the press outside the menu selected the shape under it";
  EXPECT_EQ(ids(), before);

  // The next press is the canvas's again (it inserts the picked shape, or selects).
  ui->click(onPage(onShape));
  ui->settle(200);
  EXPECT_TRUE(!editor().getAllSelectedID().empty() || ids() != before) << "the canvas took no press after the menu";
}

}  // namespace

// The editor as a program: started with a document file it opens the file; started again
// with another file while it runs, the running editor opens that one.
TEST(Program, LaunchesWithADocumentFile) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
  env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
  env.insert("XDG_RUNTIME_DIR", home.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  // A channel of this test's own, so that no editor the user runs takes the launches.
  env.insert("DIAGRAMS_LAUNCH_CHANNEL", QString("diagrams-e2e-%1").arg(QCoreApplication::applicationPid()));
  QDir(home.path()).mkpath("Documents/Diagrams");
  QString sample = QDir(QCoreApplication::applicationDirPath()).filePath("assets/sampledoc/Sample Diagram.kvg");
  QString first = home.filePath("Documents/Diagrams/First.kvg"), second = home.filePath("Second.kvg");
  QFile::copy(sample, first);
  QFile::copy(sample, second);

  // A start with a file: the screenshot report says a document is open.
  QProcessEnvironment once = env;
  once.insert("DIAGRAMS_SCREENSHOT", home.filePath("first.png"));
  once.insert("DIAGRAMS_EXIT_AFTER_SCREENSHOT", "1");
  QProcess p;
  p.setProcessEnvironment(once);
  p.start(diagramsBinary(), {first});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_TRUE(QString(p.readAllStandardOutput()).contains("docOpen=1"));

  // A start timed from outside ends right after the first frame that shows the page.
  QProcessEnvironment timed = env;
  timed.insert("DIAGRAMS_EXIT_AFTER_PAGE_FRAME", "1");
  QProcess t;
  t.setProcessEnvironment(timed);
  t.start(diagramsBinary(), {first});
  ASSERT_TRUE(t.waitForFinished(60000));
  EXPECT_TRUE(QString(t.readAllStandardOutput()).contains("page painted docOpen=1"));

  // A running editor, then a second launch with another file.
  QProcessEnvironment running = env;
  running.insert("DIAGRAMS_REPORT_OPEN", "1");
  QProcess editor;
  editor.setProcessEnvironment(running);
  editor.start(diagramsBinary(), {});
  ASSERT_TRUE(editor.waitForStarted(10000));
  QString seen;
  for (int i = 0; i < 300 && !seen.contains("list shown"); ++i) {
    editor.waitForReadyRead(100);
    seen += editor.readAllStandardOutput();
  }
  ASSERT_TRUE(seen.contains("list shown")) << seen.toStdString();
  QProcess launch;
  launch.setProcessEnvironment(env);
  launch.start(diagramsBinary(), {second});
  ASSERT_TRUE(launch.waitForFinished(30000));
  EXPECT_EQ(launch.exitCode(), 0);
  for (int i = 0; i < 300 && !seen.contains("opened Second.kvg"); ++i) {
    editor.waitForReadyRead(100);
    seen += editor.readAllStandardOutput();
  }
  EXPECT_TRUE(seen.contains("opened Second.kvg")) << seen.toStdString();
  editor.kill();
  editor.waitForFinished(5000);
}
