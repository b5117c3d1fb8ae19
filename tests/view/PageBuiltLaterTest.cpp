// A page larger than the viewport opens with the views near the viewport only; the rest are
// built after the first paint. Whatever reads or touches the page before that sees it whole.

#include "support/CanvasFixture.h"

#include "view/PageContainer.h"
#include "view/PageDisposal.h"

#include <QWheelEvent>

namespace canvastest {

namespace {

constexpr int kRun = view::PageContainer::RUN_LENGTH;
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF), kBackground = qRgb(0xF2, 0xF2, 0xF2);

// n small shapes in rows of ten from (x, y).
std::string fillers(const std::string& prefix, int n, double x, double y) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += shapeElement(prefix + std::to_string(i), x + (i % 10) * 60, y + (i / 10) * 60, 40, 40, sideGluePoints(40, 40));
  return out;
}

}  // namespace

class PageBuiltLaterTest : public CanvasTest {
 protected:
  // The viewport is 1000 x 700 at zoom 1: what lies beyond x 2000 or y 1400 waits. Near and
  // far views alternate in the document, several runs of each; a near shape a is glued to a
  // far shape f, and two far shapes to each other.
  static std::string page() {
    PageBuilder b;
    b.add(fillers("farA", kRun + 3, 2600, 2300));
    b.shape("a", 100, 100, 100, 100).shape("b", 400, 100, 100, 100);
    b.add(fillers("nearA", kRun + 5, 100, 400));
    b.shape("f", 2600, 1900, 100, 100);
    b.shape("g", 3000, 2000, 100, 100);
    b.add(fillers("nearB", 7, 700, 300));
    b.shape("h", 3300, 1600, 100, 100);
    b.glued("ab", "a", "b").glued("af", "a", "f").glued("fg", "f", "g").glued("gh", "g", "h");
    // Glued to a, with a box written far away: it waits, and a drag of a must still take it.
    b.add(connectorElement("late", 3000, 3000, 10, 10,
                           "startShapeID=\"a\" endShapeID=\"f\" gluePositionStart=\"right\" gluePositionEnd=\"left\" "
                           "glueStartPoint=\"2\" glueEndPoint=\"0\""));
    b.add(fillers("farB", 2 * kRun + 1, 2500, 1600));
    return b.elements();
  }

  // The page opened and painted once, with no turn of the clock since: nothing built later yet.
  void openAndPaint(const std::string& elements) {
    buildPage(elements);
    vp()->repaint();
    ASSERT_GT(editor().viewsWaiting(), 0u) << "the page was built whole";
  }
  // Turns of the clock until the page is whole.
  void buildTheRest() {
    for (int i = 0; i < 10000 && !editor().isPageWhole(); ++i) platform::Clock::instance().advance(1);
    ASSERT_TRUE(editor().isPageWhole());
  }
  // The ids of the views on the page, bottom first, without asking the canvas for a whole page.
  std::vector<std::string> builtIds() {
    std::vector<std::string> out;
    for (QGraphicsItem* item : editor().getCurrentPage()->views())
      if (auto* v = qgraphicsitem_cast<view::ElementView*>(item)) out.push_back(v->id());
    return out;
  }
  std::vector<std::string> documentOrder() {
    std::vector<std::string> out;
    for (pugi::xml_node n = model::KVDiagramModel::instance().xmlDocContent().first_child(); n; n = n.next_sibling())
      if (n.first_child()) out.push_back(model::kv::id(n));
    return out;
  }
  std::string saved() { return platform::xml::serialize(model::KVDiagramModel::instance().xmlDocContent()); }
  void ctrlWheel(QPointF at, int delta) {
    QWheelEvent ev(at, vp()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp(), &ev);
  }
};

// A page that lies all near the viewport is built at once, as it always was.
TEST_F(PageBuiltLaterTest, ASmallPageIsWholeAtOnce) {
  buildPage(PageBuilder().shape("a", 100, 100, 100, 100).shape("b", 1900, 1300, 100, 100).glued("c", "a", "b").elements());
  EXPECT_TRUE(editor().isPageWhole());
  EXPECT_EQ(builtIds(), (std::vector<std::string>{"a", "b", "c"}));
}

