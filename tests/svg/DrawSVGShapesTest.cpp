/*
 * These tests drive a shape view through binding, sizing, placing and drawing, then check the
 * results on both sides: the child items it holds and the XML element it rewrites. The fixture
 * keeps the parsed tree, a handle to its root and the views it makes, and each test changes the
 * element or the view before reading both back. A draw rescales the geometry inside the element,
 * while glue points are rescaled separately by the caller. Layout that waits for a frame is forced
 * with validateNow, since the clock is manual and no test here advances it.
 */
#include "SvgTestSupport.h"
#include "platform/Clock.h"
#include "svg/DrawSVGShapes.h"
#include "svg/SVGConstants.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace svg;

namespace {

// A diamond in a 100 by 100 box at (20, 30). Coordinates such as 50.0 are written with a spare
// decimal so that a rewrite at scale 1 still shows up in the text. The polygon's own style sets
// just a fill; the stroke settings stand on the root element.
const char* kDecision =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="http://www.vexa.com/diagrams/kv" kv:id="_ZRWP_d" type="shape" name="Decision")"
    R"( x="20" y="30" width="100" height="100" gluepoints="50.0,0 100.0,50.0 50.0,100.0 0,50.0" fill="0xFFFFFF" stroke="0" stroke-width="2">)"
    R"~(<g transform="translate(0.0,0.0) rotate(0)"><defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>)~"
    R"~(<g transform="translate(0.0,0.0)"><polygon points="50.0,0 100.0,50.0 50.0,100.0 0,50.0" style="fill:url(#g0)"/></g></g></svg>)~";

// The member order matters: el is a handle into the tree held by doc, and views comes last so that
// the views are destroyed before that tree.
class ShapeView : public ::testing::Test {
 protected:
  void SetUp() override { platform::Clock::instance().setManual(true); }
  void TearDown() override { platform::Clock::instance().reset(); }

  // As the canvas makes a view: bind, size, place, setCoordinates (which draws).
  DrawSVGShapes* make(const char* xml = kDecision, platform::Record defaults = {}) {
    // Replacing doc ends the tree that an earlier el pointed into, so a test that needs two views
    // at once must first move doc elsewhere.
    doc = platform::xml::parse(xml);
    el = doc.root();
    auto* v = new DrawSVGShapes(std::move(defaults));
    v->setXmlData(el);
    double w = platform::xml::numberAttr(el, "width"), h = platform::xml::numberAttr(el, "height");
    v->setWidth(w);
    v->setHeight(h);
    v->setCoordinates({{"x", platform::xml::numberAttr(el, "x")}, {"y", platform::xml::numberAttr(el, "y")}, {"w", w}, {"h", h}});
    // The fixture owns the view from here on. A test that puts it into a scene must take it out
    // again before the scene goes.
    views.emplace_back(v);
    return v;
  }
  // Children are told apart by pointer, in stacking order from lowest to highest. An item that
  // matches none of the view's accessors comes out as "?", so a stray or duplicate child fails the
  // comparison.
  std::vector<std::string> childNames(DrawSVGShapes* v) {
    std::vector<std::string> out;
    for (QGraphicsItem* c : v->childItems()) {
      if (c == v->background()) out.push_back("background");
      else if (c == v->drawingNode()) out.push_back("drawing");
      else if (c == v->glueButtonContainer()) out.push_back("glue");
      else if (c == v->labelTextArea()) out.push_back("label");
      else out.push_back("?");
    }
    return out;
  }

  platform::xml::ParseResult doc;
  pugi::xml_node el;
  std::vector<std::unique_ptr<DrawSVGShapes>> views;
};

std::vector<QPointF> positions(const std::vector<DisplayNode*>& buttons) {
  std::vector<QPointF> out;
  for (auto* b : buttons) out.push_back(b->pos());
  return out;
}

}  // namespace

