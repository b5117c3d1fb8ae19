/*
 * Covers the document model singleton: loading and clearing the content and manifest trees, the
 * open, rendered and saved flags, and the built-in lookups for properties, templates, arrowheads
 * and connectors. Text goes in through the load methods, and the tests then inspect the parsed
 * tree through node handles. Since a single instance serves every test, the fixture puts back the
 * flags and trees that the tests change. The page lookup also needs a registered canvas, for which
 * a small fake is used.
 */
#include <gtest/gtest.h>

#include "model/KVDiagramModel.h"
#include "model/constants/Constants.h"
#include "model/services/CanvasServices.h"
#include "platform/Xml.h"

using model::KVDiagramModel;

namespace {

// Holds just a handle to the page; the model keeps the tree, so the content must not be replaced
// while a test still uses it.
class FakeCanvas : public services::CanvasServices {
 public:
  pugi::xml_node page;
  void setFocus() override {}
  pugi::xml_node xmlPage() const override { return page; }
};

class KVDiagramModelTest : public ::testing::Test {
 protected:
  // Brings back the values that the first test expects, so the tests can run in any order.
  // isDocumentRendered needs setting to true by hand because clear() leaves it false.
  void TearDown() override {
    services::Canvas::set(nullptr);
    KVDiagramModel& m = KVDiagramModel::instance();
    m.setDocContent(nullptr);
    m.setDocManifest(nullptr);
    m.isDocOpen = false;
    m.isDocumentRendered = true;
    m.boolSaveStatus = true;
    m.setHasDocChanges(false);
  }
};

// The root has four child elements with line breaks and spaces between them, which gives the
// loader white space to drop.
const char* kContent =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"http://www.vexa.com/diagrams/kv\">\n"
    "  <style type=\"text/css\"/>\n  <defs id=\"Patterns_And_Gradients\"/>\n  <g kv:id=\"0\" "
    "kv:name=\"page\"/>\n"
    "  <svg kv:id=\"_ZRWP_1\" type=\"shape\" name=\"Rectangle\"><g/></svg>\n</svg>";

}  // namespace

TEST_F(KVDiagramModelTest, StartsWithNoDocumentAndTheInitialFlags) {
  KVDiagramModel& m = KVDiagramModel::instance();
  EXPECT_FALSE(m.xmlDocContent());
  EXPECT_FALSE(m.xmlDocManifest());
  EXPECT_FALSE(m.isDocOpen);
  EXPECT_FALSE(m.isWebEnabled);
  EXPECT_TRUE(m.isDocumentRendered);
  EXPECT_TRUE(m.boolSaveStatus);
  EXPECT_FALSE(m.hasDocChanges());
}

TEST_F(KVDiagramModelTest, LoadsPartsWithoutWhitespaceAndClearDropsAFilledTree) {
  KVDiagramModel& m = KVDiagramModel::instance();
  ASSERT_TRUE(m.loadDocContent(kContent));
  ASSERT_TRUE(m.loadDocManifest("<manifest><item path=\"content.xml\"/></manifest>"));
  // A failed load returns false and leaves the earlier content in place, as the checks on the root
  // below confirm.
  EXPECT_FALSE(m.loadDocContent("<svg><unclosed></svg>"));
  pugi::xml_node root = m.xmlDocContent();
  ASSERT_TRUE(root);
  EXPECT_EQ(platform::xml::elements(root).size(), 4u);
  // A white-space text node kept by the parser would show up here, although the count of elements
  // above would not notice it.
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
    EXPECT_EQ(c.type(), pugi::node_element);
  // Both flags are set to the opposite of what clear() should leave, so the checks below see a
  // real change.
  m.isDocOpen = true;
  m.boolSaveStatus = false;
  m.clear();
  EXPECT_FALSE(m.xmlDocContent());
  EXPECT_TRUE(m.xmlDocManifest());  // the manifest stays until the next document
  EXPECT_FALSE(m.isDocOpen);
  EXPECT_FALSE(m.isDocumentRendered);
  EXPECT_TRUE(m.boolSaveStatus);
}

