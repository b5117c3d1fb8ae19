/*
 * Checks two contracts of the element views: which item types their Qt cast accepts, and which
 * change bits reach the single static observer. The fixture parses a small drawing with one shape
 * and one connector, puts the shared clock under manual control and can record notices. The cast
 * test needs only bare items, while the notice test binds views to the parsed elements, places
 * them in a scene, and only then listens and runs its steps in order. Observer and clock are
 * process-wide, so teardown restores both.
 */
#include "connectors/DrawConnector.h"
#include "platform/Clock.h"
#include "platform/Xml.h"
#include "svg/DrawSVGShapes.h"

#include <gtest/gtest.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <memory>
#include <vector>

using connectors::DrawConnector;
using svg::DrawSVG;
using svg::DrawSVGShapes;

namespace {

class ElementViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::instance().setManual(true);
    doc = platform::xml::parse(
        R"(<svg xmlns:kv="urn:kv"><svg kv:id="s1" type="shape" x="10" y="20" width="100" height="60"><g><rect width="100" height="60"/></g></svg>)"
        R"(<svg kv:id="c1" type="connector" name="Straight" x="0" y="0" width="50" height="0"><g><path d=""/></g></svg></svg>)");
    // Navigation is by position: swapping the two inner elements in the XML would hand the
    // connector's element to the shape view.
    shapeElement = doc.root().first_child();
    connectorElement = shapeElement.next_sibling();
  }
  void TearDown() override {
    // The observer captures this fixture, so leaving it set would let a later view call into a
    // destroyed object.
    DrawSVG::changeObserver = nullptr;
    platform::Clock::instance().reset();
  }
  // Records every notice of the views.
  void listen() {
    DrawSVG::changeObserver = [this](DrawSVG& v, unsigned changes) { notices.push_back({&v, changes}); };
  }
  // Merges the bits of all notices for one view, so a step may report in one notice or several.
  // The pointer is only compared, never dereferenced, which lets it be asked about a view already
  // deleted.
  unsigned heard(const DrawSVG* v) const {
    unsigned all = 0;
    for (const auto& [view, changes] : notices)
      if (view == v) all |= changes;
    return all;
  }

  platform::xml::ParseResult doc;
  pugi::xml_node shapeElement, connectorElement;
  std::vector<std::pair<const DrawSVG*, unsigned>> notices;
};

}  // namespace

// qgraphicsitem_cast matches one item type exactly: the element view's own cast must find the
// shape and connector views, which have item types of their own, and nothing else.
TEST_F(ElementViewTest, CastFindsEveryElementViewAndNothingElse) {
  DrawSVGShapes shape;
  DrawConnector connector;
  DrawSVG plain;
  svg::DisplayNode node;
  QGraphicsRectItem rect;
  struct Case {
    QGraphicsItem* item;
    bool element, isShape, isConnector;
  } cases[] = {
      {&shape, true, true, false},      {&connector, true, false, true}, {&plain, true, false, false},
      {&node, false, false, false},     {&rect, false, false, false},    {nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item ? c.item->type() : -1);
    DrawSVG* v = qgraphicsitem_cast<DrawSVG*>(c.item);
    // The const overload of the cast is a separate template, so it gets its own check.
    const QGraphicsItem* constItem = c.item;
    EXPECT_EQ(v != nullptr, c.element);
    EXPECT_EQ(qgraphicsitem_cast<const DrawSVG*>(constItem) != nullptr, c.element);
    EXPECT_EQ(qgraphicsitem_cast<DrawSVGShapes*>(c.item) != nullptr, c.isShape);
    EXPECT_EQ(qgraphicsitem_cast<DrawConnector*>(c.item) != nullptr, c.isConnector);
    if (v) {
      EXPECT_EQ(static_cast<QGraphicsItem*>(v), c.item);  // the cast adjusts to the base correctly
      EXPECT_EQ(v->isShapeView(), c.isShape);
      EXPECT_EQ(v->isConnectorView(), c.isConnector);
    }
  }
}

// The page index and the paint culling both hear a view through its one notice: a write to
// the element, a move in the scene and the view's end.
TEST_F(ElementViewTest, OneNoticeTellsOfElementWritesMovesAndTheEnd) {
  QGraphicsScene scene;
  auto* shape = new DrawSVGShapes();
  shape->setXmlData(shapeElement);
  auto* connector = new DrawConnector();
  connector->setXmlData(connectorElement);
  // The scene takes ownership here; it deletes the shape at the end of the test, while the
  // connector's own deletion below also removes it from the scene.
  scene.addItem(shape);
  scene.addItem(connector);
  platform::Clock::instance().advance(100);
  // Listening starts after binding and placement, so their notices are not recorded.
  listen();

  struct Case {
    const char* what;
    DrawSVG* view;
    std::function<void()> act;
    unsigned expected;  // every kind the notices of the step carried
  } cases[] = {
      {"box", shape, [&] { shape->setBox(svg::Box::full(30, 40, 120, 70)); }, DrawSVG::ElementChanged},
      {"attribute", shape, [&] { shape->setKVProperty("lock", "true"); }, DrawSVG::ElementChanged},
      {"glue points", shape, [&] { shape->setGlueButtonCoordinates({0, 0, 10, 10}); }, DrawSVG::ElementChanged},
      {"move", shape, [&] { shape->setPos(300, 200); }, DrawSVG::ElementChanged | DrawSVG::ReachChanged},
      {"same place", shape, [&] { shape->setPos(300, 200); }, 0},
      {"glued end", connector, [&] { connector->setStartShapeID("s1"); }, DrawSVG::ElementChanged},
      {"end", connector, [&] { delete connector; }, DrawSVG::Destroyed},
  };
  // Steps share state and depend on order: "same place" repeats the position set by "move", and
  // "end" must stay last because it deletes the connector.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notices.clear();
    c.act();
    // These two bits must match exactly, so "same place" with 0 fails on either one. A reach bit
    // is required where expected but tolerated elsewhere, for instance after "box".
    EXPECT_EQ(heard(c.view) & (DrawSVG::ElementChanged | DrawSVG::Destroyed),
              c.expected & (DrawSVG::ElementChanged | DrawSVG::Destroyed));
    if (c.expected & DrawSVG::ReachChanged) EXPECT_TRUE(heard(c.view) & DrawSVG::ReachChanged);
  }
}