TEST_F(ShapeView, GlueButtons) {
  DrawSVGShapes* v = make();
  // The attribute's pairs are flattened to x, y, x, y, so eight numbers give four buttons.
  EXPECT_EQ(v->gluePointArray, (std::vector<double>{50, 0, 100, 50, 50, 100, 0, 50}));
  ASSERT_EQ(v->arrGlueButtons().size(), 4u);
  EXPECT_EQ(positions(v->arrGlueButtons()),
            (std::vector<QPointF>{{50, 0}, {100, 50}, {50, 100}, {0, 50}}));
  EXPECT_FALSE(v->glueButtonContainer()->isVisible());
  DisplayNode* b = v->arrGlueButtons()[0];
  EXPECT_EQ(b->name(), SVGConstants::GLUE_BTN);
  // The circle of radius 6 is centred on the button's own origin, which is why a button's position
  // equals its glue point with no offset.
  EXPECT_EQ(b->boundingRect(), QRectF(-6, -6, 12, 12));
  const auto& cmds = b->graphics().commands();
  ASSERT_EQ(b->graphics().describe(), (std::vector<std::string>{"S none", "G linear #88b2f5 #3466be", "O 0 0 6", "E"}));
  // The gradient box covers the same 12 by 12 square from (-6, -6), turned a quarter so that the
  // colours run vertically.
  EXPECT_EQ(cmds[1].fill().gradient.matrix, platform::Matrix::gradientBox(12, 12, M_PI / 2, -6, -6));

  v->showShapeGluePoints(true);
  EXPECT_TRUE(v->glueButtonContainer()->isVisible());

  // Rebuilding for three points removes the first button and moves the others.
  DisplayNode* second = v->arrGlueButtons()[1];
  el.attribute("gluepoints") = "33.5,10.25 1,2 3,4";
  v->createShapeGluePoints();
  ASSERT_EQ(v->arrGlueButtons().size(), 3u);
  EXPECT_EQ(v->arrGlueButtons()[0], second);
  // The button sits on whole pixels, 33.5 going to 34 and 10.25 to 10, while gluePointArray keeps
  // the exact values; rounding there would add up over repeated rescaling.
  EXPECT_EQ(v->arrGlueButtons()[0]->pos(), QPointF(34, 10));
  EXPECT_EQ(v->gluePointArray, (std::vector<double>{33.5, 10.25, 1, 2, 3, 4}));
  EXPECT_TRUE(v->glueButtonContainer()->isVisible());  // the remembered visibility stays

  el.attribute("gluepoints") = "";
  v->createShapeGluePoints();
  EXPECT_TRUE(v->arrGlueButtons().empty());
  EXPECT_TRUE(v->gluePointArray.empty());
}

TEST_F(ShapeView, ChildrenInOrderAfterEveryDraw) {
  DrawSVGShapes* v = make();
  EXPECT_EQ(childNames(v), (std::vector<std::string>{"background", "drawing", "glue"}));
  v->updateText("label");
  // The label was added on demand before this draw and must still end up above the glue buttons.
  v->setCoordinates({{"w", 120}});
  EXPECT_EQ(childNames(v), (std::vector<std::string>{"background", "drawing", "glue", "label"}));
  v->setCoordinates({{"h", 80}});
  EXPECT_EQ(childNames(v), (std::vector<std::string>{"background", "drawing", "glue", "label"}));
  // Each call gave one dimension, so 120 by 80 shows that the other one was kept. The fill has
  // opacity 0: the rectangle paints nothing but gives the shape an area to press.
  EXPECT_EQ(v->background()->graphics().describe(), (std::vector<std::string>{"F #cccccc 0", "R 0 0 120 80", "E"}));
  EXPECT_FALSE(v->drawingNode()->mouseEnabled());
  // The drawing holds the rendered tree: the outer group, the inner group, the polygon.
  auto drawn = svgtest::commands(v->renderedDrawing());
  // Black at width 2 comes from the root's stroke and stroke-width, inherited by the polygon.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "S 2 #000000 1"), drawn.end());
}

