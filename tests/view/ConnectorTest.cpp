#include "support/CanvasFixture.h"

namespace canvastest {

namespace {

// Two 100 x 100 shapes side by side: a at (100, 100), b at (400, 100).
std::string twoShapes() {
  return shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)) +
         shapeElement("b", 400, 100, 100, 100, sideGluePoints(100, 100));
}

}  // namespace

class ConnectorTest : public CanvasTest {
 protected:
  // Selects a and draws from its right glue point (200, 150) to `to`.
  std::string drawFromA(QPointF to) {
    tap({150, 150});
    auto before = pageIds();
    drag({200, 150}, to, 6);
    for (const auto& id : pageIds())
      if (std::find(before.begin(), before.end(), id) == before.end()) return id;
    return {};
  }
};

TEST_F(ConnectorTest, DrawnBetweenTwoShapesIsGluedAtBothEnds) {
  open(twoShapes());
  std::string c = drawFromA({402, 151});
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(a(c, "type"), "connector");
  EXPECT_EQ(a(c, "startShapeID"), "a");
  EXPECT_EQ(a(c, "gluePositionStart"), "right");
  EXPECT_EQ(a(c, "glueStartPoint"), "2");
  EXPECT_EQ(a(c, "endShapeID"), "b");
  EXPECT_EQ(a(c, "gluePositionEnd"), "left");
  EXPECT_EQ(a(c, "glueEndPoint"), "0");
  EXPECT_EQ(num(c, "x"), 200);
  EXPECT_EQ(num(c, "y"), 150);
  EXPECT_EQ(num(c, "width"), 200);
  EXPECT_EQ(num(c, "height"), 0);
  EXPECT_EQ(a(c, "arrowEnd"), "simple");  // the default connector set
  EXPECT_FALSE(editor().isAddNextMenuOpen());
  // The connector stays selected with its end handles; only its addition was recorded.
  ASSERT_TRUE(editor().connectorSelector()->targets());
  EXPECT_EQ(editor().connectorSelector()->targets()->front()->id(), c);
  EXPECT_EQ(undoSize(), 1u);
  operations::UndoRedoManager::instance().undo();
  EXPECT_FALSE(element(c));
  operations::UndoRedoManager::instance().redo();
  frames();
  EXPECT_EQ(a(c, "endShapeID"), "b");
}

TEST_F(ConnectorTest, GluedEndsFollowAMoveAndAResize) {
  open(twoShapes());
  std::string c = drawFromA({401, 150});
  ASSERT_EQ(a(c, "endShapeID"), "b");
  size_t base = undoSize();
  // Move b down by 100: the end follows b's left glue point.
  tap({450, 180});
  drag({450, 180}, {450, 280});
  EXPECT_EQ(num("b", "y"), 200);
  EXPECT_EQ(num(c, "x"), 200);
  EXPECT_EQ(num(c, "y"), 150);
  EXPECT_EQ(num(c, "width"), 200);
  EXPECT_EQ(num(c, "height"), 100);
  // Resize a to 200 x 200: its right glue point moves to (300, 200).
  tap({150, 150});
  drag({200, 200}, {300, 300});
  EXPECT_EQ(num("a", "width"), 200);
  EXPECT_EQ(a("a", "gluepoints"), "0,100 100,0 200,100 100,200");
  EXPECT_EQ(num(c, "x"), 300);
  EXPECT_EQ(num(c, "y"), 200);
  EXPECT_EQ(num(c, "width"), 100);
  EXPECT_EQ(num(c, "height"), 50);
  EXPECT_EQ(undoSize(), base + 2);
  // Undo both: the connector goes back with its shapes.
  operations::UndoRedoManager::instance().undo();
  EXPECT_EQ(num(c, "x"), 200);
  EXPECT_EQ(num(c, "height"), 100);
  operations::UndoRedoManager::instance().undo();
  EXPECT_EQ(num("b", "y"), 100);
  EXPECT_EQ(num(c, "height"), 0);
  operations::UndoRedoManager::instance().redo();
  EXPECT_EQ(num(c, "height"), 100);
}

TEST_F(ConnectorTest, ReleaseOnEmptyPageOpensTheAddNextMenuAndItsPickGlues) {
  open(twoShapes());
  std::string c = drawFromA({200, 400});  // straight down
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(a(c, "startShapeID"), "a");
  EXPECT_EQ(a(c, "endShapeID"), "");
  ASSERT_TRUE(editor().isAddNextMenuOpen());
  auto entry = model::KVDiagramModel::instance().xmlComponents().find_child_by_attribute("shape", "name", "Rectangle");
  auto before = pageIds();
  editor().listChangeHandler(entry);
  frames();
  EXPECT_FALSE(editor().isAddNextMenuOpen());
  std::string n;
  for (const auto& id : pageIds())
    if (std::find(before.begin(), before.end(), id) == before.end()) n = id;
  ASSERT_FALSE(n.empty());
  EXPECT_EQ(a(c, "endShapeID"), n);
  EXPECT_EQ(a(c, "gluePositionEnd"), "topcenter");
  // The chosen (topmost) glue point lies on the connector's end.
  auto pts = view::glue::pairedPoints(a(n, "gluepoints"));
  int top = std::stoi(a(c, "glueEndPoint"));
  auto it = std::find_if(pts.begin(), pts.end(), [&](auto& p) { return p.index == top; });
  ASSERT_NE(it, pts.end());
  EXPECT_EQ(num(n, "x") + it->x, 200);
  EXPECT_EQ(num(n, "y") + it->y, 400);
}