TEST_F(KVDiagramModelTest, ClearKeepsAContentTreeWithoutChildren) {
  KVDiagramModel& m = KVDiagramModel::instance();
  // A root without children is the edge case: clear() resets the flags as usual but leaves this
  // tree loaded, whereas a filled one is dropped.
  ASSERT_TRUE(m.loadDocContent("<svg/>"));
  m.isDocOpen = true;
  m.clear();
  EXPECT_TRUE(m.xmlDocContent());
  EXPECT_FALSE(m.isDocOpen);
  EXPECT_FALSE(m.isDocumentRendered);
}

TEST_F(KVDiagramModelTest, PartTextWithAByteOrderMarkLoads) {
  KVDiagramModel& m = KVDiagramModel::instance();
  // The three bytes EF BB BF come before the XML declaration, which must otherwise be the very
  // first thing in the text; the load has to cope with them.
  ASSERT_TRUE(m.loadDocContent("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg><g/></svg>"));
  EXPECT_STREQ(m.xmlDocContent().name(), "svg");
}

TEST_F(KVDiagramModelTest, DocumentPageIsTheCanvasPageInNormalModeOnly) {
  KVDiagramModel& m = KVDiagramModel::instance();
  ASSERT_TRUE(m.loadDocContent(kContent));
  EXPECT_FALSE(m.getDocumentPage("normal"));  // no canvas yet
  FakeCanvas canvas;
  canvas.page = m.xmlDocContent();
  services::Canvas::set(&canvas);
  // The result is the node that the canvas hands out, not a copy. In any mode other than normal,
  // such as "preview", the same canvas gives no page.
  EXPECT_EQ(m.getDocumentPage(model::Constants::STR_PAGE_NORMAL), m.xmlDocContent());
  EXPECT_FALSE(m.getDocumentPage("preview"));
}

TEST_F(KVDiagramModelTest, DefaultPropertyLookup) {
  platform::xml::ParseResult p = platform::xml::parse(
      "<r><svg name=\"A\" minwidth=\"20\"/><svg name=\"B\"/><svg name=\"C\" maxwidth=\"90\"/></r>");
  std::vector<pugi::xml_node> all = platform::xml::elements(p.root());
  // The first call searches the full list by name, while the next two pass just the one matching
  // element. A missing attribute and an empty list both give an empty string, so the caller cannot
  // tell them apart.
  EXPECT_EQ(KVDiagramModel::getDefaultProperty("A", "minwidth", all), "20");
  EXPECT_EQ(KVDiagramModel::getDefaultProperty("B", "minwidth", {all[1]}), "");
  EXPECT_EQ(KVDiagramModel::getDefaultProperty("C", "maxwidth", {all[2]}), "90");
  EXPECT_EQ(KVDiagramModel::getDefaultProperty("A", "minwidth", {}), "");
}

TEST_F(KVDiagramModelTest, AvailabilityNeedsExactlyOneRowWithANonEmptyFlag) {
  KVDiagramModel& m = KVDiagramModel::instance();
  // A known name is not enough, as the flag asked for must be filled in too: Rectangle has the
  // shape flag but not the connector one. Names are matched with their case, so "rectangle" finds
  // nothing.
  EXPECT_TRUE(m.getAvailableProperty("Rectangle", "hasShapeProp"));
  EXPECT_FALSE(m.getAvailableProperty("Rectangle", "hasConnectorProp"));
  EXPECT_FALSE(m.getAvailableProperty("rectangle", "hasShapeProp"));
  EXPECT_FALSE(m.getAvailableProperty("", "hasShapeProp"));
  EXPECT_TRUE(m.getAvailableProperty("Curve", "hasConnectorProp"));
}

