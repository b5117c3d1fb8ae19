/*
 * Runs changes of properties, labels, positions, shape kinds, locks and deletion on small pages
 * and compares the page's XML after doing, undoing and redoing them. Some tests build an operation
 * directly through runOp, others go through the editor or an event from a view; both ways end in
 * the one shared undo history, which the tests step through or count. The last test is separate
 * and checks that the canvas singletons refuse a second construction.
 */
#include "support/CanvasFixture.h"

#include "model/events/UIEvent.h"
#include "platform/Xml.h"

namespace canvastest {

namespace {

// Both flags are set before doOperation, because the operation records itself while it runs: no
// test here adds it to the history by hand.
template <typename Op, typename... Args>
std::shared_ptr<Op> runOp(Args&&... args) {
  auto op = std::make_shared<Op>(view::Editor::instance(), std::forward<Args>(args)...);
  op->setUndoable(true);
  op->setCollaboration(true);
  op->doOperation();
  return op;
}

operations::UndoRedoManager& history() { return operations::UndoRedoManager::instance(); }

}  // namespace

using AttributeOperationsTest = CanvasTest;

TEST_F(AttributeOperationsTest, PropertyChangeUndoRestoresEachTargetsOwnValue) {
  // The two fills differ in value and in notation, hexadecimal and decimal. Undo therefore has to
  // bring back each shape's own text; one common old value, or a number written out anew, would
  // fail.
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100), "fill=\"0xFFFFFF\"") +
       shapeElement("b", 300, 100, 100, 100, sideGluePoints(100, 100), "fill=\"13750737\""));
  runOp<operations::PropertyChangeOperation>(view::Ids{"a", "b"},
                                             std::vector<operations::PropertyChange>{{"fill", "255"}, {"fill", "255"}},
                                             std::string("fill"));
  EXPECT_EQ(a("a", "fill"), "255");
  EXPECT_EQ(a("b", "fill"), "255");
  history().undo();
  EXPECT_EQ(a("a", "fill"), "0xFFFFFF");
  EXPECT_EQ(a("b", "fill"), "13750737");
  history().redo();
  EXPECT_EQ(a("b", "fill"), "255");
  // Without an id list nothing happens, nothing is stored.
  size_t before = undoSize();
  // A missing id list is passed as nullopt, which is not the same as an empty list.
  runOp<operations::PropertyChangeOperation>(std::nullopt, std::vector<operations::PropertyChange>{{"fill", "1"}});
  EXPECT_EQ(undoSize(), before);
}

TEST_F(AttributeOperationsTest, LabelKeepsMarkupCharactersAsTextAndEmptyRemovesIt) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  runOp<operations::TextChangeOperation>(view::Ids{"a"}, std::string("a < b & c"));
  pugi::xml_node label = element("a").child("labeltext");
  ASSERT_TRUE(label);
  EXPECT_STREQ(label.text().get(), "a < b & c");
  // The label is held as plain text and escaped only when the XML is written out, so the markup
  // characters cannot turn into elements.
  EXPECT_NE(platform::xml::serialize(element("a")).find("a &lt; b &amp; c"), std::string::npos);
  runOp<operations::TextChangeOperation>(view::Ids{"a"}, std::string());
  EXPECT_FALSE(element("a").child("labeltext"));
  history().undo();
  EXPECT_STREQ(element("a").child("labeltext").text().get(), "a < b & c");
  // The label must return as the last child, not merely somewhere inside the element.
  EXPECT_EQ(element("a").last_child(), element("a").child("labeltext"));
}

TEST_F(AttributeOperationsTest, LabelEditReportedByAViewRecordsOneTextChange) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  auto* v = dynamic_cast<platform::EventDispatcher*>(viewOf("a"));
  ASSERT_TRUE(v);
  // Here the view reports the edit with an event, and the listener on the canvas side has to turn
  // it into the operation. The single undo entry shows that one report is not recorded twice.
  v->dispatchEvent(model::UIEvent("labelUpdated", false, false, std::string("Start")));
  EXPECT_STREQ(element("a").child("labeltext").text().get(), "Start");
  EXPECT_EQ(undoSize(), 1u);
}

TEST_F(AttributeOperationsTest, AlignRoundsAndUndoRestoresTheReadPosition) {
  open(shapeElement("a", 10.4, 100, 100, 100, sideGluePoints(100, 100)) +
       "<svg kv:id=\"c\" type=\"connector\" name=\"Straight\" x=\"50\" y=\"300\" width=\"80\" height=\"-40\"><g/></svg>");
  runOp<operations::AlignPropertyChangeOperation>(
      view::Ids{"a", "c"}, std::vector<operations::AlignChange>{{"x", 10.5}, {"x", 10.5}});
  // 10.5 rounds up to 11. The connector's negative height marks its direction, so aligning must
  // move x and leave the sign alone.
  EXPECT_EQ(num("a", "x"), 11);
  EXPECT_EQ(num("c", "x"), 11);
  EXPECT_EQ(num("c", "width"), 80);
  EXPECT_EQ(num("c", "height"), -40);
  history().undo();
  // The page text said 10.4, but undo gives 10: the old position was kept as it was read, already
  // rounded.
  EXPECT_EQ(num("a", "x"), 10);
  EXPECT_EQ(num("c", "x"), 50);
}