TEST_F(ShapeView, ResizeRescalesTheDrawingAndTheCanvasRescalesGluePoints) {
  DrawSVGShapes* v = make();
  QGraphicsScene scene;
  scene.addItem(v);  // the creation step draws again, at the same size
  std::string polygon = el.child("g").child("g").child("polygon").attribute("points").value();
  EXPECT_EQ(polygon, "50,0 100,50 50,100 0,50");  // rescaled by 1: shortest texts
  EXPECT_EQ(std::string(el.child("g").attribute("transform").value()), "translate(0,0) rotate(0)");

  // Width goes from 100 to 200 and height stays, so x values double and y values do not: 100,50
  // becomes 200,50.
  v->setCoordinates({{"w", 200}, {"h", 100}});
  EXPECT_EQ(std::string(el.attribute("width").value()), "200");
  EXPECT_EQ(std::string(el.child("g").child("g").child("polygon").attribute("points").value()), "100,0 200,50 100,100 0,50");
  // The canvas rescales the glue points in place, then moves the buttons.
  for (size_t i = 0; i < v->gluePointArray.size(); i += 2) v->gluePointArray[i] *= 2;
  // This has to come before createShapeGluePoints, which reads the gluepoints attribute again and
  // would otherwise bring back the old positions.
  v->setGlueButtonCoordinates(v->gluePointArray);
  v->createShapeGluePoints();
  EXPECT_EQ(std::string(el.attribute("gluepoints").value()), "100,0 200,50 100,100 0,50");
  EXPECT_EQ(positions(v->arrGlueButtons()), (std::vector<QPointF>{{100, 0}, {200, 50}, {100, 100}, {0, 50}}));
  // A move writes the position without drawing; the next draw rescales by 1.
  v->setCoordinatesWithoutRedraw({{"x", 5}});
  EXPECT_EQ(v->x(), 5);
  // A scene deletes the items it still holds, and the fixture deletes this view too, so leaving it
  // in would delete it twice.
  scene.removeItem(v);
}

TEST_F(ShapeView, LabelFromTheElementFullWidthAndCentred) {
  DrawSVGShapes* v = make();
  el.append_child("labeltext").text() = "Is it < 5 & > 2?";
  // The width is unchanged; the call is made for its draw, which picks up the labeltext just
  // added.
  v->setCoordinates({{"w", 100}});
  ASSERT_TRUE(v->labelTextArea());
  v->validateNow();
  LabelItem* label = v->labelTextArea();
  EXPECT_EQ(label->text(), "Is it < 5 & > 2?");
  EXPECT_EQ(label->x(), 0);
  EXPECT_EQ(label->width(), 100);
  EXPECT_DOUBLE_EQ(label->height(), label->measuredHeight());
  // Centred on the measured height: a label 20 high in this shape of 100 would start at y 40.
  EXPECT_DOUBLE_EQ(label->y(), (100 - label->measuredHeight()) / 2);
  EXPECT_GT(label->measuredHeight(), 0);
}

TEST_F(ShapeView, HasTextMakesOneEmptyLabel) {
  std::string xml = kDecision;
  // Replacing zero characters inserts the attribute in front of type.
  xml.replace(xml.find("type="), 0, "hasText=\"true\" ");
  DrawSVGShapes* v = make(xml.c_str());
  ASSERT_TRUE(v->labelTextArea());
  EXPECT_EQ(v->labelTextArea()->text(), "");
  // The request is used up once the label exists, so the next draw finds "false" and keeps the
  // same label.
  EXPECT_EQ(std::string(el.attribute("hasText").value()), "false");
  LabelItem* first = v->labelTextArea();
  v->setCoordinates({{"w", 50}});
  EXPECT_EQ(v->labelTextArea(), first);
  int labels = 0;
  for (QGraphicsItem* c : v->childItems()) labels += dynamic_cast<LabelItem*>(c) != nullptr;
  EXPECT_EQ(labels, 1);
  // A label that is not being edited holds no editor.
  EXPECT_EQ(v->labelEditor(), nullptr);
  EXPECT_TRUE(first->childItems().isEmpty());
}

