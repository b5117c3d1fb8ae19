#include "SvgTestSupport.h"
#include "platform/Clock.h"
#include "svg/SVGConstants.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>
#include <QTextCursor>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace svg;
using svgtest::RenderProbe;

namespace {

class DrawSVGTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::instance().setManual(true);
    doc = platform::xml::parse(
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="http://www.vexa.com/diagrams/kv" kv:id="_ZRWP_abc" type="shape")"
        R"( name="Process" x="10.7" y="-3.9" width="100" height="60" fontSize="12" color="0xff0000"><g><rect width="100" height="60"/></g></svg>)");
    el = doc.root();
  }
  void TearDown() override { platform::Clock::instance().reset(); }
  platform::xml::ParseResult doc;
  pugi::xml_node el;
};

std::string attr(pugi::xml_node el, const char* name) { return el.attribute(name).value(); }

}  // namespace

TEST_F(DrawSVGTest, BindsTheElementItself) {
  RenderProbe v;
  v.setXmlData(el);
  EXPECT_EQ(v.name(), "_ZRWP_abc");
  EXPECT_EQ(v.objectName(), "_ZRWP_abc");
  EXPECT_EQ(v.getType(), SVGConstants::STR_ASSET_SHAPE);
  EXPECT_EQ(v.xmlData(), el);
  EXPECT_EQ(v.getKVProperty("name"), "Process");
  EXPECT_EQ(v.getKVProperty("missing"), "");
  EXPECT_EQ(v.scale(), 1);
}

TEST_F(DrawSVGTest, CoordinatesWriteOnlyTheKeysGiven) {
  RenderProbe v;
  v.setXmlData(el);
  v.setCoordinates({{"x", 42}});
  EXPECT_EQ(attr(el, "x"), "42");
  EXPECT_EQ(attr(el, "y"), "-3.9");
  EXPECT_EQ(attr(el, "width"), "100");
  EXPECT_EQ(v.draws, 0);  // the base neither lays out nor draws
  EXPECT_EQ(v.x(), 0);

  v.setCoordinatesWithoutRedraw({{"w", "150"}, {"h", 70.5}, {"y", "8"}});
  EXPECT_EQ(attr(el, "width"), "150");
  EXPECT_EQ(attr(el, "height"), "70.5");
  EXPECT_EQ(v.width(), 150);
  EXPECT_EQ(v.height(), 70.5);
  EXPECT_EQ(v.y(), 8);
  EXPECT_EQ(v.draws, 0);
  EXPECT_FALSE(v.isEditRequired);  // the view had no width before

  v.setCoordinatesWithoutRedraw({{"x", 1}});
  EXPECT_TRUE(v.isEditRequired);  // marked whether or not the size changes
  EXPECT_EQ(v.oldWidth, 150);
  EXPECT_EQ(v.oldHeight, 70.5);

  // A value that is no number leaves the view where it is.
  v.setCoordinatesWithoutRedraw({{"x", "abc"}});
  EXPECT_EQ(v.x(), 1);
}

TEST_F(DrawSVGTest, CreationReadsWholeNumbersThenReportsOnALaterFrame) {
  QGraphicsScene scene;
  auto* v = new RenderProbe();
  v->setXmlData(el);
  int complete = 0;
  v->addEventListener(DrawSVG::EVENT_CREATION_COMPLETE, [&](platform::Event&) { ++complete; });
  scene.addItem(v);
  EXPECT_TRUE(v->isCreated());
  EXPECT_EQ(v->x(), 10);
  EXPECT_EQ(v->y(), -3);  // cut toward zero
  EXPECT_EQ(v->width(), 100);
  EXPECT_EQ(attr(el, "x"), "10.7");
  EXPECT_EQ(v->draws, 1);
  EXPECT_EQ(complete, 0);
  platform::Clock::instance().advance(100);
  EXPECT_EQ(complete, 1);
  scene.removeItem(v);
  scene.addItem(v);
  platform::Clock::instance().advance(100);
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(v->draws, 1);
}