TEST_F(KVDiagramModelTest, TemplatesParse) {
  KVDiagramModel& m = KVDiagramModel::instance();
  platform::xml::ParseResult connector = platform::xml::parse(m.strDefaultConnector);
  ASSERT_TRUE(connector);
  EXPECT_STREQ(connector.root().name(), "svg");
  // The template carries no namespace of its own.
  EXPECT_FALSE(connector.root().attribute("xmlns"));
  pugi::xml_node path = connector.root().child("g").child("path");
  ASSERT_TRUE(path);
  // The attribute has to exist although it is empty: value() also gives "" for a missing
  // attribute, so the comparison below could not tell the difference.
  EXPECT_TRUE(path.attribute("d"));
  EXPECT_STREQ(path.attribute("d").value(), "");
  EXPECT_STREQ(path.attribute("stroke").value(), "#404040");
  // pugixml keeps attributes in document order, so this compares the sequence as well as the
  // names.
  const char* order[] = {"stroke",    "stroke-width",   "arrowStart", "arrowEnd", "fontWeight",
                         "fontStyle", "textDecoration", "color",      "fontSize", "textAlign"};
  size_t i = 0;
  for (pugi::xml_attribute a : connector.root().attributes()) EXPECT_STREQ(a.name(), order[i++]);
  // Catches a template with fewer attributes than listed, which the loop alone would accept.
  EXPECT_EQ(i, std::size(order));

  platform::xml::ParseResult gradient = platform::xml::parse(m.strDeafaultLinearGradient);
  ASSERT_TRUE(gradient);
  EXPECT_STREQ(gradient.root().name(), "defs");
  std::vector<pugi::xml_node> stops =
      platform::xml::elements(gradient.root().child("linearGradient"), "stop");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_STREQ(stops[1].attribute("stop-color").value(), "#ff0000");

  platform::xml::ParseResult group = platform::xml::parse(m.strDefaultGroup);
  ASSERT_TRUE(group);
  EXPECT_STREQ(group.root().attribute("name").value(), "GroupShapes");
  EXPECT_STREQ(group.root().child("rect").attribute("fill-opacity").value(), ".2");
}

TEST_F(KVDiagramModelTest, ArrowheadsForStrokeWidths) {
  KVDiagramModel& m = KVDiagramModel::instance();
  auto simple = m.getXMLArrowStyles("simple", 3);
  // The returned document owns the polygon read from it, so it has to be held in a variable for as
  // long as the node is used.
  ASSERT_TRUE(simple);
  pugi::xml_node polygon = simple->document_element().child("polygon");
  EXPECT_STREQ(polygon.attribute("points").value(), "0,0 10,-4 10,4");
  EXPECT_STREQ(polygon.attribute("stroke-width").value(), "2");
  EXPECT_STREQ(polygon.attribute("fill").value(), "#000000");
  auto hollow = m.getXMLArrowStyles("hollow", 1);
  EXPECT_STREQ(hollow->document_element().child("polygon").attribute("fill").value(), "#FFFFFF");
  // Widths 1 and 3 have an arrowhead; 0 and 6 lie outside the supported range and give null, which
  // callers must check for.
  EXPECT_FALSE(m.getXMLArrowStyles("simple", 0));
  EXPECT_FALSE(m.getXMLArrowStyles("simple", 6));
}

TEST_F(KVDiagramModelTest, ConnectorLibraryLookup) {
  KVDiagramModel& m = KVDiagramModel::instance();
  auto step = m.getXMLConnector("Step");
  // Asserted before indexing, because an unknown or empty name gives an empty list.
  ASSERT_EQ(step.size(), 1u);
  // The path runs 100 down and then 100 to the right, since y grows downwards in SVG.
  EXPECT_STREQ(step[0].child("g").child("path").attribute("d").value(), "M0 0 L0 100 L100 100");
  EXPECT_TRUE(m.getXMLConnector("").empty());
  EXPECT_TRUE(m.getXMLConnector("Zigzag").empty());
}