TEST_F(ShapeView, CreationDefaultsAtTheFirstDraw) {
  // The defaults are pushed down to the polygon: the fill is rewritten as #ffffff, and the style
  // holding the gradient is removed, as it would override the attribute. The record is then
  // emptied, so later draws do not apply it again.
  DrawSVGShapes* v = make(kDecision, {{"fill", "0xFFFFFF"}, {"stroke", "0"}, {"stroke-width", "2"}});
  pugi::xml_node poly = el.child("g").child("g").child("polygon");
  EXPECT_EQ(std::string(poly.attribute("fill").value()), "#ffffff");
  EXPECT_FALSE(poly.attribute("style"));
  EXPECT_TRUE(v->creationProperties().empty());
  auto drawn = svgtest::commands(v->renderedDrawing());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "F #ffffff 1"), drawn.end());
}

TEST_F(ShapeView, DoubleTapHidesGlueButtonsAndStartsEditing) {
  QGraphicsScene scene(0, 0, 400, 300);
  QGraphicsView view(&scene);
  view.resize(420, 320);
  view.show();
  QApplication::setActiveWindow(&view);
  // An item reports focus only in an active scene, so the activation is sent directly instead of
  // waiting for the window system.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&scene, &activate);
  DrawSVGShapes* v = make();
  scene.addItem(v);
  v->showShapeGluePoints(true);
  // The view is at (20, 30), so (70, 80) is the middle of the diamond.
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(70, 80)));
  EXPECT_FALSE(v->glueButtonContainer()->isVisible());
  EXPECT_TRUE(v->isTextSelected);
  ASSERT_TRUE(v->labelEditor());
  EXPECT_TRUE(v->labelEditor()->hasFocus());
  scene.removeItem(v);
}

TEST_F(ShapeView, TypingFitsTheLabel) {
  QGraphicsScene scene(0, 0, 400, 300);
  QGraphicsView view(&scene);
  view.show();
  QApplication::setActiveWindow(&view);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&scene, &activate);
  DrawSVGShapes* v = make();
  scene.addItem(v);
  v->beginLabelEditing();
  // The keys go to the viewport, and the scene hands them to the item with the focus, here the
  // label's editor.
  QTest::keyClicks(view.viewport(), "one two three four five six seven eight nine ten eleven");
  LabelItem* label = v->labelTextArea();
  ASSERT_TRUE(v->labelEditor());
  v->validateNow();
  EXPECT_GT(label->measuredHeight(), 20);  // wrapped over several lines at the view's width
  EXPECT_DOUBLE_EQ(label->y(), (100 - label->measuredHeight()) / 2);
  scene.removeItem(v);
}

TEST_F(ShapeView, TeardownClearsTheButtons) {
  DrawSVGShapes* v = make();
  v->setIsGraphicsRedrawn(false);
  v->removeAllItems();
  EXPECT_TRUE(v->childItems().isEmpty());
  EXPECT_TRUE(v->arrGlueButtons().empty());
  EXPECT_EQ(v->glueButtonContainer(), nullptr);
  v->setCoordinates({{"w", 100}});  // drawing again after teardown is safe
  // The draw after teardown brings back the background and the drawing, but not the glue container
  // or a label.
  EXPECT_EQ(childNames(v), (std::vector<std::string>{"background", "drawing"}));
}

