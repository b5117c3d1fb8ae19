// The connector view bound to a page element: binding, re-routing into the document, the
// drawn box, the arrowhead groups and sprites, the label, and the touch line.

#include "connectors/DrawConnector.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"
#include "svg/LabelItem.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <string>

using connectors::DrawConnector;
using connectors::Point;

namespace {

// The route group as a new connector holds it. The path text is empty, so whatever the tests read
// from it was written by the view.
const char* kRouteGroup =
    "<g transform=\"translate(0,0)\"><path d=\"\" stroke=\"#404040\" stroke-linejoin=\"round\" "
    "stroke-width=\"2\"/></g>";

platform::Record box(double x, double y, double w, double h) {
  return {{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// A connector element in a page, bound to a view the way the canvas creates one.
struct Connector {
  // doc holds the tree, el points into it and the view is bound to el. Members are destroyed in
  // reverse order, so the view goes before the tree it refers to.
  platform::xml::ParseResult doc;
  pugi::xml_node el;
  std::unique_ptr<DrawConnector> view;

  // The inner svg element is the connector; the outer one stands for the page and declares the
  // prefix used by the id.
  explicit Connector(const std::string& attrs, const std::string& inner = kRouteGroup) {
    doc = platform::xml::parse("<svg xmlns:kv=\"urn:kv\"><svg kv:id=\"c1\" type=\"connector\" " + attrs + ">" +
                               inner + "</svg></svg>");
    el = doc.root().first_child();
  }
  // Binding comes before placing, because placing routes the connector from what binding has read.
  // The coordinates are the element's own, so the view starts out in agreement with the document.
  DrawConnector& create() {
    view = std::make_unique<DrawConnector>();
    view->setXmlData(el);
    view->setCoordinates(box(num("x"), num("y"), num("width"), num("height")));
    return *view;
  }
  double num(const char* a) const { return platform::parseNumber(el.attribute(a).value()); }
  std::string attr(const char* a) const { return el.attribute(a).value(); }
  // attr() gives an empty text both for an absent attribute and for an empty one. Tests that care
  // about removal have to ask here.
  bool has(const char* a) const { return static_cast<bool>(el.attribute(a)); }
  // Relies on the route group being the first child and the path its first child, a position that
  // the view must keep whatever else it inserts.
  std::string d() const { return el.first_child().first_child().attribute("d").value(); }
  pugi::xml_node path() const { return el.first_child().first_child(); }
  std::vector<pugi::xml_node> groups() const { return connectors::arrowheadGroups(el); }
  std::string xml() const { return platform::xml::serialize(el); }
};

// A null node gives an empty list, so a missing sprite or layer shows up as a failed comparison
// and not as a crash.
std::vector<std::string> describe(svg::DisplayNode* n) { return n ? n->graphics().describe() : std::vector<std::string>{}; }

bool contains(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

}  // namespace

// Missing shape ids are added as empty attributes, which marks both ends as free. A free end may
// not keep a glue position, since the router would otherwise be given a side that no shape is
// attached to.
TEST(DrawConnectorBinding, IdsAddedAndFreeEndsLoseTheirGluePositions) {
  Connector c("name=\"Step\" x=\"0\" y=\"0\" width=\"100\" height=\"50\" gluePositionStart=\"left\" "
              "gluePositionEnd=\"right\"");
  c.create();
  EXPECT_TRUE(c.has("startShapeID"));
  EXPECT_EQ(c.attr("startShapeID"), "");
  EXPECT_TRUE(c.has("endShapeID"));
  EXPECT_FALSE(c.has("gluePositionStart"));
  EXPECT_FALSE(c.has("gluePositionEnd"));
  EXPECT_EQ(c.view->gluePositionStart(), "");

  // The text null in a shape id also means a free end. The id itself stays as it was, but the glue
  // position goes; the end with a real id keeps its own.
  Connector n("name=\"Step\" width=\"100\" height=\"50\" startShapeID=\"null\" endShapeID=\"s2\" "
              "gluePositionStart=\"left\" gluePositionEnd=\"right\"");
  n.create();
  EXPECT_EQ(n.attr("startShapeID"), "null");
  EXPECT_FALSE(n.has("gluePositionStart"));
  EXPECT_EQ(n.attr("gluePositionEnd"), "right");
  // Only the end is glued, at "right": template 4 drawn from the start.
  EXPECT_EQ(n.d(), "M 0 0 L 120 0 L 120 50 L 100 50");
}

// Binding moves the values to the newer names and drops the old ones, so later code has one name
// to read. The number 255 is 0x0000FF and becomes #0000ff on the path.
TEST(DrawConnectorBinding, OlderStrokeAttributesAreRenamed) {
  Connector c("name=\"Straight\" width=\"10\" height=\"0\" strokeColor=\"255\" strokeWidth=\"3\"");
  c.create();
  EXPECT_EQ(c.attr("stroke"), "255");
  EXPECT_FALSE(c.has("strokeColor"));
  EXPECT_EQ(c.attr("stroke-width"), "3");
  EXPECT_FALSE(c.has("strokeWidth"));
  EXPECT_STREQ(c.path().attribute("stroke").value(), "#0000ff");
  EXPECT_STREQ(c.path().attribute("stroke-width").value(), "3");
  c.view->setKVProperty("stroke", platform::Value(0x00FF00));
  EXPECT_STREQ(c.path().attribute("stroke").value(), "#00ff00");
}

TEST(DrawConnectorBinding, ElementWithoutRouteGroupGetsOne) {
  // The label is the first child here. The new route group has to go in front of it, or reading
  // the path through the first child would find the label.
  Connector c("name=\"Straight\" width=\"30\" height=\"40\"", "<labeltext>Hi</labeltext>");
  c.create();
  EXPECT_EQ(c.d(), "M 0 0 L 30 40");
  EXPECT_STREQ(c.el.child("labeltext").child_value(), "Hi");
}

TEST(DrawConnectorRoute, StepRouteLabelAtHalfLength) {
  Connector c("name=\"Step\" x=\"10\" y=\"20\" width=\"-250\" height=\"21\" startShapeID=\"s1\" endShapeID=\"s2\" "
              "gluePositionStart=\"bottomcenter\" gluePositionEnd=\"topcenter\" stroke=\"0\" stroke-width=\"2\"");
  DrawConnector& v = c.create();
  // The end lies to the left of the start, and the route is written from the end point (-250, 21)
  // back to the origin.
  EXPECT_EQ(c.d(), "M -250 21 L -250 1 L -125 1 L -125 20 L 0 20 L 0 0");
  EXPECT_EQ(v.newGraphicsPath(), c.d());
  EXPECT_TRUE(v.isGraphicsRedrawn);
  // The label sits at half the route's length, not at the middle of the box. The parts are 20,
  // 125, 19, 125 and 20, 309 in all; half is 154.5. After the first two, 145 long, 9.5 remain on
  // the way down from (-125, 1), which gives y = 10.5.
  EXPECT_EQ(v.ptCenter(), (Point{-125, 10.5}));
  EXPECT_EQ(describe(v.routeLayer()),
            (std::vector<std::string>{"S 2 #000000 1", "M -250 21", "L -250 1", "L -125 1", "L -125 20", "L 0 20",
                                      "L 0 0"}));
  // The extent keeps its sign, which tells on which side of the start the end lies.
  EXPECT_EQ(v.width(), -250);
  EXPECT_EQ(v.height(), 21);
  EXPECT_EQ(v.pos(), QPointF(10, 20));
}

TEST(DrawConnectorRoute, StraightRouteHasNoDrawnBox) {
  // The two stored box values belong to no straight route, as such a line stays within its ends.
  // They have to be removed, not just left unwritten.
  Connector c("name=\"Straight\" width=\"120\" height=\"-45\" actualX=\"3\" actualH=\"9\"");
  DrawConnector& v = c.create();
  EXPECT_EQ(c.d(), "M 0 0 L 120 -45");
  EXPECT_EQ(v.ptCenter(), (Point{60, -22.5}));
  for (const char* a : {"actualX", "actualY", "actualW", "actualH"}) EXPECT_FALSE(c.has(a)) << a;
}

TEST(DrawConnectorRoute, KindChangeReroutesAtOnce) {
  Connector c("name=\"Curve\" width=\"100\" height=\"50\" startShapeID=\"a\" endShapeID=\"b\" "
              "gluePositionStart=\"left\" gluePositionEnd=\"right\"");
  DrawConnector& v = c.create();
  EXPECT_EQ(c.d(), "M 0 0 C -40 0 140 50 100 50");
  EXPECT_EQ(v.ptCenter(), (Point{50, 25}));
  // The curve gives 102 entries. The step below gives 7, so a leftover of the curve in the layer
  // would show in the count.
  EXPECT_EQ(describe(v.routeLayer()).size(), 1u + 1u + 100u);  // line style, move, 100 segments
  v.setKVProperty("name", "Step");
  EXPECT_EQ(c.d(), "M 0 0 L -20 0 L -20 25 L 120 25 L 120 50 L 100 50");
  EXPECT_EQ(describe(v.routeLayer()).size(), 1u + 6u);
  // The step route runs from x = -20 to x = 120. The excess of 40 is shared by both sides, so x
  // moves by -20 and the width becomes 100 + 40.
  EXPECT_EQ(c.attr("actualX"), "-20");
  EXPECT_EQ(c.attr("actualW"), "140");
  v.setKVProperty("name", "Straight");
  EXPECT_EQ(c.d(), "M 0 0 L 100 50");
  EXPECT_FALSE(c.has("actualX"));
  EXPECT_FALSE(c.has("actualW"));
}

TEST(DrawConnectorRoute, EmptyGluePositionNeitherReroutesNorDeletes) {
  Connector c("name=\"Step\" width=\"100\" height=\"50\" startShapeID=\"a\" endShapeID=\"b\" "
              "gluePositionStart=\"left\" gluePositionEnd=\"right\"");
  DrawConnector& v = c.create();
  // Cleared by hand so that the next check can tell whether the setter routed again.
  v.isGraphicsRedrawn = false;
  v.setGluePositionStart("");
  EXPECT_FALSE(v.isGraphicsRedrawn);
  EXPECT_EQ(c.attr("gluePositionStart"), "left");
  v.setGluePositionStart("topcenter");
  EXPECT_TRUE(v.isGraphicsRedrawn);
  // topcenter by right, end below and right of the start: template 16.
  EXPECT_EQ(c.d(), "M 0 0 L 0 -20 L 120 -20 L 120 50 L 100 50");
}

TEST(DrawConnectorRoute, TouchLineOnlyWithoutDragging) {
  Connector c("name=\"Straight\" x=\"0\" y=\"0\" width=\"100\" height=\"0\"");
  DrawConnector& v = c.create();
  // The touch line is 20 wide and has opacity 0, so it widens the area that reacts without being
  // seen. It follows the route itself.
  EXPECT_EQ(describe(v.hitArea()), (std::vector<std::string>{"S 20 #ff0000 0", "M 0 0", "L 100 0"}));
  // The second argument marks a placing during a drag. The route still follows, but the touch line
  // is emptied until a placing without dragging draws it again.
  v.setCoordinates(box(0, 0, 80, 10), true);
  EXPECT_TRUE(v.isDragging());
  EXPECT_TRUE(describe(v.hitArea()).empty());
  EXPECT_EQ(c.d(), "M 0 0 L 80 10");
  v.setCoordinates(box(0, 0, 80, 10), false);
  EXPECT_EQ(describe(v.hitArea()), (std::vector<std::string>{"S 20 #ff0000 0", "M 0 0", "L 80 10"}));
}

TEST(DrawConnectorRoute, TouchLineTakesTouchesAlthoughUnseen) {
  QGraphicsScene scene;
  Connector c("name=\"Straight\" x=\"100\" y=\"100\" width=\"200\" height=\"0\" stroke-width=\"1\"");
  DrawConnector& v = c.create();
  scene.addItem(&v);
  // Sends a press and a release at a scene position and tells whether the connector took the
  // press.
  auto press = [&](QPointF at) {
    QGraphicsSceneMouseEvent ev(QEvent::GraphicsSceneMousePress);
    ev.setScenePos(at);
    ev.setButton(Qt::LeftButton);
    ev.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &ev);
    // Has to be read between press and release, because the release gives up the grab.
    QGraphicsItem* grabber = scene.mouseGrabberItem();
    QGraphicsSceneMouseEvent up(QEvent::GraphicsSceneMouseRelease);
    up.setScenePos(at);
    up.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &up);
    bool ours = false;
    // The item that takes the mouse may be a child of the connector, so the chain of parents is
    // followed up to the view.
    for (QGraphicsItem* i = grabber; i; i = i->parentItem()) ours = ours || i == &v;
    return ours;
  };
  EXPECT_TRUE(press({200, 108}));   // 8 off a line 1 wide: only the touch line is there
  EXPECT_TRUE(press({295, 100}));
  EXPECT_FALSE(press({200, 115}));  // beyond the touch line's half width
  // addItem() gave the scene ownership of the view. Taking it out leaves the unique_ptr in
  // Connector as the only owner.
  scene.removeItem(&v);

  // A diagonal connector takes touches along its line only, not over its whole box.
  QGraphicsScene diagonal;
  Connector d("name=\"Straight\" x=\"0\" y=\"0\" width=\"300\" height=\"300\" stroke-width=\"2\"");
  DrawConnector& dv = d.create();
  diagonal.addItem(&dv);
  auto hits = [&](QPointF at) {
    for (QGraphicsItem* i : diagonal.items(at))
      for (QGraphicsItem* p = i; p; p = p->parentItem())
        if (p == &dv) return true;
    return false;
  };
  // The point is 5 below the diagonal and so about 3.5 away from it, within the touch line's half
  // width of 10. The point after it is inside the bounding box but about 141 away from the line.
  EXPECT_TRUE(hits({150, 155}));
  EXPECT_FALSE(hits({250, 50}));
  diagonal.removeItem(&dv);
}

TEST(DrawConnectorBox, StepAndCurveBoxesWritten) {
  Connector s("name=\"Step\" x=\"10\" y=\"20\" width=\"100\" height=\"0\" startShapeID=\"a\" endShapeID=\"b\" "
              "gluePositionStart=\"bottomcenter\" gluePositionEnd=\"bottomcenter\"");
  s.create();
  // The step runs 20 below its two bottom ends, so a height of 0 becomes 20. The other three
  // values equal the plain box and are therefore not written.
  EXPECT_EQ(s.attr("actualH"), "20");
  EXPECT_FALSE(s.has("actualX"));
  EXPECT_FALSE(s.has("actualY"));
  EXPECT_FALSE(s.has("actualW"));

  Connector k("name=\"Curve\" x=\"10\" y=\"20\" width=\"100\" height=\"0\" startShapeID=\"a\" endShapeID=\"b\" "
              "gluePositionStart=\"bottomcenter\" gluePositionEnd=\"bottomcenter\"");
  k.create();
  // The curve's control points lie 40 below the ends, and its middle reaches three quarters of
  // that.
  EXPECT_EQ(k.attr("actualH"), "30");

  Connector lr("name=\"Step\" x=\"10\" y=\"20\" width=\"-200\" height=\"0\" startShapeID=\"a\" endShapeID=\"b\" "
               "gluePositionStart=\"right\" gluePositionEnd=\"left\"");
  lr.create();
  // The excess is 40, half of it on each side. The width is negative, so x moves right by 20, from
  // 10 to 30, and the width goes from -200 to -240.
  EXPECT_EQ(lr.attr("actualX"), "30");
  EXPECT_EQ(lr.attr("actualW"), "-240");

  // A free connector has none; changing only the colour rewrites the same box.
  Connector f("name=\"Curve\" x=\"10\" y=\"20\" width=\"100\" height=\"0\"");
  f.create();
  EXPECT_FALSE(f.has("actualH"));
  k.view->setKVProperty("stroke", "255");
  EXPECT_EQ(k.attr("actualH"), "30");
}

TEST(DrawConnectorArrowheads, StraightGroupsAndSprites) {
  Connector c("name=\"Straight\" x=\"0\" y=\"0\" width=\"100\" height=\"0\" stroke=\"0x0000FF\" stroke-width=\"3\" "
              "arrowStart=\"simple\" arrowEnd=\"hollow\"");
  DrawConnector& v = c.create();
  auto g = c.groups();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(platform::xml::serialize(g[0]),
            "<g transform=\"translate(0,0) rotate(360)\"><polygon points=\"0,0 10,-4 10,4\" fill=\"#0000ff\" "
            "stroke=\"#0000ff\" stroke-width=\"2\"/></g>");
  EXPECT_EQ(platform::xml::serialize(g[1]),
            "<g transform=\"rotate(180) translate(100,0)\"><polygon points=\"0,0 10,-4 10,4\" fill=\"#FFFFFF\" "
            "stroke=\"#0000ff\" stroke-width=\"2\"/></g>");
  // A head exists twice, as a group in the document and as a sprite on screen. The sprite takes
  // its place and rotation from the tip and angle of the plan, not from the transform text, so
  // both are checked.
  ASSERT_TRUE(v.arrowStartSprite() && v.arrowEndSprite());
  EXPECT_TRUE(v.arrowStartSprite()->isVisible());
  EXPECT_EQ(v.arrowStartSprite()->pos(), QPointF(0, 0));
  EXPECT_EQ(v.arrowStartSprite()->rotation(), 360);
  EXPECT_EQ(v.arrowEndSprite()->pos(), QPointF(100, 0));
  EXPECT_EQ(v.arrowEndSprite()->rotation(), 180);
  // At width 3 the sprite has the outline 2 and the length 9, one less than the stored polygon's
  // 10. The line back to the tip closes the triangle.
  EXPECT_EQ(describe(v.arrowStartSprite()),
            (std::vector<std::string>{"S 2 #0000ff 1", "F #0000ff 1", "M 0 0", "L 9 -4", "L 9 4", "L 0 0", "E"}));
  EXPECT_TRUE(contains(describe(v.arrowEndSprite()), "F #ffffff 1"));

  // A new stroke width must reach both stored groups and the sprites: 5 gives a polygon of length
  // 12, an outline of 4 and a sprite of length 11.
  v.setKVProperty("stroke-width", "5");
  for (auto grp : c.groups()) {
    EXPECT_STREQ(grp.first_child().attribute("points").value(), "0,0 12,-5 12,5");
    EXPECT_STREQ(grp.first_child().attribute("stroke-width").value(), "4");
  }
  EXPECT_TRUE(contains(describe(v.arrowStartSprite()), "L 11 -5"));

  // The style none removes the group from the document but only hides the sprite, which stays
  // available for a later style.
  v.setKVProperty("arrowEnd", "none");
  ASSERT_EQ(c.groups().size(), 1u);
  EXPECT_FALSE(v.arrowEndSprite()->isVisible());
  EXPECT_TRUE(v.arrowStartSprite()->isVisible());
  v.setKVProperty("arrowStart", "none");
  EXPECT_TRUE(c.groups().empty());
  EXPECT_FALSE(v.arrowStartSprite()->isVisible());
}

TEST(DrawConnectorArrowheads, StepFreeEndAndGlueAtBottom) {
  Connector c("name=\"Step\" width=\"100\" height=\"50\" startShapeID=\"s\" gluePositionStart=\"right\" "
              "arrowStart=\"simple\" arrowEnd=\"simple\"");
  c.create();
  auto g = c.groups();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_STREQ(g[0].attribute("transform").value(), "translate(0,0) rotate(0)");
  // The start is glued at its right side and the end lies to the right and below, so the free end
  // gets the direction toTop, 270 degrees. Turning by 270 maps (x, y) to (y, -x), and so (-50,
  // 100) goes to the end point (100, 50).
  EXPECT_STREQ(g[1].attribute("transform").value(), "translate(-50,100) rotate(270)");

  Connector b("name=\"Step\" width=\"100\" height=\"-60\" endShapeID=\"s\" gluePositionEnd=\"bottomcenter\" "
              "arrowStart=\"none\" arrowEnd=\"simple\"");
  DrawConnector& v = b.create();
  // The start has the style none, so the single group belongs to the end.
  ASSERT_EQ(b.groups().size(), 1u);
  EXPECT_STREQ(b.groups()[0].attribute("transform").value(), "translate(-60,-100) rotate(90)");
  EXPECT_EQ(v.arrowEndSprite()->pos(), QPointF(100, -60));
  EXPECT_EQ(v.arrowEndSprite()->rotation(), 90);
}

TEST(DrawConnectorArrowheads, MiddleGluedStepEndsGetTheirGroupsOnceRouted) {
  Connector c("name=\"Step\" width=\"-30\" height=\"40\" startShapeID=\"a\" endShapeID=\"b\" "
              "gluePositionStart=\"middlecenter\" gluePositionEnd=\"middlecenter\" arrowStart=\"simple\" "
              "arrowEnd=\"simple\"",
              std::string(kRouteGroup) + "<labeltext>x</labeltext>");
  DrawConnector& v = c.create();
  // A middle glue position gives no direction by itself. It comes from the chosen route, so the
  // heads can only be written after routing.
  EXPECT_EQ(c.d(), "M 0 0 L -30 0 L -30 40");
  auto g = c.groups();
  ASSERT_EQ(g.size(), 2u);
  // The route leaves the start to the left, hence 180. It reaches the end from above, hence 270,
  // and that rotation takes (-40, -30) to (-30, 40).
  EXPECT_STREQ(g[0].attribute("transform").value(), "translate(0,0) rotate(180)");
  EXPECT_STREQ(g[1].attribute("transform").value(), "translate(-40,-30) rotate(270)");
  EXPECT_TRUE(v.arrowStartSprite()->isVisible());
  EXPECT_EQ(v.arrowEndSprite()->rotation(), 270);
  EXPECT_STREQ(c.el.child("labeltext").child_value(), "x");
}

TEST(DrawConnectorArrowheads, LabelBeforeOrAfterGroupsIsLeftAlone) {
  // Stored documents may have the label before or after the arrowheads, so the groups cannot be
  // found by a fixed position among the children.
  for (bool second : {true, false}) {
    std::string groups =
        "<g transform=\"t\"><polygon points=\"0,0 8,-3 8,3\" fill=\"#000000\" stroke=\"#000000\" "
        "stroke-width=\"2.0\"/></g><g transform=\"t\"><polygon points=\"0,0 8,-3 8,3\" fill=\"#000000\" "
        "stroke=\"#000000\" stroke-width=\"2.0\"/></g>";
    std::string inner = std::string(kRouteGroup) + (second ? "<labeltext>L</labeltext>" + groups
                                                           : groups + "<labeltext>L</labeltext>");
    Connector c("name=\"Straight\" width=\"0\" height=\"100\" arrowStart=\"simple\" arrowEnd=\"simple\" stroke=\"255\"",
                inner);
    c.create();
    // The decimal text 16711680 is 0xFF0000.
    c.view->setKVProperty("stroke", "16711680");
    ASSERT_EQ(c.groups().size(), 2u);
    for (auto g : c.groups()) EXPECT_STREQ(g.first_child().attribute("stroke").value(), "#ff0000");
    EXPECT_STREQ(c.el.child("labeltext").child_value(), "L");
    // Restyling that simply walked over the children after the route would also put a stroke on
    // the label.
    EXPECT_FALSE(c.el.child("labeltext").attribute("stroke"));
  }
}

// With both extents 0 there is no direction to compute an angle from. All three kinds must still
// write numbers, since an arrowhead transform holding NaN could not be read back.
TEST(DrawConnectorMended, CoincidingEndsKeepNumbersInTheDocument) {
  for (const char* kind : {"Straight", "Curve", "Step"}) {
    Connector c(std::string("name=\"") + kind + "\" width=\"0\" height=\"0\" arrowStart=\"simple\" arrowEnd=\"hollow\"");
    DrawConnector& v = c.create();
    EXPECT_EQ(c.xml().find("NaN"), std::string::npos) << kind << ": " << c.xml();
    EXPECT_TRUE(std::isfinite(v.arrowStartSprite()->rotation()));
    EXPECT_TRUE(std::isfinite(v.arrowEndSprite()->rotation()));
    EXPECT_TRUE(std::isnan(v.getAngle()));  // the canvas asks and decides itself
  }
}

TEST(DrawConnectorMended, ColoursAbove24BitsAndOddStrokeWidths) {
  Connector c("name=\"Straight\" width=\"50\" height=\"0\" stroke=\"0x1FF0000\" stroke-width=\"9\" "
              "arrowStart=\"simple\" arrowEnd=\"none\"");
  c.create();
  EXPECT_STREQ(c.path().attribute("stroke").value(), "#ff0000");
  ASSERT_EQ(c.groups().size(), 1u);
  EXPECT_STREQ(c.groups()[0].first_child().attribute("stroke").value(), "#ff0000");
  // Width 9 follows the same rule as the small widths: length 7 + 9, half width 2.5 + 4.5, outline
  // 8.
  EXPECT_STREQ(c.groups()[0].first_child().attribute("points").value(), "0,0 16,-7 16,7");
  EXPECT_STREQ(c.groups()[0].first_child().attribute("stroke-width").value(), "8");

  // A negative width counts as 0 for the path as well as for the arrowheads.
  c.view->setKVProperty("stroke-width", "-4");
  EXPECT_STREQ(c.path().attribute("stroke-width").value(), "0");
  EXPECT_STREQ(c.groups()[0].first_child().attribute("points").value(), "0,0 7,-2.5 7,2.5");
  EXPECT_STREQ(c.groups()[0].first_child().attribute("stroke-width").value(), "0");
  // A fraction is cut off, not rounded. Of the two large values below, 5000 is limited to 1000,
  // while 1e12, which does not fit a 32-bit integer, becomes 0.
  c.view->setKVProperty("stroke-width", "2.7");
  EXPECT_STREQ(c.path().attribute("stroke-width").value(), "2");
  c.view->setKVProperty("stroke-width", "1e12");
  EXPECT_STREQ(c.path().attribute("stroke-width").value(), "0");
  c.view->setKVProperty("stroke-width", "5000");
  EXPECT_STREQ(c.path().attribute("stroke-width").value(), "1000");
}

TEST(DrawConnectorLabel, CentredWithBackgroundLimitedByTheDrawnWidth) {
  Connector level("name=\"Straight\" width=\"20\" height=\"0\"",
                  std::string(kRouteGroup) + "<labeltext>A long label</labeltext>");
  DrawConnector& v = level.create();
  ASSERT_TRUE(v.label());
  EXPECT_EQ(v.label()->text(), "A long label");
  EXPECT_TRUE(v.label()->isVisible());
  ASSERT_TRUE(v.labelTextArea());
  EXPECT_FALSE(v.labelTextArea()->isVisible());
  const QSizeF size = v.label()->measuredSize();
  // The label has to be wider than the line, or the limit on the background would not come into
  // play.
  EXPECT_GT(size.width(), 20);
  // The middle of the line is at x = 10, and the label is centred on it by its measured size, even
  // where it sticks out on both sides.
  EXPECT_DOUBLE_EQ(v.label()->pos().x(), 10 - size.width() / 2);
  EXPECT_DOUBLE_EQ(v.label()->pos().y(), 0 - size.height() / 2);
  auto bg = describe(v.labelBackground());
  ASSERT_EQ(bg.size(), 3u);
  // The background uses the whole part of the label's height and adds 3 on each side.
  const int bh = static_cast<int>(size.height());
  // The width is that of the route, not of the text: 20 plus 3 on either side gives 26, starting
  // at -3.
  EXPECT_EQ(bg[1], "R " + platform::formatNumber(std::trunc(10 - 10 - 3.0)) + " " +
                       platform::formatNumber(std::trunc(-bh / 2.0 - 3)) + " 26 " + std::to_string(bh + 6));

  Connector vertical("name=\"Straight\" width=\"0\" height=\"100\"",
                     std::string(kRouteGroup) + "<labeltext>Label</labeltext>");
  DrawConnector& u = vertical.create();
  bg = describe(u.labelBackground());
  ASSERT_EQ(bg.size(), 3u);
  EXPECT_EQ(bg[1].substr(0, 4), "R -3");
  // A vertical line has the drawn width 0, so only the two margins of 3 remain.
  EXPECT_NE(bg[1].find(" 6 "), std::string::npos) << bg[1];
}

TEST(DrawConnectorLabel, EditingShowsTheEditAreaAndTheLabelFollowsTheText) {
  Connector c("name=\"Straight\" width=\"100\" height=\"0\"");
  DrawConnector& v = c.create();
  // The document has no label element yet. Setting a text creates the label and its edit area, the
  // latter hidden until editing begins.
  v.updateText("One");
  ASSERT_TRUE(v.label());
  EXPECT_EQ(v.label()->text(), "One");
  EXPECT_FALSE(v.labelTextArea()->isVisible());
  v.beginLabelEditing();
  EXPECT_TRUE(v.isTextSelected);
  EXPECT_TRUE(v.labelTextArea()->isVisible());
  // The label and the edit area take turns. While hidden, the label still receives the text,
  // because its measured size determines that of the edit area.
  EXPECT_FALSE(v.label()->isVisible());
  ASSERT_TRUE(v.labelEditor());
  // Inserting through a cursor changes the document as typing does, so the view hears of it
  // without a call from the test.
  QTextCursor cur(v.labelEditor()->document());
  cur.movePosition(QTextCursor::End);
  cur.insertText(" two");
  EXPECT_EQ(v.label()->text(), "One two");
  // The edit area grows with the text, 40 beyond the label's measured size.
  EXPECT_DOUBLE_EQ(v.labelTextArea()->width(), v.label()->measuredSize().width() + 40);
  EXPECT_DOUBLE_EQ(v.labelTextArea()->pos().x(), v.label()->pos().x() - 2);
  EXPECT_DOUBLE_EQ(v.labelTextArea()->pos().y(), v.label()->pos().y() - 12);
}

TEST(DrawConnectorLabel, RenderedPicture) {
  QGraphicsScene scene;
  Connector c("name=\"Step\" x=\"40\" y=\"40\" width=\"200\" height=\"100\" startShapeID=\"a\" endShapeID=\"b\" "
              "gluePositionStart=\"left\" gluePositionEnd=\"right\" stroke=\"0x3366cc\" stroke-width=\"2\" "
              "arrowStart=\"hollow\" arrowEnd=\"simple\"",
              std::string(kRouteGroup) + "<labeltext>Yes</labeltext>");
  DrawConnector& v = c.create();
  scene.addItem(&v);
  scene.setSceneRect(0, 0, 300, 200);
  QImage img(300, 200, QImage::Format_ARGB32);
  img.fill(Qt::white);
  {
    // The inner block ends the painter before the image is saved and read.
    QPainter p(&img);
    scene.render(&p, QRectF(0, 0, 300, 200), QRectF(0, 0, 300, 200));
  }
  // The picture is kept for looking at; the test does not depend on whether saving works.
  img.save(QDir::tempPath() + "/connector_step.png");
  // The route is drawn in its colour; the touch line leaves no visible trace.
  EXPECT_EQ(img.pixelColor(40 + 180, 40 + 56).rgb() & 0xFFFFFF, 0xFFFFFFu);
  // This pixel is on the vertical run at x = -20. The one checked before lies 6 below the middle
  // run at y = 50, inside the touch line's half width of 10, and would not be white if that line
  // were visible.
  EXPECT_EQ(img.pixelColor(40 - 20, 40 + 25).rgb() & 0xFFFFFF, 0x3366CCu);
  scene.removeItem(&v);

  // The same connector as a curve: it leaves the left side leftward and enters the right
  // side from the right, through the middle of the box.
  v.setKVProperty("name", "Curve");
  scene.addItem(&v);
  // Wipes the step picture, which would otherwise shine through the checks on the curve.
  img.fill(Qt::white);
  {
    QPainter p(&img);
    scene.render(&p, QRectF(0, 0, 300, 200), QRectF(0, 0, 300, 200));
  }
  img.save(QDir::tempPath() + "/connector_curve.png");
  // The control points are 0.4 times 200 = 80 away from the ends. By symmetry the curve passes
  // through (100, 50), where the label is.
  EXPECT_EQ(c.d(), "M 0 0 C -80 0 280 100 200 100");
  const QColor mid = img.pixelColor(40 + 100, 40 + 50 + 12);  // just below the label background
  EXPECT_EQ(mid.rgb() & 0xFFFFFF, 0xFFFFFFu);
  scene.removeItem(&v);
}

TEST(DrawConnectorBinding, IdsChangeOnlyOnConnectorViewsAndDoNotReroute) {
  Connector c("name=\"Step\" width=\"100\" height=\"50\"");
  DrawConnector& v = c.create();
  // Cleared so that the check below shows that a new shape id alone draws nothing; only a placing
  // or a glue position does.
  v.isGraphicsRedrawn = false;
  v.setEndShapeID("s9");
  EXPECT_EQ(c.attr("endShapeID"), "s9");
  EXPECT_FALSE(v.isGraphicsRedrawn);

  Connector shape("name=\"Step\" width=\"100\" height=\"50\"");
  // The setters look at the element's type. Bound to another kind of element, the view must
  // neither add the id attributes nor remember the id.
  shape.el.attribute("type").set_value("shape");
  DrawConnector other;
  other.setXmlData(shape.el);
  other.setStartShapeID("s1");
  EXPECT_FALSE(shape.has("startShapeID"));
  EXPECT_EQ(other.startShapeID(), "");
}

// The view gives the same angle as getAngle in the router, from the end back to the start, read
// from the element's width and height.
TEST(DrawConnectorBinding, AngleFromTheElement) {
  struct {
    double w, h, angle;
  } rows[] = {{100, 0, 180}, {0, 100, 270}, {0, -100, 90}, {-100, 0, 0}};
  for (auto r : rows) {
    Connector c("name=\"Straight\" width=\"" + platform::formatNumber(r.w) + "\" height=\"" +
                platform::formatNumber(r.h) + "\"");
    EXPECT_DOUBLE_EQ(c.create().getAngle(), r.angle) << r.w << "," << r.h;
  }
}

TEST(DrawConnectorBinding, JoiningTheSceneDrawsFromWholeNumbers) {
  QGraphicsScene scene;
  Connector c("name=\"Straight\" x=\"10.7\" y=\"5.2\" width=\"100\" height=\"40\" stroke-width=\"2\"");
  DrawConnector& v = c.create();
  scene.addItem(&v);
  // On joining the scene the position is cut to whole numbers, while the element keeps the exact
  // ones, so showing a connector does not change the document.
  EXPECT_EQ(v.pos(), QPointF(10, 5));
  EXPECT_EQ(c.attr("x"), "10.7");
  EXPECT_EQ(describe(v.routeLayer()), (std::vector<std::string>{"S 2 #000000 1", "M 0 0", "L 100 40"}));
  // The filter is a Qt graphics effect on the route layer. Switching it off has to remove the
  // effect entirely.
  v.applyFilter(true);
  EXPECT_NE(v.routeLayer()->graphicsEffect(), nullptr);
  v.applyFilter(false);
  EXPECT_EQ(v.routeLayer()->graphicsEffect(), nullptr);
  scene.removeItem(&v);
}

TEST(DrawConnectorLabel, TextStyleReachesTheLabel) {
  Connector c("name=\"Straight\" width=\"100\" height=\"0\" fontSize=\"16\"",
              std::string(kRouteGroup) + "<labeltext>Styled</labeltext>");
  DrawConnector& v = c.create();
  ASSERT_TRUE(v.label());
  const double before = v.label()->measuredSize().height();
  v.setKVTextProperty("color", platform::Value(0xFF0000));
  // The number is stored as hexadecimal text, and the label gets the same text as its style, from
  // which it derives the colour.
  EXPECT_EQ(c.attr("color"), "0xff0000");
  EXPECT_EQ(v.label()->getStyle("color"), "0xff0000");
  EXPECT_EQ(v.label()->textColor(), QColor(255, 0, 0));
  v.setKVTextProperty("fontSize", "36");
  EXPECT_GT(v.label()->measuredSize().height(), before);
  // The label stays centred on the route after growing.
  EXPECT_DOUBLE_EQ(v.label()->pos().y(), -v.label()->measuredSize().height() / 2);
}

// Differences and products of such extents easily turn into NaN, which Qt positions and stored
// texts must not receive. The kinds are tried one by one because each computes its path, label
// place and heads differently.
TEST(DrawConnectorMended, AbsurdExtentsKeepNumbersEverywhere) {
  for (const char* kind : {"Straight", "Curve", "Step"}) {
    Connector c(std::string("name=\"") + kind +
                    "\" width=\"1e308\" height=\"-Infinity\" startShapeID=\"a\" endShapeID=\"b\" "
                    "gluePositionStart=\"left\" gluePositionEnd=\"right\" arrowStart=\"simple\" arrowEnd=\"simple\"",
                std::string(kRouteGroup) + "<labeltext>t</labeltext>");
    DrawConnector& v = c.create();
    const std::string xml = c.xml();
    EXPECT_EQ(xml.find("NaN"), std::string::npos) << kind;
    // The height was given as -Infinity, so this search covers only the path and the arrowhead
    // groups, not the whole element.
    EXPECT_EQ(c.d().find("Infinity"), std::string::npos) << kind;
    for (auto g : c.groups()) EXPECT_EQ(platform::xml::serialize(g).find("Infinity"), std::string::npos) << kind;
    EXPECT_TRUE(std::isfinite(v.ptCenter().x) && std::isfinite(v.ptCenter().y)) << kind;
    EXPECT_TRUE(std::isfinite(v.label()->pos().x()) && std::isfinite(v.label()->pos().y())) << kind;
    EXPECT_TRUE(std::isfinite(v.arrowEndSprite()->pos().x())) << kind;
  }
}

TEST(DrawConnectorBinding, ExtentUnknownUntilLaidOutAndEndsInSceneCoordinates) {
  DrawConnector fresh;
  EXPECT_TRUE(std::isnan(fresh.width()));
  EXPECT_TRUE(std::isnan(fresh.height()));

  // The ends are ordered on the scene: a view placed in a zoomed container gives ends whose
  // difference is the zoom times the extent.
  QGraphicsScene scene;
  svg::DisplayNode page;
  page.setScale(2);
  page.setPos(5, 7);
  scene.addItem(&page);
  Connector c("name=\"Step\" x=\"10\" y=\"20\" width=\"-30\" height=\"40\" startShapeID=\"a\" endShapeID=\"b\" "
              "gluePositionStart=\"left\" gluePositionEnd=\"right\"");
  // Built step by step here, since the parent has to be set before the view is bound and placed.
  c.view = std::make_unique<DrawConnector>();
  c.view->setParentItem(&page);
  c.view->setXmlData(c.el);
  c.view->setCoordinates(box(10, 20, -30, 40));
  EXPECT_EQ(c.view->width(), -30);
  EXPECT_EQ(c.view->height(), 40);
  const Point s = c.view->ptStart(), e = c.view->ptEnd();
  // Twice the extent (-30, 40). Only the difference is compared at this point; the absolute place
  // follows after the second placing.
  EXPECT_EQ((Point{e.x - s.x, e.y - s.y}), (Point{-60, 80}));
  // Routed again where it now stands, the start is the view's place on the scene.
  c.view->setCoordinates(box(10, 20, -30, 40));
  // The page stands at (5, 7) with scale 2, so the start is 5 + 2 × 10 = 25 and 7 + 2 × 20 = 47.
  EXPECT_EQ(c.view->ptStart(), (Point{25, 47}));
  // A Qt item deletes its children, so the view leaves the page first and stays with its
  // unique_ptr.
  c.view->setParentItem(nullptr);
  scene.removeItem(&page);
}

TEST(DrawConnectorLabel, EditAreaFollowsTheLabelsSettledSize) {
  Connector c("name=\"Straight\" width=\"100\" height=\"0\"", std::string(kRouteGroup) + "<labeltext>a</labeltext>");
  DrawConnector& v = c.create();
  ASSERT_TRUE(v.label() && v.labelTextArea());
  // The label grows (here by a larger font) without a text change: the edit area follows.
  v.label()->setStyle("fontSize", "40");
  const QSizeF size = v.label()->measuredSize();
  EXPECT_DOUBLE_EQ(v.labelTextArea()->width(), size.width() + 40);
  EXPECT_DOUBLE_EQ(v.labelTextArea()->height(), size.height() + 40);
}

// The canvas binds and places a new connector without the drawings that the placing and the
// entry into the scene would repeat; view and element must end as after the full sequence.
TEST(DrawConnectorCreation, BoundAndPlacedForCreationEndsAsTheFullSequence) {
  // Describes what can be seen of a view: for each child the visibility, position and rotation,
  // then its drawing commands or its label text. The children are listed in order, so a different
  // stacking is a difference too.
  auto state = [](DrawConnector& v) {
    std::vector<std::string> out;
    for (QGraphicsItem* item : v.childItems()) {
      std::string line = std::to_string(item->isVisible()) + " " + platform::formatNumber(item->pos().x()) + "," +
                         platform::formatNumber(item->pos().y()) + " r" + platform::formatNumber(item->rotation());
      if (auto* n = dynamic_cast<svg::DisplayNode*>(item)) {
        line += " " + n->name();
        for (const std::string& c : n->graphics().describe()) line += " " + c;
      } else if (auto* t = dynamic_cast<svg::LabelItem*>(item)) {
        line += " label " + t->text();
      }
      out.push_back(line);
    }
    return out;
  };
  // Returns the element's content after the full sequence, as a stored document holds it.
  auto compare = [&](const std::string& attrs, const std::string& inner) {
    QGraphicsScene scene;
    Connector full(attrs, inner);
    scene.addItem(&full.create());

    Connector quick(attrs, inner);
    quick.view = std::make_unique<DrawConnector>();
    // The short sequence. The scene is joined before anything is compared, because entering it
    // supplies the drawing that these two calls leave out.
    quick.view->bindForCreation(quick.el);
    // The same numbers as in the attributes that create() reads for the other view, or the two
    // results could not match.
    quick.view->setCoordinatesForCreation(svg::Box::full(40, 40, 200, 100));
    scene.addItem(quick.view.get());

    EXPECT_EQ(quick.xml(), full.xml());
    EXPECT_EQ(state(*quick.view), state(*full.view));
    std::string stored;
    // Collects the content with the route and arrowheads already written, to be used as the input
    // of a second run.
    for (pugi::xml_node c : full.el.children()) stored += platform::xml::serialize(c);
    // Later placings draw as before.
    quick.view->setCoordinatesForCreation(svg::Box::full(40, 40, 120, 60));
    // The short placing is compared with the ordinary one once more, now that both views are in
    // the scene and have been drawn.
    full.view->setCoordinates(box(40, 40, 120, 60));
    EXPECT_EQ(quick.xml(), full.xml());
    EXPECT_EQ(state(*quick.view), state(*full.view));
    scene.removeItem(quick.view.get());
    scene.removeItem(full.view.get());
    return stored;
  };
  for (const char* kind : {"Step", "Curve", "Straight"}) {
    SCOPED_TRACE(kind);
    const std::string attrs = std::string("name=\"") + kind +
                              "\" x=\"40\" y=\"40\" width=\"200\" height=\"100\" startShapeID=\"a\" endShapeID=\"b\" "
                              "gluePositionStart=\"left\" gluePositionEnd=\"right\" stroke=\"0x3366cc\" "
                              "stroke-width=\"3\" arrowStart=\"hollow\" arrowEnd=\"simple\"";
    std::string stored = compare(attrs, std::string(kRouteGroup) + "<labeltext>Yes</labeltext>");
    // Makes sure that the second run really begins with arrowhead groups; otherwise it would only
    // repeat the first.
    EXPECT_NE(stored.find("</g><g"), std::string::npos);  // arrowhead groups were written
    SCOPED_TRACE("stored with its arrowheads");
    // Binding to an element that already has its groups must not add a second set, with either
    // sequence.
    compare(attrs, stored);
  }
}
