// Glue that the user made survives deleting and moving: a connector removed together with
// its shapes comes back glued, and a connector moved without the shape it is glued to keeps
// that end on the glue point.

#include "support/CanvasFixture.h"

namespace canvastest {

namespace {

operations::UndoRedoManager& history() { return operations::UndoRedoManager::instance(); }

// a and b side by side, c glued from a's right glue point to b's left one.
std::string gluedPair() {
  return PageBuilder().shape("a", 100, 100, 100, 100).shape("b", 400, 100, 100, 100).glued("c", "a", "b").elements();
}

}  // namespace

using GlueKeepingTest = CanvasTest;

TEST_F(GlueKeepingTest, UndoingTheDeleteOfShapesAndTheirConnectorBringsItBackGlued) {
  open(gluedPair());
  // A rubber band around all three selects them in stacking order: the shapes come first.
  drag({60, 60}, {560, 260});
  ASSERT_EQ(editor().getAllSelectedID(), (view::Ids{"a", "b", "c"}));
  editor().doDelete();
  EXPECT_TRUE(pageIds().empty());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "undo" : "undo after redo");
    history().undo();
    frames();
    ASSERT_TRUE(element("c"));
    EXPECT_EQ(a("c", "startShapeID"), "a");
    EXPECT_EQ(a("c", "endShapeID"), "b");
    EXPECT_EQ(a("c", "gluePositionStart"), "right");
    EXPECT_EQ(a("c", "gluePositionEnd"), "left");
    if (round == 0) {
      history().redo();
      EXPECT_TRUE(pageIds().empty());
    }
  }

  // Glued for real: moving b brings the connector's end along.
  tap({450, 150});
  drag({450, 150}, {450, 200});
  EXPECT_EQ(num("c", "x"), 200);
  EXPECT_EQ(num("c", "y"), 150);
  EXPECT_EQ(num("c", "width"), 200);
  EXPECT_EQ(num("c", "height"), 50);
}

TEST_F(GlueKeepingTest, DeletingAShapeAloneStillFreesItsConnector) {
  open(gluedPair());
  tap({450, 150});
  editor().doDelete();
  EXPECT_EQ(a("c", "startShapeID"), "a");
  EXPECT_EQ(a("c", "endShapeID"), "");
  history().undo();
  frames();
  EXPECT_EQ(a("c", "endShapeID"), "");
}

TEST_F(GlueKeepingTest, ConnectorMovedWithoutItsShapeKeepsItsGluedEnd) {
  struct Case {
    const char* name;
    std::string glue;
    // The connector after a drag of (+50, +40): its glued end stays on a's glue point.
    double x, y, w, h;
  };
  const Case cases[] = {
      // Glued at its start to a's right glue point (200, 150); the free end follows the drag.
      {"start glued", "startShapeID=\"a\" endShapeID=\"\" gluePositionStart=\"right\" glueStartPoint=\"2\"", 200, 150,
       250, 40},
      // Glued at its end to a's right glue point; the free start follows the drag.
      {"end glued", "startShapeID=\"\" endShapeID=\"a\" gluePositionEnd=\"right\" glueEndPoint=\"2\"", 450, 190,
       -250, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // a at (100, 100); the connector runs between (200, 150) and (400, 150); b lies apart.
    const bool startGlued = std::string(c.name) == "start glued";
    open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)) +
         shapeElement("b", 450, 300, 100, 100, sideGluePoints(100, 100)) +
         (startGlued ? connectorElement("c", 200, 150, 200, 0, c.glue) : connectorElement("c", 400, 150, -200, 0, c.glue)));
    // A band around the connector and b (not around a) selects both in the frame.
    drag({185, 90}, {600, 450});
    ASSERT_EQ(editor().getAllSelectedID(), (view::Ids{"b", "c"}));
    drag({500, 350}, {550, 390});
    EXPECT_EQ(num("b", "x"), 500);
    EXPECT_EQ(num("c", "x"), c.x);
    EXPECT_EQ(num("c", "y"), c.y);
    EXPECT_EQ(num("c", "width"), c.w);
    EXPECT_EQ(num("c", "height"), c.h);
    EXPECT_EQ(a("c", startGlued ? "startShapeID" : "endShapeID"), "a");

    // Undo puts the whole connector back, redo stretches it again.
    history().undo();
    EXPECT_EQ(num("c", "x"), startGlued ? 200 : 400);
    EXPECT_EQ(num("c", "y"), 150);
    EXPECT_EQ(num("c", "width"), startGlued ? 200 : -200);
    EXPECT_EQ(num("c", "height"), 0);
    history().redo();
    EXPECT_EQ(num("c", "x"), c.x);
    EXPECT_EQ(num("c", "width"), c.w);
    EXPECT_EQ(num("c", "height"), c.h);
  }
}

TEST_F(GlueKeepingTest, ConnectorMovedWithItsShapeMovesAsAWhole) {
  // c glued at its start to a's right glue point (200, 150), its end free at (400, 150).
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)) +
       shapeElement("b", 450, 300, 100, 100, sideGluePoints(100, 100)) +
       connectorElement("c", 200, 150, 200, 0, "startShapeID=\"a\" endShapeID=\"\" gluePositionStart=\"right\" glueStartPoint=\"2\""));
  drag({60, 60}, {420, 260});
  ASSERT_EQ(editor().getAllSelectedID(), (view::Ids{"a", "c"}));
  drag({150, 130}, {200, 170});
  EXPECT_EQ(num("a", "x"), 150);
  // Both ends moved by the drag: the start stays on a's glue point, the free end follows.
  EXPECT_EQ(num("c", "x"), 250);
  EXPECT_EQ(num("c", "y"), 190);
  EXPECT_EQ(num("c", "width"), 200);
  EXPECT_EQ(num("c", "height"), 0);
  history().undo();
  EXPECT_EQ(num("c", "x"), 200);
  EXPECT_EQ(num("c", "y"), 150);
  EXPECT_EQ(num("c", "width"), 200);
  EXPECT_EQ(num("c", "height"), 0);
}

}  // namespace canvastest
