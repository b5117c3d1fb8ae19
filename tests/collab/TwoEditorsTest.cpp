// Two users on one server document: this process runs the program as main() starts it (user
// Ann, her canvas), and a second process runs Bob's collaborator (the real collaboration
// client and edit operations on a canvas page of its own). Ann's edits are made with the
// pointer at her window; Bob's side is read back from its page.
#include "support/CollabPeerProcess.h"
#include "support/CollabProgramFixture.h"

#include "app/Program.h"
#include "business/DocCollabrations.h"
#include "control/CreateLayout.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Clock.h"
#include "platform/Xml.h"
#include "server/ValidateLogin.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/transform/TransformTool.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QFile>
#include <QGraphicsItem>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace {

using model::ManageModel;
using namespace collabtest;

// Bob's collaborator.
class Peer : public testsupport::CollabPeerProcess {
 public:
  Peer(const std::string& broker, const std::string& docId, const std::string& session, const QString& page)
      : CollabPeerProcess({kBob, docId, broker, kAnn + "," + kBob, session, page, {}, 5000}) {}
  // Started and ready for commands.
  bool started() { return process.waitForStarted(5000) && waitLine("ready"); }
  bool waitLine(const std::string& line) { return waitFor([&] { return hasLine(line); }); }
  // Bob's page as it is now.
  std::unique_ptr<pugi::xml_document> page(const QString& file) {
    lines.erase(std::remove(lines.begin(), lines.end(), "dumped"), lines.end());
    send("dump " + file.toStdString());
    if (!waitLine("dumped")) return nullptr;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    auto doc = std::make_unique<pugi::xml_document>();
    const QByteArray text = f.readAll();
    if (!doc->load_buffer(text.constData(), text.size())) return nullptr;
    return doc;
  }
};

struct Geometry {
  double x, y, w, h;
  bool operator==(const Geometry& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& os, const Geometry& g) {
  return os << g.x << "," << g.y << " " << g.w << "x" << g.h;
}
Geometry geometry(pugi::xml_node e) {
  return {e.attribute("x").as_double(), e.attribute("y").as_double(), e.attribute("width").as_double(),
          e.attribute("height").as_double()};
}
int copies(pugi::xml_node page, const std::string& id) {
  int n = 0;
  for (pugi::xml_node c : page.children())
    if (model::kv::id(c) == id) ++n;
  return n;
}

class TwoEditorsTest : public CollabProgramTest {
 protected:
  view::Editor& editor() { return view::Editor::instance(); }
  pugi::xml_node annElement(const std::string& id) { return model::kv::childById(editor().xmlPage(), id); }
  // A page point of Ann's canvas in window coordinates.
  QPoint atPage(double x, double y) {
    platform::Point p = editor().toStage({x, y});
    return ui->at(editor().viewport(), QPointF(p.x, p.y));
  }
  void clickAt(QPoint p) {
    ui->click(p);
    ui->settle(200);
  }

