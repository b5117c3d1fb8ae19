// Behaviour that the canvas's shortcuts for large pages (the shape box index of glue hit
// tests, one table of glued connectors per operation, the cleared scene on close) must keep.

#include "CanvasFixture.h"

#include <QGraphicsScene>

namespace canvastest {

class LargePageTest : public CanvasTest {
 protected:
  // Drags the end handle of connector c to `to` and releases there.
  void dragEnd(const std::string& c, QPointF to) {
    view::Views one{viewOf(c)};
    editor().showConnectorSelector(&one);
    QPointF end = editor().connectorSelector()->endHandle()->scenePos() + QPointF(6, 6);
    drag(end, to, 6);
  }
  static std::string freeConnector(const std::string& id, double x, double y) {
    return "<svg kv:id=\"" + id + "\" type=\"connector\" name=\"Straight\" x=\"" + platform::formatNumber(x) +
           "\" y=\"" + platform::formatNumber(y) + "\" width=\"50\" height=\"0\"><g/></svg>";
  }
};

TEST_F(LargePageTest, EndDropGluesToTheLowestShapeUnderTheFingerWhereverItLies) {
  // Shapes stacked on one another, one across a 256-unit boundary and one left of the page
  // origin's cell (only its glue point area is reachable).
  open(shapeElement("low", 200, 300, 100, 100, sideGluePoints(100, 100)) +
       shapeElement("high", 200, 300, 100, 100, sideGluePoints(100, 100)) +
       shapeElement("edge", 500, 500, 60, 60, sideGluePoints(60, 60)) + freeConnector("c", 600, 100));
  dragEnd("c", {201, 351});
  EXPECT_EQ(a("c", "endShapeID"), "low");
  EXPECT_EQ(a("c", "gluePositionEnd"), "left");
  dragEnd("c", {531, 501});  // the top glue point of the shape across x = 512
  EXPECT_EQ(a("c", "endShapeID"), "edge");
  EXPECT_EQ(a("c", "gluePositionEnd"), "topcenter");
}

TEST_F(LargePageTest, GlueTestsSeeShapesAddedMovedOrLockedSinceTheLastTouch) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)) + freeConnector("c", 600, 100));
  dragEnd("c", {101, 151});
  ASSERT_EQ(a("c", "endShapeID"), "a");
  // Move a away (held below the connector's line): a drop where it was glues to nothing, a
  // drop where it is now glues to it.
  tap({125, 125});
  drag({125, 125}, {125, 425});
  ASSERT_EQ(num("a", "y"), 400);
  dragEnd("c", {101, 151});
  EXPECT_EQ(a("c", "endShapeID"), "");
  dragEnd("c", {101, 451});
  EXPECT_EQ(a("c", "endShapeID"), "a");
  // A shape pasted since is found; a locked one is not.
  editor().showConnectorSelector(nullptr);
  view::Views justA{viewOf("a")};
  editor().showTransformTool(&justA);
  editor().doCopy();
  editor().doPaste();
  frames();
  std::string copy;
  for (const auto& id : pageIds())
    if (id != "a" && a(id, "type") == "shape") copy = id;
  ASSERT_FALSE(copy.empty());
  ASSERT_EQ(num(copy, "x"), 130);
  // Held where it does not overlap a, and moved away from it.
  view::Views pasted{viewOf(copy)};
  editor().showTransformTool(&pasted);
  drag({220, 520}, {520, 520});
  ASSERT_EQ(num(copy, "x"), 430);
  dragEnd("c", {num(copy, "x") + 1, num(copy, "y") + 51});
  EXPECT_EQ(a("c", "endShapeID"), copy);
  tap({num(copy, "x") + 50, num(copy, "y") + 50});
  editor().doLock(true);
  dragEnd("c", {num(copy, "x") + 1, num(copy, "y") + 51});
  EXPECT_EQ(a("c", "endShapeID"), "");
}

TEST_F(LargePageTest, MovingSeveralShapesTakesAlongEveryGluedEnd) {
  auto glued = [](const std::string& id, const std::string& from, const std::string& to, double x, double y,
                  double w, double h) {
    auto n = [](double v) { return platform::formatNumber(v); };
    return "<svg kv:id=\"" + id + "\" type=\"connector\" name=\"Straight\" x=\"" + n(x) + "\" y=\"" + n(y) +
           "\" width=\"" + n(w) + "\" height=\"" + n(h) + "\" startShapeID=\"" + from + "\" endShapeID=\"" + to +
           "\" gluePositionStart=\"right\" gluePositionEnd=\"left\" glueStartPoint=\"2\" glueEndPoint=\"0\"><g/></svg>";
  };
  // a -> b -> c in a row; a and b move together, c stays.
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)) +
       shapeElement("b", 300, 100, 100, 100, sideGluePoints(100, 100)) +
       shapeElement("c", 500, 100, 100, 100, sideGluePoints(100, 100)) + glued("ab", "a", "b", 200, 150, 100, 0) +
       glued("bc", "b", "c", 400, 150, 100, 0));
  view::Views both{viewOf("a"), viewOf("b")};
  editor().showTransformTool(&both);
  drag({150, 150}, {150, 250});
  ASSERT_EQ(num("a", "y"), 200);
  ASSERT_EQ(num("b", "y"), 200);
  // Glued at both ends to moved shapes: moved whole.
  EXPECT_EQ(num("ab", "x"), 200);
  EXPECT_EQ(num("ab", "y"), 250);
  EXPECT_EQ(num("ab", "width"), 100);
  EXPECT_EQ(num("ab", "height"), 0);
  // Glued to one moved shape: its start follows, its end stays on c.
  EXPECT_EQ(num("bc", "x"), 400);
  EXPECT_EQ(num("bc", "y"), 250);
  EXPECT_EQ(num("bc", "width"), 100);
  EXPECT_EQ(num("bc", "height"), -100);
  operations::UndoRedoManager::instance().undo();
  EXPECT_EQ(num("bc", "y"), 150);
  EXPECT_EQ(num("bc", "height"), 0);
  EXPECT_EQ(num("ab", "y"), 150);
}

TEST_F(LargePageTest, ClosingAPageKeepsTheCanvasOwnLayersWorking) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  editor().setSketchMode(true);
  tap({150, 150});
  QGraphicsScene* scene = editor().canvasScene();
  QGraphicsItem* frame = editor().transformTool();
  double frameZ = frame->zValue();
  editor().clear();
  EXPECT_EQ(editor().getCurrentPage(), nullptr);
  EXPECT_EQ(frame->scene(), scene);
  EXPECT_EQ(frame->zValue(), frameZ);
  EXPECT_EQ(editor().connectorSelector()->scene(), scene);
  editor().setSketchMode(false);
  // The next page is built above nothing left over from the last and selects as before.
  open(shapeElement("b", 300, 100, 100, 100, sideGluePoints(100, 100)));
  EXPECT_EQ(pageIds(), (std::vector<std::string>{"b"}));
  tap({350, 150});
  EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{"b"}));
  EXPECT_TRUE(frame->isVisible());
  EXPECT_GT(frame->zValue(), editor().getCurrentPage()->zValue());
  size_t items = scene->items().size();
  editor().clear();
  open(shapeElement("b", 300, 100, 100, 100, sideGluePoints(100, 100)));
  tap({350, 150});  // the same state as before: a view draws and shows its glue dots when used
  EXPECT_EQ(scene->items().size(), items);
}

}  // namespace canvastest