// The canvas places a new view without drawing it and lets its entry into the scene draw it
// once; the view and its element must end exactly as after a draw on placing and another on
// entering the scene.
TEST_F(ShapeView, PlacedForCreationDrawsOnceOnEnteringTheSceneWithTheSameResult) {
  std::string xml = kDecision;
  xml.replace(xml.find("type="), 0, "hasText=\"true\" fontSize=\"14\" color=\"0xFF0000\" ");
  xml.insert(xml.rfind("</svg>"), "<labeltext>Yes?</labeltext>");

  DrawSVGShapes* drawnTwice = make(xml.c_str(), {{"stroke", "0xFF0000"}});
  pugi::xml_node twiceEl = el;
  // Keeps the first tree alive, since twiceEl and the first view still refer to it when doc is
  // replaced below.
  platform::xml::ParseResult twiceDoc = std::move(doc);

  doc = platform::xml::parse(xml.c_str());
  el = doc.root();
  auto* once = new DrawSVGShapes(platform::Record{{"stroke", "0xFF0000"}});
  views.emplace_back(once);
  once->setXmlData(el);
  once->setWidth(100);
  once->setHeight(100);
  once->setCoordinatesForCreation(Box::full(20, 30, 100, 100));
  EXPECT_EQ(once->renderedDrawing(), nullptr);  // nothing drawn before the scene
  EXPECT_EQ(once->x(), 20);
  EXPECT_EQ(std::string(el.attribute("width").value()), "100");

  QGraphicsScene scene;
  // Entering the scene is the second draw for this view and the first for the other.
  scene.addItem(drawnTwice);
  scene.addItem(once);
  EXPECT_EQ(platform::xml::serialize(el), platform::xml::serialize(twiceEl));
  EXPECT_EQ(childNames(once), childNames(drawnTwice));
  EXPECT_EQ(svgtest::commands(once->renderedDrawing()), svgtest::commands(drawnTwice->renderedDrawing()));
  EXPECT_EQ(positions(once->arrGlueButtons()), positions(drawnTwice->arrGlueButtons()));
  ASSERT_TRUE(once->labelTextArea());
  EXPECT_EQ(once->labelTextArea()->text(), "Yes?");
  EXPECT_EQ(once->labelTextArea()->font(), drawnTwice->labelTextArea()->font());
  EXPECT_EQ(once->labelTextArea()->textColor(), QColor(0xFF, 0, 0));

  // Once on the canvas, placing draws at once.
  once->setCoordinatesForCreation(Box{0, 0, 200, 0, false, false, true, false});
  // The flags mark width as the one value given, so the zero height is ignored and just the x
  // values double.
  EXPECT_EQ(std::string(el.child("g").child("g").child("polygon").attribute("points").value()), "100,0 200,50 100,100 0,50");
  scene.removeItem(once);
  scene.removeItem(drawnTwice);
}

// Styles given together restyle the label as the same styles given one by one; restating a
// style leaves the text's formatting alone.
TEST(LabelStyles, TogetherAsOneByOne) {
  const std::map<std::string, std::string> styles = {
      {"fontFamily", "Courier"}, {"fontWeight", "bold"}, {"fontStyle", "italic"}, {"fontSize", "18"},
      {"color", "0x00FF00"},     {"textAlign", "right"}};
  // One label gets its styles before its text and the other after, so the formatting must reach
  // text in both orders.
  LabelTextArea together(styles);
  together.setText("two\nlines");
  LabelTextArea oneByOne;
  oneByOne.setText("two\nlines");
  for (const auto& [k, v] : styles) oneByOne.setStyle(k, v);
  EXPECT_EQ(together.font(), oneByOne.font());
  EXPECT_EQ(together.font().pixelSize(), 18);
  EXPECT_TRUE(together.font().bold());
  EXPECT_EQ(together.defaultTextColor(), QColor(0, 0xFF, 0));
  for (LabelTextArea* l : {&together, &oneByOne}) {
    QTextCursor c(l->document());
    // Alignment belongs to each paragraph, so the check is made at the end of the second line,
    // where styling just the first would show.
    c.movePosition(QTextCursor::End);
    EXPECT_EQ(c.blockFormat().alignment(), Qt::AlignRight);
    EXPECT_TRUE(c.charFormat().font().italic());
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(0, 0xFF, 0));
  }
  // The size is restated and the alignment is new: the first must stay at 18 while the second
  // still takes effect.
  oneByOne.setStyles({{"fontSize", "18"}, {"textAlign", "left"}});
  QTextCursor c(oneByOne.document());
  EXPECT_EQ(c.blockFormat().alignment(), Qt::AlignLeft);
  EXPECT_EQ(oneByOne.font().pixelSize(), 18);
}
