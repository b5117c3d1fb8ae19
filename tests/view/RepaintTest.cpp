// What the canvas shows after an edit: the screen keeps its old pixels wherever a paint does
// not reach, so every pixel an edit changes must be repainted, and the page must then look
// exactly as the same document opened afresh. Views keep what they draw between paints
// (laid-out paths, styles, label layouts) and leave the paint walk while they draw nothing:
// each case makes a real edit that changes one of these.

#include "support/CanvasFixture.h"

#include "connectors/DrawConnector.h"
#include "platform/Xml.h"
#include "view/DrawItem.h"
#include "support/RepaintWatch.h"

#include <QImage>
#include <QPaintEvent>
#include <QRegion>

#include <functional>
#include <set>

namespace canvastest {

namespace {

const std::string kLabelStyle = "textAlign=\"center\" fontSize=\"12\" color=\"0x000000\" fontFamily=\"Helvetica\"";

// A shape with a gradient fill, a border and a label, as the shape library makes them.
std::string gradientShape(const std::string& id, double x, double y, const std::string& label) {
  auto n = [](double v) { return platform::formatNumber(v); };
  return "<svg kv:id=\"" + id + "\" type=\"shape\" name=\"Rectangle\" x=\"" + n(x) + "\" y=\"" + n(y) +
         "\" width=\"120\" height=\"60\" gluepoints=\"" + sideGluePoints(120, 60) +
         "\" fill=\"0xFFFFFF\" stroke=\"0\" stroke-width=\"1\" " + kLabelStyle +
         "><g transform=\"translate(0,0)\"><defs><linearGradient id=\"g" + id +
         "\" x1=\"50%\" y1=\"-25%\" x2=\"50%\" y2=\"100%\"><stop offset=\"0%\" stop-color=\"white\"/>"
         "<stop offset=\"100%\" stop-color=\"#d1d1d1\"/></linearGradient></defs><g transform=\"translate(0,0)\">"
         "<rect width=\"120\" height=\"60\" stroke=\"#000000\" stroke-width=\"1\" style=\"fill:url(#g" + id +
         ")\"/></g></g><labeltext>" + label + "</labeltext></svg>";
}

// A step connector from the right of a shape at (ax, ay) to the left of one at (bx, by).
std::string gluedConnector(const std::string& id, const std::string& from, double ax, double ay,
                           const std::string& to, double bx, double by, const std::string& label) {
  auto n = [](double v) { return platform::formatNumber(v); };
  double x = ax + 120, y = ay + 30, w = bx - x, h = by + 30 - y;
  return "<svg kv:id=\"" + id + "\" type=\"connector\" name=\"Step\" x=\"" + n(x) + "\" y=\"" + n(y) +
         "\" width=\"" + n(w) + "\" height=\"" + n(h) + "\" startShapeID=\"" + from + "\" endShapeID=\"" + to +
         "\" gluePositionStart=\"right\" gluePositionEnd=\"left\" glueStartPoint=\"2\" glueEndPoint=\"0\" "
         "arrowStart=\"none\" arrowEnd=\"simple\" stroke=\"0\" stroke-width=\"2\" " + kLabelStyle +
         "><g transform=\"translate(0,0)\"><path d=\"M0,0 L" + n(w) + "," + n(h) +
         "\" stroke=\"#404040\" stroke-width=\"2\"/></g>" + (label.empty() ? "" : "<labeltext>" + label + "</labeltext>") +
         "</svg>";
}

}  // namespace

class RepaintTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    open(gradientShape("a", 100, 100, "Step 1") + gradientShape("b", 420, 260, "Step 2") +
         gradientShape("e", 760, 100, "Step 3") + gluedConnector("c", "a", 100, 100, "b", 420, 260, "Hi") +
         gluedConnector("d", "b", 420, 260, "e", 760, 100, ""));
  }

  void settle() {
    frames();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QImage screen() {
    settle();
    return vp()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  void doubleClick(QPoint p) {
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, p);
    frames();
  }
  void deselect() {
    editor().showTransformTool(nullptr);
    editor().showConnectorSelector(nullptr);
  }
  // The page's elements as the document holds them now.
  std::string stored() {
    std::string out;
    for (pugi::xml_node n : editor().xmlPage().children("svg")) out += platform::xml::serialize(n);
    return out;
  }

  // Makes the edit with the page on screen, then checks that what the screen shows (its old
  // pixels outside the repainted area) is the page as a fresh open of the document draws it.
  void expectRepaintedAsFresh(const std::function<void()>& edit) {
    const QImage before = screen();
    testsupport::PaintWatch watch;
    vp()->installEventFilter(&watch);
    edit();
    deselect();
    settle();
    vp()->removeEventFilter(&watch);
    const QImage after = screen();
    const auto [changed, missed] = testsupport::screenChange(before, after, watch.painted);
    EXPECT_GT(changed, 0) << "the edit changed nothing on screen";
    EXPECT_EQ(missed, 0) << "changed pixels left unpainted";
    open(stored());
    const QImage fresh = screen();
    int differ = 0;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) differ += after.pixel(x, y) != fresh.pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels differ from the document opened afresh";
  }
};

