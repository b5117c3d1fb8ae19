// Behaviour that the canvas's shortcuts for large pages (the shape box index of glue hit
// tests, one table of glued connectors per operation, the cleared scene on close) must keep.

#include "support/CanvasFixture.h"

#include "view/PageContainer.h"
#include "view/ViewAccess.h"
#include "view/ViewCulling.h"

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
  // A w x h rectangle filled with `fill` (an SVG colour).
  static std::string filled(const std::string& id, double x, double y, double w, double h, const std::string& fill) {
    std::string e = shapeElement(id, x, y, w, h, sideGluePoints(w, h));
    const std::string white = "fill=\"#FFFFFF\"";
    e.replace(e.find(white), white.size(), "fill=\"" + fill + "\"");
    return e;
  }
  // n small shapes in rows of ten from (x, y): views enough to fill several of the page's runs.
  static std::string fillers(const std::string& prefix, int n, double x, double y) {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += shapeElement(prefix + std::to_string(i), x + (i % 10) * 60, y + (i / 10) * 60, 40, 40, sideGluePoints(40, 40));
    return out;
  }
  // The ids of the page's elements that have content (each has a view), in document order.
  std::vector<std::string> documentOrder() {
    std::vector<std::string> out;
    for (pugi::xml_node n = editor().xmlPage().first_child(); n; n = n.next_sibling())
      if (n.first_child()) out.push_back(model::kv::id(n));
    return out;
  }
  QRgb pixel(QPointF page) { return vp()->grab().toImage().pixel(editor().toStage({page.x(), page.y()}).toQt().toPoint()); }
  static std::string freeConnector(const std::string& id, double x, double y) {
    return "<svg kv:id=\"" + id + "\" type=\"connector\" name=\"Straight\" x=\"" + platform::formatNumber(x) +
           "\" y=\"" + platform::formatNumber(y) + "\" width=\"50\" height=\"0\"><g/></svg>";
  }
};

TEST_F(LargePageTest, EndDropGluesToTheLowestShapeUnderTheFingerWhereverItLies) {
  // Shapes stacked on one another, one across a 256-unit boundary and one left of the page
  // origin's cell (only its glue point area is reachable).
  open(PageBuilder()
           .shape("low", 200, 300, 100, 100)
           .shape("high", 200, 300, 100, 100)
           .shape("edge", 500, 500, 60, 60)
           .add(freeConnector("c", 600, 100))
           .elements());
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
  // a -> b -> c in a row; a and b move together, c stays.
  open(PageBuilder()
           .shape("a", 100, 100, 100, 100)
           .shape("b", 300, 100, 100, 100)
           .shape("c", 500, 100, 100, 100)
           .glued("ab", "a", "b")
           .glued("bc", "b", "c")
           .elements());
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
  QGraphicsItem* frame = editor().transformTool();
  double frameZ = frame->zValue();
  editor().clear();
  // The canvas moves to a fresh scene; its own layers go with it, stacked as they were.
  QGraphicsScene* scene = editor().canvasScene();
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
  size_t items = editor().canvasScene()->items().size();
  editor().clear();
  open(shapeElement("b", 300, 100, 100, 100, sideGluePoints(100, 100)));
  tap({350, 150});  // the same state as before: a view draws and shows its glue dots when used
  EXPECT_EQ(editor().canvasScene()->items().size(), items);
}