// The first paint waits for the near views only; the rest come on later turns, each into its
// place, so that the whole page stacks in document order in runs of consecutive views.
TEST_F(PageBuiltLaterTest, TheRestIsBuiltAfterTheFirstPaintInDocumentOrder) {
  openAndPaint(page());
  const std::vector<std::string> first = builtIds();
  for (const char* id : {"a", "b", "ab", "af", "nearA0", "nearB6"})
    EXPECT_NE(std::find(first.begin(), first.end(), id), first.end()) << id << " is not among the first views";
  for (const char* id : {"f", "g", "h", "fg", "gh", "late", "farA0", "farB0"})
    EXPECT_EQ(std::find(first.begin(), first.end(), id), first.end()) << id << " was built before the first paint";
  buildTheRest();
  const std::vector<std::string> order = documentOrder();
  EXPECT_EQ(builtIds(), order);
  const auto& runs = editor().getCurrentPage()->runs();
  ASSERT_EQ(runs.size(), (order.size() + kRun - 1) / kRun);
  for (size_t r = 0; r < runs.size(); ++r) {
    std::vector<std::string> members;
    for (QGraphicsItem* m : runs[r]->members()) members.push_back(static_cast<view::ElementView*>(m)->id());
    std::vector<std::string> expected(order.begin() + r * kRun, order.begin() + std::min(order.size(), (r + 1) * kRun));
    EXPECT_EQ(members, expected) << "run " << r;
  }
  // A shape added now goes on top.
  tap({600, 600});
  editor().setXmlSelectedControl(model::KVDiagramModel::instance().xmlComponents().find_child_by_attribute(
      "shape", "name", "Rectangle"));
  tap({800, 600});
  ASSERT_EQ(documentOrder().size(), order.size() + 1);
  EXPECT_EQ(builtIds(), documentOrder());
}

// Before any of the rest is built: look-ups find far views, a drag of a near shape takes its
// connector glued to a far shape along, and a glue hit test finds a far shape.
TEST_F(PageBuiltLaterTest, LookUpsAndTouchesRightAfterTheOpenSeeTheWholePage) {
  openAndPaint(page());
  EXPECT_TRUE(viewOf("g"));
  EXPECT_TRUE(editor().isPageWhole());

  openAndPaint(page());
  EXPECT_TRUE(editor().pageHoldsId("farB3"));
  EXPECT_TRUE(editor().isPageWhole());

  openAndPaint(page());
  const double before = num("af", "x");
  drag({150, 150}, {250, 200});
  EXPECT_TRUE(editor().isPageWhole());
  EXPECT_EQ(num("a", "x"), 200);
  EXPECT_EQ(num("af", "x"), before + 100) << "the connector glued to a far shape stayed behind";
  EXPECT_EQ(a("af", "endShapeID"), "f");
  EXPECT_EQ(num("ab", "x"), before + 100);
  EXPECT_EQ(num("late", "x"), num("af", "x")) << "a connector glued to the dragged shape stayed where it was";
  EXPECT_EQ(num("late", "y"), num("af", "y"));
}

// Zoomed out right after the open, the far shapes are painted; a rectangle over the whole
// viewport then selects every object.
TEST_F(PageBuiltLaterTest, ZoomingOutRightAfterTheOpenShowsAndSelectsTheFarShapes) {
  openAndPaint(page());
  for (int i = 0; i < 16; ++i) ctrlWheel({500, 350}, -120);
  frames();
  ASSERT_LT(editor().zoomPage(), 0.3);
  EXPECT_TRUE(editor().isPageWhole());
  const QImage shot = vp()->grab().toImage();
  EXPECT_EQ(shot.pixel(editor().toStage({2650, 1950}).toQt().toPoint()), kWhite) << "the far shape f is not painted";
  EXPECT_EQ(shot.pixel(editor().toStage({2650, 1850}).toQt().toPoint()), kBackground);
  // A rectangle from an empty corner across the viewport.
  drag({995, 695}, {1, 1}, 6);
  ASSERT_TRUE(editor().getSelectedAssets());
  size_t shapes = 0;
  for (pugi::xml_node n = editor().xmlPage().first_child(); n; n = n.next_sibling())
    if (std::string(n.attribute("type").value()) == "shape") ++shapes;
  EXPECT_EQ(editor().getSelectedShapeID().size(), shapes);
}

// A save right after the open writes what a page built whole writes, and so does one after
// the rest was built on later turns.
TEST_F(PageBuiltLaterTest, ASaveRightAfterTheOpenWritesWhatAWholePageWrites) {
  buildPage(page());
  editor().completePage();
  vp()->repaint();
  const std::string whole = saved();

  openAndPaint(page());
  EXPECT_EQ(saved(), whole);

  openAndPaint(page());
  buildTheRest();
  EXPECT_EQ(saved(), whole);
}

// A close while the rest waits builds nothing of it and frees the page; the clock's later
// turns find nothing to do.
TEST_F(PageBuiltLaterTest, AClosedPageBuildsNothingMore) {
  openAndPaint(page());
  QPointer<view::PageContainer> old = editor().getCurrentPage();
  const size_t built = old->views().size();
  editor().clear();
  model::KVDiagramModel::instance().clear();
  EXPECT_TRUE(editor().isPageWhole());
  ASSERT_TRUE(old);
  EXPECT_EQ(old->views().size(), built) << "the close built what waited";
  for (int i = 0; i < 50; ++i) platform::Clock::instance().advance(20);
  editor().freeReleasedPages();
  EXPECT_TRUE(editor().pageDisposal().isEmpty());
  EXPECT_TRUE(old.isNull());
  // A new page opens and builds as usual.
  openAndPaint(page());
  buildTheRest();
  EXPECT_EQ(builtIds(), documentOrder());
}

}  // namespace canvastest