// Views entering a scene for one frame report together, each after its own layout pass and
// hooks, in the order they entered; a view entering for a later frame reports at that frame,
// a view gone before its frame never reports, and a clock reset drops the waiting reports.
TEST_F(DrawSVGTest, CreationReportsComeInEntryOrderFrameByFrame) {
  platform::Clock& clock = platform::Clock::instance();
  QGraphicsScene scene;
  std::vector<std::string> heard;
  auto make = [&](const std::string& name) {
    auto* v = new RenderProbe();
    v->setXmlData(el);
    v->setObjectName(QString::fromStdString(name));
    v->whenCreationCompletes([&heard, name] { heard.push_back("hook " + name); });
    v->addEventListener(DrawSVG::EVENT_CREATION_COMPLETE, [&heard, name](platform::Event&) { heard.push_back(name); });
    return v;
  };
  auto* a = make("a");
  auto* b = make("b");
  auto* gone = make("gone");
  scene.addItem(a);
  scene.addItem(gone);
  // The reports of one frame come together: a call deferred between two entries runs after them.
  clock.callLater([&] { heard.push_back("other"); });
  scene.addItem(b);
  delete gone;
  clock.advance(clock.framePeriod() - std::fmod(clock.now(), clock.framePeriod()) + 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"hook a", "a", "hook b", "b", "other"}));

  heard.clear();
  auto* c = make("c");
  scene.addItem(c);
  clock.advance(clock.framePeriod() + 1);
  auto* d = make("d");
  scene.addItem(d);
  EXPECT_EQ(heard, (std::vector<std::string>{"hook c", "c"}));
  clock.reset();
  clock.advance(1000);
  EXPECT_EQ(heard, (std::vector<std::string>{"hook c", "c"}));
  auto* e = make("e");
  scene.addItem(e);
  clock.advance(100);
  EXPECT_EQ(heard, (std::vector<std::string>{"hook c", "c", "hook e", "e"}));
}

namespace {
// Records each layout pass of the view by its name.
class LayoutProbe : public RenderProbe {
 public:
  explicit LayoutProbe(std::vector<std::string>& log) : log_(log) {}
 protected:
  void updateDisplayList(double w, double) override { log_.push_back(name() + " " + std::to_string(int(w))); }
 private:
  std::vector<std::string>& log_;
};
}  // namespace

// Views resized for one frame are laid out once each at that frame, in the order they asked,
// with their last size; a view gone before then is skipped, and one resized during the pass
// is laid out at the next frame.
TEST_F(DrawSVGTest, LayoutPassesOfOneFrameRunOnceEachInOrder) {
  platform::Clock& clock = platform::Clock::instance();
  std::vector<std::string> log;
  auto make = [&](const char* name) {
    auto v = std::make_unique<LayoutProbe>(log);
    v->setName(name);
    return v;
  };
  auto a = make("a"), b = make("b"), gone = make("gone");
  b->setWidth(10);
  gone->setWidth(10);
  a->setWidth(20);
  b->setWidth(30);
  gone.reset();
  EXPECT_TRUE(log.empty());
  clock.callLater([&] { a->setWidth(40); });
  clock.advance(clock.framePeriod() + 1);
  EXPECT_EQ(log, (std::vector<std::string>{"b 30", "a 20"}));
  clock.advance(clock.framePeriod() + 1);
  EXPECT_EQ(log, (std::vector<std::string>{"b 30", "a 20", "a 40"}));
  // Asked for at once, a pass runs then and not again at the frame.
  b->setWidth(50);
  b->validateNow();
  clock.advance(clock.framePeriod() + 1);
  EXPECT_EQ(log, (std::vector<std::string>{"b 30", "a 20", "a 40", "b 50"}));
}

TEST_F(DrawSVGTest, ConnectorsKeepScaleOne) {
  el.attribute("type") = "connector";
  RenderProbe v;
  v.setXmlData(el);
  v.setScale(2);
  v.setCoordinatesWithoutRedraw({{"w", -40}});
  EXPECT_EQ(v.scale(), 1);
  EXPECT_EQ(v.width(), -40);
}