// A view's bounds hold everything it draws: the paint and the scene's queries skip a view
// whose bounds miss the area, so anything outside them would be lost.
TEST_F(LargePageTest, DrawnBoundsHoldTheLabelAndTheGlueDotsMadeOrNot) {
  std::string label = "<labeltext>A label of many words that wraps over several lines, taller than its shape</labeltext>";
  std::string el = shapeElement("a", 200, 200, 80, 20, sideGluePoints(80, 20));
  el.insert(el.size() - std::string("</svg>").size(), label);
  open(el);
  auto* v = qgraphicsitem_cast<svg::DrawSVGShapes*>(viewOf("a"));
  ASSERT_NE(v, nullptr);
  // Waiting to draw, the view reports a box around its element box.
  view::ViewCulling::drawPendingViews(editor().getCurrentPage(), QRectF(0, 0, 1, 1));
  if (v->isDrawPending()) EXPECT_TRUE(v->boundingRect().contains(QRectF(0, 0, 80, 20)));
  ASSERT_NE(v->labelTextArea(), nullptr);  // reading the label draws the view
  EXPECT_FALSE(v->isDrawPending());
  v->validateNow();
  QRectF bounds = v->boundingRect();
  QRectF labelBox = v->mapRectFromItem(v->labelTextArea(), v->labelTextArea()->boundingRect());
  EXPECT_GT(labelBox.height(), 20);  // the label reaches out of the shape
  EXPECT_TRUE(bounds.contains(labelBox)) << labelBox.y() << " " << bounds.y();
  // The glue dots count before their buttons exist and after.
  for (const QPointF& p : v->glueDotPositions()) EXPECT_TRUE(bounds.contains(QRectF(p - QPointF(6, 6), QSizeF(12, 12))));
  // Hidden glue buttons are not made while nothing shows or asks for them.
  const int drawnChildren = static_cast<int>(v->childItems().size());
  EXPECT_EQ(view::va::glueDots(v).size(), 4u);
  EXPECT_EQ(static_cast<int>(v->childItems().size()), drawnChildren);
  view::va::showShapeGluePoints(v, true);
  EXPECT_EQ(static_cast<int>(v->childItems().size()), drawnChildren + 1);
  ASSERT_EQ(v->arrGlueButtons().size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(v->arrGlueButtons()[i]->pos(), view::va::glueDots(v)[i].topLeft());
  for (auto* b : v->arrGlueButtons()) EXPECT_TRUE(v->boundingRect().contains(v->mapRectFromItem(b, b->boundingRect())));
  EXPECT_EQ(v->boundingRect(), bounds);
  // A label typed longer grows the bounds with it.
  v->updateText(label.substr(11, 60) + " and more words again and again to wrap further down");
  QRectF grown = v->mapRectFromItem(v->labelTextArea(), v->labelTextArea()->boundingRect());
  EXPECT_TRUE(v->boundingRect().contains(grown));
}

// A rectangle selection finds views that were never painted, and draws only those near it.
TEST_F(LargePageTest, ViewsNeverPaintedAreFoundByARectangle) {
  open(PageBuilder().shape("a", 100, 2000, 100, 100).shape("b", 600, 2000, 100, 100).elements());
  ASSERT_TRUE(viewOf("a")->isDrawPending());
  auto under = editor().getObjectsUnderRectangle(QRectF(50, 1950, 200, 200));
  ASSERT_EQ(under.size(), 1u);
  EXPECT_EQ(under.front()->id(), "a");
  EXPECT_FALSE(viewOf("a")->isDrawPending());
  EXPECT_TRUE(viewOf("b")->isDrawPending());
  under = editor().getObjectsUnderRectangle(QRectF(50, 1950, 700, 200));
  EXPECT_EQ(under.size(), 2u);
}

// A view that moves before its first paint is drawn where it then stands.
TEST_F(LargePageTest, AViewMovedIntoSightBeforeItsFirstPaintDrawsThere) {
  open(shapeElement("a", 100, 3000, 100, 100, sideGluePoints(100, 100)));
  view::ElementView* v = viewOf("a");
  ASSERT_TRUE(v->isDrawPending());
  QImage before = vp()->grab().toImage();
  EXPECT_TRUE(v->isDrawPending()) << "a view out of sight was drawn by a paint";
  v->setY(100);
  QImage after = vp()->grab().toImage();
  EXPECT_FALSE(v->isDrawPending());
  QPoint inside = editor().toStage({150, 150}).toQt().toPoint();
  EXPECT_EQ(before.pixel(inside), qRgb(0xF2, 0xF2, 0xF2));
  EXPECT_EQ(after.pixel(inside), qRgb(0xFF, 0xFF, 0xFF));
}

// Views far outside the viewport are left out of paints; one brought next to the viewport by
// an edit rather than a pan is painted there, and takes a touch there before any paint.
TEST_F(LargePageTest, AViewFarOutOfSightIsPaintedAndTouchedWhereverAnEditBringsIt) {
  // a with views near it, then b with views near it: each in runs of its own.
  const int run = view::PageContainer::RUN_LENGTH;
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)) + fillers("top", 2 * run, 300, 100) +
       shapeElement("b", 400, 3000, 100, 100, sideGluePoints(100, 100)) + fillers("low", 2 * run, 600, 3000));
  const QPoint aInside = editor().toStage({150, 150}).toQt().toPoint();
  ASSERT_EQ(vp()->grab().toImage().pixel(aInside), qRgb(0xFF, 0xFF, 0xFF));
  // Panned down to b: a is far above the viewport.
  editor().setPageBounds({0, -2900});
  frames();
  QImage there = vp()->grab().toImage();
  const QPoint bInside = editor().toStage({450, 3050}).toQt().toPoint();
  EXPECT_EQ(there.pixel(bInside), qRgb(0xFF, 0xFF, 0xFF));
  EXPECT_TRUE(view::ViewCulling::isLeftOut(viewOf("a"))) << "the paints still visit what lies far away";
  EXPECT_FALSE(view::ViewCulling::isLeftOut(viewOf("b")));
  // An edit moves a next to b, with no pan and no paint in between: a touch finds it at once.
  viewOf("a")->setBox(view::Box::full(100, 3000, 100, 100));
  const QPoint aNow = editor().toStage({150, 3050}).toQt().toPoint();
  tap(aNow);
  EXPECT_EQ(editor().getSelectedShapeID(), view::Ids{"a"});
  EXPECT_EQ(vp()->grab().toImage().pixel(aNow), qRgb(0xFF, 0xFF, 0xFF));
  // Back to the top: b is out of sight and a's old place is empty.
  editor().setPageBounds({0, 0});
  frames();
  EXPECT_EQ(vp()->grab().toImage().pixel(aInside), qRgb(0xF2, 0xF2, 0xF2));
}

