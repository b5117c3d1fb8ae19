// The page index stays what a scan of the whole page would find, whatever changes the page:
// a table of changes, each made as a user or a peer makes it, on one small page.

#include "support/CanvasFixture.h"
#include "view/PageIndexCheck.h"
#include "view/ViewAccess.h"

#include <functional>

namespace canvastest {

namespace {

// a and b joined by c1 (a's right glue point to b's left one), d below a, c2 free beside d.
std::string fixturePage() {
  return PageBuilder()
      .shape("a", 100, 100, 100, 100)
      .shape("b", 400, 100, 100, 100)
      .shape("d", 100, 400, 100, 100)
      .glued("c1", "a", "b")
      .connector("c2", 300, 420, 50, 0)
      .elements();
}

class PageIndexTest : public CanvasTest {
 protected:
  QPointF at(double x, double y) { return editor().toStage({x, y}).toQt(); }
  std::string glueAt(double x, double y) {
    view::GlueMatch m = editor().checkConnectorGlueMatch(editor().toStage({x, y}));
    return m ? m.control->id() : std::string();
  }
  std::vector<std::string> connectorsOf(const std::string& id) {
    std::vector<std::string> out;
    for (auto* c : editor().pageIndex().connectorsOf(id)) out.push_back(c->id());
    return out;
  }
  void dragEnd(const std::string& connector, QPointF to) {
    view::Views one{viewOf(connector)};
    editor().showConnectorSelector(&one);
    QPointF end = editor().connectorSelector()->endHandle()->scenePos() + QPointF(6, 6);
    drag(end, to);
  }
};

struct Change {
  const char* name;
  std::function<void()> make;
  std::function<void()> expect;
};

}  // namespace

TEST_F(PageIndexTest, AfterEachKindOfChangeHitTestsAndGluedConnectorsAreCurrent) {
  auto& undo = operations::UndoRedoManager::instance();
  const Change changes[] = {
      {"move a by a drag",
       [&] {
         tap(at(150, 150));
         drag(at(150, 150), at(350, 350));
       },
       [&] {
         EXPECT_EQ(num("a", "x"), 300);
         EXPECT_EQ(glueAt(402, 352), "a");  // a's right glue point, where a is now
         EXPECT_EQ(glueAt(202, 152), "");   // nothing where it was
         EXPECT_EQ(num("c1", "x"), 400);    // the glued start followed
       }},
      {"resize b",
       [&] {
         auto op = view::Operations::get()->scaleShapes({"b"}, {view::Box::full(400, 100, 100, 100)},
                                                        {view::Box::full(400, 100, 200, 200)});
         op->setUndoable(true);
         op->doOperation();
       },
       [&] {
         EXPECT_EQ(glueAt(602, 202), "b");  // the rescaled right glue point
         EXPECT_EQ(glueAt(552, 152), "");   // nothing in the grown middle
       }},
      {"delete a, then undo",
       [&] {
         tap(at(150, 150));
         editor().doDelete();
         EXPECT_EQ(viewOf("a"), nullptr);
         EXPECT_EQ(glueAt(202, 152), "");
         EXPECT_TRUE(connectorsOf("a").empty());
         expectIndexAgreesWithPage(editor(), "after the delete");
         undo.undo();
         frames();
       },
       [&] {
         EXPECT_NE(viewOf("a"), nullptr);
         EXPECT_EQ(glueAt(202, 152), "a");
         EXPECT_EQ(a("c1", "startShapeID"), "");  // the delete freed the connector
       }},
      {"lock a, then unlock it",
       [&] {
         tap(at(150, 150));
         editor().doLock(true);
         EXPECT_EQ(glueAt(202, 152), "");
         expectIndexAgreesWithPage(editor(), "while locked");
         editor().doLock(false);
       },
       [&] { EXPECT_EQ(glueAt(202, 152), "a"); }},
      {"copy and paste d",
       [&] {
         tap(at(150, 450));
         editor().doCopy();
         editor().doPaste();
         frames();
       },
       [&] { EXPECT_EQ(pageIds().size(), 6u); }},
      {"a peer adds a shape and moves d",
       [&] {
         // As the collaboration client applies a peer's addition and move.
         pugi::xml_document doc;
         doc.load_string(pageText(shapeElement("e", 700, 400, 100, 100, sideGluePoints(100, 100))).c_str());
         pugi::xml_node e = model::kv::childById(doc.first_child(), "e");
         editor().createShapes({e}, false, false, false, false, false);
         frames();
         auto op = view::Operations::get()->moveShapes(editor().xmlPage(), {"d"},
                                                       {view::Box::full(100, 400, 100, 100)},
                                                       {view::Box::position(100, 600)});
         op->doOperation();
       },
       [&] {
         EXPECT_EQ(glueAt(702, 452), "e");
         EXPECT_EQ(glueAt(152, 602), "d");
         EXPECT_EQ(glueAt(152, 402), "");
       }},
      {"c2's end dragged onto d, then off it",
       [&] {
         dragEnd("c2", at(151, 401));  // d's top glue point
         EXPECT_EQ(a("c2", "endShapeID"), "d");
         EXPECT_EQ(connectorsOf("d"), (std::vector<std::string>{"c2"}));
         expectIndexAgreesWithPage(editor(), "glued");
         dragEnd("c2", at(700, 650));
       },
       [&] {
         EXPECT_EQ(a("c2", "endShapeID"), "");
         EXPECT_TRUE(connectorsOf("d").empty());
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    open(fixturePage());
    expectIndexAgreesWithPage(editor(), "as opened");
    EXPECT_EQ(connectorsOf("a"), (std::vector<std::string>{"c1"}));
    c.make();
    c.expect();
    expectIndexAgreesWithPage(editor(), "after the change");
    undo.clearStack();
  }
}

TEST_F(PageIndexTest, ConnectorsOfAShapeComeInPageOrderAndLookUpsByIdFindWhatThePageHolds) {
  open(shapeElement("s", 100, 100, 100, 100, sideGluePoints(100, 100)) +
       connectorElement("k2", 0, 150, 100, 0, "endShapeID=\"s\" glueEndPoint=\"0\"") +
       connectorElement("k1", 200, 150, 100, 0, "startShapeID=\"s\" glueStartPoint=\"2\"") +
       connectorElement("k3", 150, 200, 0, 100, "startShapeID=\"s\" endShapeID=\"s\" glueStartPoint=\"3\""));
  EXPECT_EQ(connectorsOf("s"), (std::vector<std::string>{"k2", "k1", "k3"}));
  EXPECT_EQ(editor().viewById("nothing"), nullptr);
  EXPECT_EQ(editor().viewById(""), nullptr);
  EXPECT_TRUE(connectorsOf("nothing").empty());
  // The page layer has no view, yet its id is on the page.
  EXPECT_TRUE(editor().pageHoldsId("0"));
  EXPECT_TRUE(editor().pageHoldsId("k1"));
  EXPECT_FALSE(editor().pageHoldsId("nothing"));
}

}  // namespace canvastest

namespace canvastest {

TEST_F(PageIndexTest, TheEndOfAnEndDragHidesTheDotsOfEveryShapeAndStopsItsChildren) {
  open(fixturePage());
  editor().showShapeGluePoints(true);
  for (const char* id : {"a", "b", "d"}) {
    ASSERT_TRUE(viewOf(id)->mouseChildren());
    ASSERT_TRUE(view::va::shapeGluePointsShown(viewOf(id)));
  }
  dragEnd("c2", at(700, 650));
  for (const char* id : {"a", "b", "d"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(viewOf(id)->mouseChildren());
    EXPECT_FALSE(view::va::shapeGluePointsShown(viewOf(id)));
  }
}

}  // namespace canvastest

namespace canvastest {

// Three views share one id (a damaged or merged document): a look-up finds the upper one, and
// once that is deleted the upper of those left, whose drag the document then records.
TEST_F(PageIndexTest, OfViewsSharingAnIdTheUpperOneLeftIsFoundAfterADeletion) {
  open(PageBuilder().shape("d", 100, 100, 100, 100).shape("d", 400, 100, 100, 100).shape("d", 700, 100, 100, 100).elements());
  auto foundX = [&] { return viewOf("d") ? viewOf("d")->x() : -1; };
  EXPECT_EQ(foundX(), 700);

  tap({750, 150});
  editor().doDelete();
  frames();
  EXPECT_EQ(foundX(), 400) << "the views left with the id are lost to look-ups";
  EXPECT_TRUE(editor().pageHoldsId("d"));
  drag({450, 150}, {450, 350});
  ASSERT_TRUE(viewOf("d"));
  EXPECT_EQ(viewOf("d")->y(), 300);
  EXPECT_EQ(viewOf("d")->xmlData().attribute("y").as_double(), 300) << "the drag was not written to the document";

  // Each deletion of the one found leaves the next one below found, until none is left.
  tap({450, 350});
  editor().doDelete();
  frames();
  EXPECT_EQ(foundX(), 100);
  tap({150, 150});
  editor().doDelete();
  frames();
  EXPECT_EQ(viewOf("d"), nullptr);
  EXPECT_FALSE(editor().pageHoldsId("d"));
  EXPECT_TRUE(editor().pageViews().empty());
}

}  // namespace canvastest