TEST_F(DrawSVGTest, AttributeWrites) {
  RenderProbe v;
  v.setXmlData(el);
  v.setKVProperty("strokeWidth", "3");
  EXPECT_EQ(attr(el, "stroke-width"), "3");
  EXPECT_EQ(attr(el, "strokeWidth"), "3");
  EXPECT_EQ(v.strokeWidth(), 3);
  v.setKVProperty("strokeColor", "0xFF0000");
  EXPECT_EQ(attr(el, "stroke"), "0xFF0000");
  EXPECT_EQ(v.strokeColor(), 0xFF0000u);
  v.setKVProperty("stroke", 255);
  EXPECT_EQ(attr(el, "stroke"), "255");
  EXPECT_EQ(v.strokeColor(), 255u);
  v.setKVProperty("stroke-width", "4.7");
  EXPECT_EQ(v.strokeWidth(), 4);
  v.setKVProperty("stroke", "nonsense");
  EXPECT_EQ(v.strokeColor(), 0u);
  v.setKVProperty("name", "Step");
  EXPECT_EQ(attr(el, "name"), "Step");
  EXPECT_EQ(v.name(), "_ZRWP_abc");
  v.setKVProperty("isEditable", "true");
  EXPECT_TRUE(v.isEditable());
  EXPECT_EQ(v.getKVTextProperty("name"), "Step");
}

TEST_F(DrawSVGTest, TextStyleWrites) {
  RenderProbe v;
  v.setXmlData(el);
  v.setKVTextProperty("color", 0);
  EXPECT_EQ(attr(el, "color"), "0x0");
  v.setKVTextProperty("color", 0xFF0000);
  EXPECT_EQ(attr(el, "color"), "0xff0000");
  v.setKVTextProperty("color", "0x00FF00");
  EXPECT_EQ(attr(el, "color"), "0x00FF00");
  v.addTextField();
  EXPECT_EQ(v.labelTextArea()->getStyle("color"), "0xff00");  // made from the number, lower case
  EXPECT_EQ(v.labelTextArea()->getStyle("fontFamily"), "Helvetica");
  EXPECT_EQ(v.labelTextArea()->getStyle("fontSize"), "12");
  EXPECT_EQ(v.labelTextArea()->getStyle("verticalAlign"), "middle");
  EXPECT_EQ(v.labelTextArea()->height(), 20);
  v.setKVTextProperty("fontWeight", "bold");
  EXPECT_EQ(attr(el, "fontWeight"), "bold");
  EXPECT_EQ(v.labelTextArea()->getStyle("fontWeight"), "bold");
  EXPECT_TRUE(v.labelTextArea()->font().bold());
  v.setKVTextProperty("fontSize", "24");
  EXPECT_EQ(v.labelTextArea()->font().pixelSize(), 24);
  EXPECT_EQ(v.labelTextArea()->objectName(), QString::fromStdString(SVGConstants::USER_ADDED_TEXT_FIELD));
}

TEST_F(DrawSVGTest, InnerContentReplacementKeepsTheLabel) {
  el.append_child("labeltext").text() = "mine";
  auto other = platform::xml::parse(R"(<x><g id="new"/><labeltext>theirs</labeltext><rect id="r"/></x>)");
  RenderProbe v;
  v.setXmlData(el);
  v.updateXMLChildren(platform::xml::elements(other.root()));
  EXPECT_EQ(platform::xml::serialize(el).substr(platform::xml::serialize(el).find('>') + 1),
            R"(<labeltext>mine</labeltext><g id="new"/><rect id="r"/></svg>)");
  // Without a label of its own the element takes the new one; the list may hold its own children.
  el.remove_child("labeltext");
  v.updateXMLChildren(platform::xml::elements(el));
  EXPECT_EQ(platform::xml::serialize(el).substr(platform::xml::serialize(el).find('>') + 1),
            R"(<g id="new"/><rect id="r"/></svg>)");
}