// The views hang in runs of the page's stacking order: whatever is added, deleted, brought
// back or pasted, they stack, draw and take touches in the order of the document.
TEST_F(LargePageTest, ViewsStackDrawAndTakeTouchesInDocumentOrderAcrossRuns) {
  const int run = view::PageContainer::RUN_LENGTH;
  const QRgb red = qRgb(0xCC, 0x22, 0x22), blue = qRgb(0x22, 0x44, 0xCC);
  // low is the first view of the page, high a view several runs later over part of it.
  open(filled("low", 100, 100, 200, 100, "#CC2222") + fillers("f", 3 * run, 400, 100) +
       filled("high", 200, 150, 200, 100, "#2244CC") + fillers("g", 2 * run, 400, 400));
  ASSERT_GT(editor().getCurrentPage()->runs().size(), 4u);
  auto stacked = [&](const char* when) {
    EXPECT_EQ(pageIds(), documentOrder()) << when;
    EXPECT_EQ(static_cast<size_t>(editor().getCurrentPage()->childItems().size()), editor().getCurrentPage()->runs().size())
        << when;
  };
  stacked("opened");
  EXPECT_EQ(pixel({150, 120}), red);
  EXPECT_EQ(pixel({250, 175}), blue) << "a later view is drawn under an earlier one";
  tap({250, 175});
  EXPECT_EQ(editor().getSelectedShapeID(), view::Ids{"high"});

  // Deleted, the view below shows; brought back by undo, it is on top again (its element is
  // the last of the page, as a restored element always is).
  editor().showTransformTool(nullptr);
  editor().deleteShapes(editor().xmlPage(), {"high"}, true, true);
  frames();
  EXPECT_EQ(pixel({250, 175}), red);
  operations::UndoRedoManager::instance().undo();
  frames();
  stacked("high deleted and brought back");
  EXPECT_EQ(documentOrder().back(), "high");
  EXPECT_EQ(pixel({250, 175}), blue);

  // low deleted and brought back: now it is the last element and lies over high.
  editor().showTransformTool(nullptr);
  editor().deleteShapes(editor().xmlPage(), {"low"}, true, true);
  frames();
  operations::UndoRedoManager::instance().undo();
  frames();
  stacked("low deleted and brought back");
  EXPECT_EQ(documentOrder().back(), "low");
  EXPECT_EQ(pixel({250, 175}), red);
  tap({250, 175});
  EXPECT_EQ(editor().getSelectedShapeID(), view::Ids{"low"});

  // Every view of a run between them goes: the rest keep their order, and a pasted copy of
  // high lands on top of everything.
  editor().showTransformTool(nullptr);
  view::Ids middle;
  for (int i = 0; i < 3 * run; ++i) middle.push_back("f" + std::to_string(i));
  editor().deleteShapes(editor().xmlPage(), middle, true, true);
  frames();
  (void)vp()->grab();  // a paint lets go of the emptied runs
  stacked("a run emptied");
  view::Views justHigh{viewOf("high")};
  editor().showTransformTool(&justHigh);
  editor().doCopy();
  editor().doPaste();
  frames();
  stacked("pasted");
  const std::string copy = documentOrder().back();
  ASSERT_NE(copy, "low");
  editor().showTransformTool(nullptr);
  EXPECT_EQ(pixel({num(copy, "x") + 190, num(copy, "y") + 90}), blue);
  // Undo of the run's deletion brings its views back on top, in their order.
  operations::UndoRedoManager::instance().undo();  // the paste
  operations::UndoRedoManager::instance().undo();  // the deletion
  frames();
  stacked("the run brought back");
  EXPECT_EQ(documentOrder().back(), "f" + std::to_string(3 * run - 1));
}