TEST_F(ConnectorTest, PressWithoutMoveAddsNothing) {
  open(twoShapes());
  tap({150, 150});
  tap({200, 150});
  EXPECT_EQ(pageIds().size(), 2u);
  EXPECT_FALSE(editor().isConnectorSelected());
  EXPECT_TRUE(editor().getAllSelectedID().empty());
}

TEST_F(ConnectorTest, DrawingThatLeavesTheCanvasEndsThere) {
  open(twoShapes());
  tap({150, 150});
  press({200, 150});
  for (int x = 220; x <= 400; x += 60) {
    move({double(x), 300});
    frames(1);
  }
  move({1200, 300});  // leaves the canvas and is lifted outside
  release({1200, 300});
  frames();
  EXPECT_FALSE(editor().isConnectorSelected());
  EXPECT_FALSE(editor().transformOps()->isDragging());
  EXPECT_FALSE(editor().isAddNextMenuOpen());
  // The next touch on the canvas is an ordinary one.
  tap({450, 150});
  EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{"b"}));
}

TEST_F(ConnectorTest, UndoOfAnEndDragRestoresItsGlue) {
  open(twoShapes());
  std::string c = drawFromA({401, 150});
  ASSERT_EQ(a(c, "endShapeID"), "b");
  // Drag the glued end off b onto empty page.
  QPointF end = editor().connectorSelector()->endHandle()->scenePos() + QPointF(6, 6);
  drag(end, {400, 500});
  EXPECT_EQ(a(c, "endShapeID"), "");
  EXPECT_EQ(num(c, "height"), 350);
  operations::UndoRedoManager::instance().undo();
  EXPECT_EQ(a(c, "endShapeID"), "b");
  EXPECT_EQ(a(c, "gluePositionEnd"), "left");
  EXPECT_EQ(a(c, "glueEndPoint"), "0");
  EXPECT_EQ(num(c, "height"), 0);
  // The restored glue is live: moving b takes the end along.
  tap({450, 150});
  drag({450, 150}, {450, 190});
  EXPECT_EQ(num(c, "height"), 40);
  operations::UndoRedoManager::instance().undo();
  operations::UndoRedoManager::instance().redo();
  EXPECT_EQ(num(c, "height"), 40);
}

TEST_F(ConnectorTest, DeletingAGluedShapeFreesTheConnector) {
  open(twoShapes());
  std::string c = drawFromA({401, 150});
  tap({450, 150});
  editor().doDelete();
  EXPECT_FALSE(element("b"));
  EXPECT_EQ(a(c, "endShapeID"), "");
  EXPECT_FALSE(element(c).attribute("gluePositionEnd"));
  operations::UndoRedoManager::instance().undo();
  frames();
  EXPECT_TRUE(element("b"));
  EXPECT_EQ(a(c, "endShapeID"), "");  // the connector stays free
}

}  // namespace canvastest

namespace canvastest {

TEST_F(ConnectorTest, DrawnPageShowsShapesConnectorAndSelection) {
  open(twoShapes());
  std::string c = drawFromA({401, 150});
  ASSERT_EQ(a(c, "endShapeID"), "b");
  tap({450, 150});
  QImage img = editor().viewport()->grab().toImage();
  if (const char* out = std::getenv("CANVAS_PNG")) img.save(out);
  QColor background(0xF2, 0xF2, 0xF2);
  // The connector's line between the shapes and the frame's outline around b are drawn.
  EXPECT_NE(img.pixelColor(300, 150), background);
  EXPECT_NE(img.pixelColor(396, 150), background);
  EXPECT_EQ(img.pixelColor(300, 400), background);
}

}  // namespace canvastest

namespace canvastest {

TEST_F(ConnectorTest, EndDragShowsGlueDotsNearTheFingerOnly) {
  open(twoShapes() +
       "<svg kv:id=\"c\" type=\"connector\" name=\"Straight\" x=\"300\" y=\"400\" width=\"50\" height=\"0\"><g/></svg>");
  auto* b = qgraphicsitem_cast<svg::DrawSVGShapes*>(viewOf("b"));
  auto* sa = qgraphicsitem_cast<svg::DrawSVGShapes*>(viewOf("a"));
  ASSERT_TRUE(b && sa);
  view::Views one{viewOf("c")};
  editor().showConnectorSelector(&one);
  QPointF end = editor().connectorSelector()->endHandle()->scenePos() + QPointF(6, 6);
  press(end);
  move(end);
  move({420, 160});  // over b, away from its glue points
  EXPECT_TRUE(b->gluePointsVisible());
  EXPECT_FALSE(sa->gluePointsVisible());
  EXPECT_FALSE(editor().connectorSelector()->isJointVisible());
  move({405, 152});  // on b's left glue dot
  EXPECT_TRUE(editor().connectorSelector()->isJointVisible());
  EXPECT_EQ(editor().currSelectedGlueButton().control, viewOf("b"));
  move({700, 500});  // away from every shape
  EXPECT_FALSE(b->gluePointsVisible());
  move({401, 151});
  release({401, 151});
  frames();
  EXPECT_EQ(a("c", "endShapeID"), "b");
  EXPECT_EQ(num("c", "x") + num("c", "width"), 400);
  EXPECT_EQ(num("c", "y") + num("c", "height"), 150);
  EXPECT_FALSE(b->gluePointsVisible());  // all dots hidden when the drag ends
  EXPECT_FALSE(editor().connectorSelector()->isJointVisible());
}

}  // namespace canvastest