  QTemporaryDir dir;
};

TEST_F(TwoEditorsTest, EditsOfOneAppearInTheOtherAndClosingStopsPublishing) {
  startProgram();
  ManageModel& m = ManageModel::instance();

  // Both users have a session on the application server; the broker takes each user name with
  // its session id.
  const std::vector<std::string> sessions = loginInTurn({{kBob, "bob pw"}, {kAnn, "ann pw"}});
  const std::string& bobSession = sessions[0];
  const std::string& annSession = sessions[1];
  ASSERT_NE(annSession, bobSession);
  ASSERT_TRUE(broker.allow(kAnn, annSession)) << broker.log();
  ASSERT_TRUE(broker.allow(kBob, bobSession)) << broker.log();

  // Bob has the document open first.
  QFile page(dir.filePath("page.xml"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write(kPlanPage);
  page.close();
  Peer bob(broker.uri(), docId, bobSession, page.fileName());
  ASSERT_TRUE(bob.started());
  bob.send("open");
  ASSERT_TRUE(bob.waitLine("subscribed")) << broker.log();

  // Ann opens it: each sees the other.
  business::DocCollabrations& collab = business::DocCollabrations::instance();
  int annReplays = 0;
  collab.onReplayed = [&](const std::string&, const QJsonObject&) { ++annReplays; };
  control::CreateLayout::instance().openWebFile(docId);
  ASSERT_TRUE(waitFor([&] { return model::KVDiagramModel::instance().isDocumentRendered && collab.isStarted(); }));
  ASSERT_TRUE(waitFor([&] { return m.arrOnlineUsers.count(kBob) && m.arrOnlineUsers.at(kBob).online; }))
      << "Ann never saw Bob";
  ASSERT_TRUE(bob.waitLine("online 1")) << "Bob never saw Ann";
  EXPECT_TRUE(collab.boolVexaUpdate());
  ASSERT_TRUE(annElement("a"));

  // A move: tap to select, then drag the shape.
  clickAt(atPage(160, 140));
  ui->drag(atPage(160, 140), atPage(260, 190));
  ui->settle(300);
  const Geometry moved = geometry(annElement("a"));
  ASSERT_NE(moved.x, 100) << "the drag did not move the shape";
  ASSERT_TRUE(bob.waitLine("replayed MoveOperation a"));

  // A resize from the selection frame's handle.
  ASSERT_NE(editor().transformTool()->scaleHandle(), nullptr);
  QGraphicsItem* handle = editor().transformTool()->scaleHandle();
  const QPoint corner = ui->at(editor().viewport(), editor().mapFromScene(handle->sceneBoundingRect().center()));
  ui->drag(corner, corner + QPoint(60, 40));
  ui->settle(300);
  const Geometry resized = geometry(annElement("a"));
  ASSERT_GT(resized.w, moved.w) << "the handle drag did not resize the shape";
  ASSERT_TRUE(bob.waitLine("replayed ScaleOperation a"));

  // An addition from the palette: pick Rectangle, tap the canvas.
  QListWidget* list = view::UILibrary::instance().controlList()->list();
  ASSERT_TRUE(list->isVisible());
  int row = -1;
  for (int i = 0; i < list->count(); ++i)
    if (static_cast<view::ControlItem*>(list->item(i))->name() == "Rectangle") row = i;
  ASSERT_GE(row, 0);
  list->scrollToItem(list->item(row));
  clickAt(ui->at(list->viewport(), list->visualItemRect(list->item(row)).center()));
  ASSERT_TRUE(editor().xmlSelectedControl()) << "the tile did not pick";
  const size_t before = editor().pageViews().size();
  clickAt(atPage(600, 420));
  ASSERT_TRUE(waitFor([&] { return editor().pageViews().size() == before + 1; }));
  const std::string added = model::kv::id(editor().xmlPage().last_child());
  ASSERT_FALSE(added.empty());
  ASSERT_TRUE(bob.waitLine("replayed AddControlOperation " + added));

  // Bob's page has the same objects with the same geometry; Ann replayed none of her own.
  auto bobPage = bob.page(dir.filePath("bob.xml"));
  ASSERT_TRUE(bobPage);
  pugi::xml_node bobRoot = bobPage->document_element();
  EXPECT_EQ(geometry(model::kv::childById(bobRoot, "a")), geometry(annElement("a")));
  EXPECT_EQ(geometry(model::kv::childById(bobRoot, "a")), resized);
  ASSERT_TRUE(model::kv::childById(bobRoot, added));
  EXPECT_EQ(geometry(model::kv::childById(bobRoot, added)), geometry(annElement(added)));
  EXPECT_EQ(copies(bobRoot, added), 1);
  EXPECT_EQ(annReplays, 0);
  EXPECT_EQ(copies(editor().xmlPage(), added), 1);
  EXPECT_EQ(copies(editor().xmlPage(), "a"), 1);

  // Bob's move reaches Ann.
  bob.send("move a 300 320");
  ASSERT_TRUE(waitFor([&] { return annElement("a").attribute("x").as_double() == 300; }));
  EXPECT_EQ(annElement("a").attribute("y").as_double(), 320);
  EXPECT_EQ(annReplays, 1);

  // Ann leaves the server document for a new local one: Bob learns it, and nothing Ann does
  // afterwards reaches him.
  const int bobReplays = bob.count("replayed ");
  control::CreateLayout::instance().menu_New("Local notes", true);
  ASSERT_TRUE(bob.waitLine("online 0")) << "Bob never saw Ann leave";
  ASSERT_TRUE(waitFor([&] { return model::KVDiagramModel::instance().isDocumentRendered && m.strDocId.empty(); }));
  EXPECT_FALSE(collab.boolVexaUpdate());
  clickAt(ui->at(list->viewport(), list->visualItemRect(list->item(row)).center()));
  clickAt(atPage(300, 300));
  ASSERT_TRUE(waitFor([&] { return editor().pageViews().size() == 1; }));
  ui->settle(500);
  ASSERT_TRUE(collab.client());
  EXPECT_EQ(collab.client()->pendingCount(), 0);
  bob.send("state");
  ASSERT_TRUE(waitFor([&] { return bob.count("state ") == 1; }));
  EXPECT_EQ(bob.count("replayed "), bobReplays);
}

}  // namespace