// A pan brings runs never painted into sight with every view drawn, and those far behind
// it are left out; a view dragged out of its run's area is drawn and found where it went.
TEST_F(LargePageTest, PansAndDragsAcrossManyRunsPaintWhatIsInSight) {
  const int run = view::PageContainer::RUN_LENGTH;
  const QRgb green = qRgb(0x22, 0xAA, 0x44);
  std::string page;
  // Rows 200 apart down the page, each of more views than a run holds.
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < run + 3; ++c) {
      std::string id = "r" + std::to_string(r) + "c" + std::to_string(c);
      page += c == 0 ? filled(id, 20, 20 + r * 200, 40, 100, "#22AA44")
                     : shapeElement(id, 20 + c * 50, 20 + r * 200, 40, 100, sideGluePoints(40, 100));
    }
  open(page);
  auto at = [this](double x, double y) { return editor().toStage({x, y}).toQt(); };
  EXPECT_EQ(pixel({30, 30}), green);
  EXPECT_TRUE(viewOf("r15c0")->isDrawPending());
  EXPECT_TRUE(view::ViewCulling::isLeftOut(viewOf("r15c0")));
  const double y0 = 20 + 15 * 200;
  editor().setPageBounds({0, -(y0 - 100)});
  frames();
  EXPECT_EQ(pixel({30, y0 + 10}), green);
  EXPECT_FALSE(viewOf("r15c0")->isDrawPending());
  EXPECT_TRUE(view::ViewCulling::isLeftOut(viewOf("r0c0")));
  // r15c0 dragged down into the gap below its row, with the frame pump and paints between moves.
  tap(at(40, y0 + 50));
  ASSERT_EQ(editor().getSelectedShapeID(), view::Ids{"r15c0"});
  QPointF from = at(40, y0 + 50), to = at(40, y0 + 150);
  press(from);
  move(from);
  for (int i = 1; i <= 5; ++i) {
    move(from + (to - from) * (i / 5.0));
    frames(1);
    (void)vp()->grab();
  }
  release(to);
  frames();
  ASSERT_EQ(num("r15c0", "y"), y0 + 100);
  EXPECT_EQ(pixel({30, y0 + 190}), green);
  EXPECT_EQ(pixel({30, y0 + 10}), qRgb(0xF2, 0xF2, 0xF2)) << "the dragged view left its old place drawn";
  editor().showTransformTool(nullptr);
  tap(at(30, y0 + 190));
  EXPECT_EQ(editor().getSelectedShapeID(), view::Ids{"r15c0"});
  // Back to the top: the first rows are drawn again and the moved view is left out.
  editor().showTransformTool(nullptr);
  editor().setPageBounds({0, 0});
  frames();
  EXPECT_EQ(pixel({30, 30}), green);
  EXPECT_TRUE(view::ViewCulling::isLeftOut(viewOf("r15c0")));
}

}  // namespace canvastest