TEST_F(RepaintTest, FillBorderAndSizeEditsDrawAsAFreshPage) {
  struct Case {
    const char* name;
    std::function<void(view::ElementView*)> edit;
  };
  const std::vector<Case> cases = {
      {"a solid fill", [](view::ElementView* v) { v->setKVFillProperty("fill", "0xFF0000", "fill"); }},
      {"the gradient switched off",
       [](view::ElementView* v) { v->setKVFillProperty("isGradientFill", "false", "fill"); }},
      {"a border colour", [](view::ElementView* v) { v->setKVFillProperty("stroke", "0x0000FF", "stroke"); }},
      {"a new size",
       [](view::ElementView* v) { v->setBox(view::Box::full(v->x(), v->y(), 200, 90)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    expectRepaintedAsFresh([&] { c.edit(viewOf("a")); });
  }
}

TEST_F(RepaintTest, LabelStyleAndTextEditsDrawAsAFreshPage) {
  struct Case {
    const char* name;
    std::function<void(view::ElementView*)> edit;
  };
  const std::vector<Case> cases = {
      {"a larger font", [](view::ElementView* v) { v->setKVTextProperty("fontSize", "20"); }},
      {"another family", [](view::ElementView* v) { v->setKVTextProperty("fontFamily", "Times"); }},
      {"bold", [](view::ElementView* v) { v->setKVTextProperty("fontWeight", "bold"); }},
      {"a text colour", [](view::ElementView* v) { v->setKVTextProperty("color", "0xFF0000"); }},
      {"left aligned", [](view::ElementView* v) { v->setKVTextProperty("textAlign", "left"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    expectRepaintedAsFresh([&] { c.edit(viewOf("a")); });
  }
}

TEST_F(RepaintTest, ALabelRetypedOnTheCanvasDrawsAsAFreshPage) {
  expectRepaintedAsFresh([&] {
    tap({160, 130});
    doubleClick({160, 130});
    QTest::keyClicks(vp(), "Go on");
    tap({900, 650});
  });
  EXPECT_STREQ(element("a").child("labeltext").text().get(), "Go on");
}

TEST_F(RepaintTest, AConnectorLabelEmptiedOnTheCanvasLeavesNoBackgroundBehind) {
  auto* c = qgraphicsitem_cast<connectors::DrawConnector*>(viewOf("c"));
  ASSERT_TRUE(c && c->labelBackground());
  ASSERT_FALSE(c->labelBackground()->graphics().empty());
  // The label stands on its grey background at the middle of the route.
  svg::DisplayNode* bg = c->labelBackground();
  const QPoint at = editor().mapFromScene(bg->mapRectToScene(bg->boundingRect()).center());
  expectRepaintedAsFresh([&] {
    doubleClick(at);
    EXPECT_TRUE(c->isTextSelected);
    QTest::keyClick(vp(), Qt::Key_Backspace);
    tap({900, 650});
    EXPECT_STREQ(element("c").child("labeltext").text().get(), "");
    EXPECT_TRUE(c->labelBackground()->graphics().empty());
  });
}

TEST_F(RepaintTest, ConnectorsRedrawTheirNewRouteWhenAGluedShapeIsDragged) {
  expectRepaintedAsFresh([&] {
    tap({480, 290});
    drag({480, 290}, {600, 450});
  });
  EXPECT_EQ(num("b", "x"), 540);
  EXPECT_EQ(num("b", "y"), 420);
}

TEST_F(RepaintTest, AConnectorEndDraggedToAnotherPlaceDrawsItsNewRoute) {
  expectRepaintedAsFresh([&] {
    view::Views one{viewOf("d")};
    editor().showConnectorSelector(&one);
    frames();
    QPointF end = editor().connectorSelector()->endHandle()->scenePos() + QPointF(6, 6);
    drag(end, {700, 500}, 6);
  });
  EXPECT_EQ(a("d", "endShapeID"), "");
}

TEST_F(RepaintTest, AnItemPaintedBeforeThePageLeavesThePainterAsItFoundIt) {
  // The canvas paints its items without saving the painter around each. Its own items draw
  // antialiased, the views do not: an item of its own painted below the page must leave the
  // views as they are, a diagonal line of the stroke colour only.
  open(gradientShape("a", 100, 100, "Step 1") + connectorElement("x", 300, 420, 400, 200));
  auto* under = new view::DrawItem("under");
  under->graphics().lineStyle(3, 0x3366CC, 1);
  under->graphics().moveTo(20, 600);
  under->graphics().lineTo(200, 690);
  under->graphicsChanged();
  under->setZValue(editor().getCurrentPage()->zValue() - 0.5);
  editor().canvasScene()->addItem(under);
  const QImage shown = screen();
  const QPoint from = editor().mapFromScene(QPointF(350, 445)), to = editor().mapFromScene(QPointF(650, 595));
  std::set<QRgb> colours;
  for (int y = from.y() - 10; y <= to.y() + 10; ++y)
    for (int x = from.x(); x <= to.x(); ++x) colours.insert(shown.pixel(x, y));
  EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0xF2, 0xF2, 0xF2), qRgb(0, 0, 0)}));
  // The item itself is antialiased.
  std::set<QRgb> own;
  const QPoint u0 = editor().mapFromScene(QPointF(40, 610)), u1 = editor().mapFromScene(QPointF(180, 680));
  for (int y = u0.y() - 5; y <= u1.y() + 5; ++y)
    for (int x = u0.x(); x <= u1.x(); ++x) own.insert(shown.pixel(x, y));
  EXPECT_GT(own.size(), 2u);
  delete under;
}

}  // namespace canvastest