TEST_F(DrawSVGTest, LabelEditingWithRealEvents) {
  QGraphicsScene scene(0, 0, 400, 300);
  QGraphicsView view(&scene);
  view.resize(420, 320);
  view.show();
  QApplication::setActiveWindow(&view);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&scene, &activate);
  auto* v = new RenderProbe();
  v->setXmlData(el);
  scene.addItem(v);
  v->updateText("old");
  std::vector<std::string> updates;
  v->addEventListener("labelUpdated", [&](platform::Event& e) {
    updates.push_back(e.data().toText());
    EXPECT_FALSE(e.bubbles());
    EXPECT_FALSE(e.cancelable());
  });
  // Something to press so that the label can lose the focus.
  auto* other = new QGraphicsRectItem(300, 200, 50, 50);
  other->setFlag(QGraphicsItem::ItemIsFocusable);
  scene.addItem(other);

  QPoint inside = view.mapFromScene(QPointF(v->x() + 50, v->y() + 30));
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, inside);
  ASSERT_TRUE(v->labelEditor());
  EXPECT_TRUE(v->isTextSelected);
  EXPECT_TRUE(v->mouseChildren());
  EXPECT_TRUE(v->labelEditor()->hasFocus());
  EXPECT_EQ(v->labelEditor()->textCursor().selectedText(), "old");

  // Losing the focus without a change reports nothing ("old" differs from the missing labeltext,
  // so store it first as the canvas would have).
  el.append_child("labeltext").text() = "old";
  other->setFocus();
  EXPECT_FALSE(v->isTextSelected);
  EXPECT_FALSE(v->mouseChildren());
  EXPECT_TRUE(updates.empty());
  EXPECT_EQ(v->labelEditor(), nullptr);  // the label is no editor once editing ends

  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, inside);
  ASSERT_TRUE(v->labelEditor());
  ASSERT_TRUE(v->labelEditor()->hasFocus());
  QTest::keyClicks(view.viewport(), "New <&> text");
  EXPECT_EQ(v->labelTextArea()->text(), "New <&> text");
  other->setFocus();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0], "New <&> text");
  EXPECT_EQ(std::string(el.child("labeltext").text().get()), "old");  // the canvas changes the element
  // The label shows what was typed until the canvas stores it.
  EXPECT_EQ(v->labelEditor(), nullptr);
  EXPECT_EQ(v->labelTextArea()->text(), "New <&> text");
}

TEST_F(DrawSVGTest, EditModeEndsLabelEditing) {
  RenderProbe v;
  v.setXmlData(el);
  v.beginLabelEditing();
  EXPECT_TRUE(v.isTextSelected);
  v.setIsEditable(false);  // same value: nothing happens
  EXPECT_TRUE(v.isTextSelected);
  v.setIsEditable(true);
  EXPECT_FALSE(v.isTextSelected);
  EXPECT_FALSE(v.mouseChildren());
}

TEST_F(DrawSVGTest, RemoveAllItemsTearsDownEveryChild) {
  RenderProbe v;
  v.setXmlData(el);
  v.render();
  v.addTextField();
  ASSERT_GE(v.childItems().size(), 2);
  v.removeAllItems();
  EXPECT_TRUE(v.childItems().isEmpty());
  EXPECT_EQ(v.labelTextArea(), nullptr);
  v.updateText("again");  // a new label on demand
  EXPECT_EQ(v.labelTextArea()->text(), "again");
}

TEST_F(DrawSVGTest, ExportTurnsRichTextRunsIntoSvgText) {
  el.child("g").append_child("g");  // the inner group
  pugi::xml_node rich = el.append_child("lumexrichtext");
  pugi::xml_node run = rich.append_child("run");
  run.append_attribute("font") = "Georgia";
  run.append_attribute("size") = "14";
  run.append_attribute("color") = "16711680";
  run.append_attribute("bold") = "true";
  run.append_attribute("italic") = "false";
  run.append_attribute("align") = "right";
  run.text() = "((Hello))";
  RenderProbe v;
  v.setXmlData(el);
  v.setHeight(60);
  std::string before = platform::xml::serialize(el);
  auto copy = v.exportToSVG(5, 10);
  EXPECT_EQ(platform::xml::serialize(el), before);  // the element itself is unchanged
  pugi::xml_node root = copy->document_element();
  EXPECT_FALSE(root.child("lumexrichtext"));
  pugi::xml_node text = root.child("g").child("g").child("text");
  ASSERT_TRUE(text);
  EXPECT_FALSE(root.child("g").child("text"));
  EXPECT_EQ(platform::xml::serialize(text),
            R"(<text font-family="Georgia" font-size="14" fill="#ff0000" font-weight="bold" text-anchor="end" x="5" y="50">Hello</text>)");
}