TEST_F(AttributeOperationsTest, ShapeReplaceKeepsIdentityAndRegluesBySide) {
  // Glue indexes count from 0 in the gluepoints list. For a, index 2 is "200,40", the middle of
  // its right side; added to the position (100, 100) this is (300, 140), exactly where the
  // connector starts.
  open(shapeElement("a", 100, 100, 200, 80, "0,40 100,0 200,40 100,80", "fill=\"255\"") +
       shapeElement("b", 500, 100, 100, 100, sideGluePoints(100, 100)) +
       "<svg kv:id=\"c\" type=\"connector\" name=\"Straight\" x=\"300\" y=\"140\" width=\"200\" height=\"10\" "
       "startShapeID=\"a\" endShapeID=\"b\" gluePositionStart=\"right\" gluePositionEnd=\"left\" "
       "glueStartPoint=\"2\" glueEndPoint=\"0\"><g/></svg>");
  // The label is set first so that the replacement has something of the old shape to carry over;
  // the template t has no label of its own.
  runOp<operations::TextChangeOperation>(view::Ids{"a"}, std::string("kept"));
  pugi::xml_document doc;
  // The new kind: its right glue point listed first.
  pugi::xml_node t = doc.append_child("svg");
  platform::xml::setAttr(t, "name", "Ellipse");
  platform::xml::setAttr(t, "x", "100");
  platform::xml::setAttr(t, "y", "100");
  platform::xml::setAttr(t, "width", "200");
  platform::xml::setAttr(t, "height", "80");
  platform::xml::setAttr(t, "gluepoints", "200,40 100,0 0,40 100,80");
  platform::xml::setAttr(t, "fill", "255");
  t.append_child("g").append_child("ellipse");
  // The template belongs to the local document, which stays alive until the test ends and so also
  // covers the undo below.
  runOp<operations::ShapeChangeOperation>(view::Ids{"a"}, t, element("a"));
  EXPECT_EQ(a("a", "name"), "Ellipse");
  EXPECT_STREQ(element("a").child("labeltext").text().get(), "kept");
  EXPECT_TRUE(element("a").child("g").child("ellipse"));
  EXPECT_EQ(a("c", "glueStartPoint"), "0");  // "right" is now the first point
  // The right side's middle is "200,40" in the new list too, so only the index changes and the
  // connector's start stays at (300, 140).
  EXPECT_EQ(num("c", "x"), 300);
  EXPECT_EQ(num("c", "y"), 140);
  history().undo();
  EXPECT_EQ(a("a", "name"), "Rectangle");
  EXPECT_EQ(a("a", "gluepoints"), "0,40 100,0 200,40 100,80");
  // Undo has to restore the index along with the old list; index 0 would then mean the left side.
  EXPECT_EQ(a("c", "glueStartPoint"), "2");
}

TEST_F(AttributeOperationsTest, LockingAConnectorAloneWritesNothingOnIt) {
  open("<svg kv:id=\"c\" type=\"connector\" name=\"Straight\" x=\"50\" y=\"300\" width=\"80\" height=\"40\"><g/></svg>");
  view::Views one{viewOf("c")};
  editor().showConnectorSelector(&one);
  editor().doLock(true);
  // The lock leaves no attribute on the connector, but it still takes one undo entry and keeps the
  // connector selected.
  EXPECT_FALSE(element("c").attribute("isLocked"));
  EXPECT_EQ(undoSize(), 1u);
  EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{"c"}));
}

TEST_F(AttributeOperationsTest, DeleteDetachesAConnectorThatFollowsTheShapeDirectly) {
  // The connector stands directly after the shape on the page, the place that a loop removing
  // elements while it walks them could skip. Its start (200, 150) is a's right glue point.
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)) +
       "<svg kv:id=\"c\" type=\"connector\" name=\"Straight\" x=\"200\" y=\"150\" width=\"100\" height=\"0\" "
       "startShapeID=\"a\" gluePositionStart=\"right\" glueStartPoint=\"2\"><g/></svg>");
  editor().deleteShapes(editor().xmlPage(), {"a"}, true, true);
  EXPECT_FALSE(element("a"));
  // The id is emptied, so the connector does not go on naming a shape that is gone.
  EXPECT_EQ(a("c", "startShapeID"), "");
  history().undo();
  frames();
  // The shape comes back in front of the other objects.
  EXPECT_EQ(pageIds().back(), "a");
  history().redo();
  EXPECT_FALSE(element("a"));
}

TEST_F(AttributeOperationsTest, SingletonsRefuseASecondConstruction) {
  static const model::SingletonKey other;
  // Returns empty text when nothing is thrown, so a construction that succeeds fails the
  // comparison.
  auto text = [](auto make) {
    try {
      make();
    } catch (const std::logic_error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(text([] { view::Editor e(other); }), "Invalid Singleton access.  Use Editor.instance");
  // The remaining constructors also take the canvas or a selection. They get real ones, which
  // leaves the foreign key as the reason for the refusal.
  view::Editor& canvas = editor();
  EXPECT_EQ(text([&] { view::TransformTool t(other, canvas); }), "Invalid Singleton access.  Use TransformTool.instance");
  EXPECT_EQ(text([&] { view::ConnectorSelector c(other, canvas); }),
            "Invalid Singleton access.  Use ConnectorSelector._instance");
  view::Selection selection(canvas, *canvas.transformTool(), *canvas.connectorSelector(), canvas.pageIndex());
  EXPECT_EQ(text([&] { view::TransformOperations o(other, canvas, selection); }),
            "Invalid Singleton access.  Use TransformOperations.instance");
}

}  // namespace canvastest
