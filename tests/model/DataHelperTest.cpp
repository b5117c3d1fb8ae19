/*
 * Exercises DataHelper on tooltip lookup, revision stamps, group building and the list of changes
 * sent when a document is saved. The helper reads the page, manifest and rights from process-wide
 * singletons, so the tests first load a model or register a fake and then call the helper. The
 * change list is built from marker attributes on the live trees, and building it removes those
 * markers, so the order of marking, building and checking matters. The fixture empties the shared
 * state after each test.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "model/DataHelper.h"
#include "model/KVDiagramModel.h"
#include "model/services/CanvasServices.h"
#include "model/services/RequestServices.h"
#include "platform/AppPaths.h"
#include "platform/Xml.h"

using model::DataHelper;

namespace {

// Returns null when the file cannot be opened or parsed, so the caller asserts on it before use.
// The parsed document moves into a shared pointer, the form that setXmlTooltips takes.
std::shared_ptr<pugi::xml_document> shippedLanguageFile() {
  QFile file(platform::paths::applicationFolder() + "/assets/lang/en.xml");
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  platform::xml::ParseResult r = platform::xml::parse(file.readAll().toStdString());
  return r ? std::shared_ptr<pugi::xml_document>(std::move(r.doc)) : nullptr;
}

// Stands in for the rights service; a test fills tree when it wants a record to be found.
class FakeRights : public services::DocumentRights {
 public:
  platform::xml::ParseResult tree;
  pugi::xml_node xmlDocInfo() const override { return tree.root(); }
};

// The page is only a handle into a tree owned elsewhere, so that tree must stay loaded while the
// canvas is registered.
class FakeCanvas : public services::CanvasServices {
 public:
  pugi::xml_node page;
  void setFocus() override {}
  pugi::xml_node xmlPage() const override { return page; }
};

class DataHelperTest : public ::testing::Test {
 protected:
  // Runs even after a failed ASSERT. The fakes live on the stack of a test, so their addresses
  // must not stay registered, and a leftover tooltip tree would break the check for the state
  // before loading.
  void TearDown() override {
    DataHelper::setXmlTooltips(std::shared_ptr<pugi::xml_document>());
    services::Rights::set(nullptr);
    services::Canvas::set(nullptr);
    model::KVDiagramModel::instance().setDocManifest(nullptr);
    model::KVDiagramModel::instance().setDocContent(nullptr);
  }
};

}  // namespace

TEST_F(DataHelperTest, TooltipLookupOverTheShippedLanguageFile) {
  EXPECT_EQ(DataHelper::getToolTipText("bold", "textprops"), std::nullopt);  // not loaded yet
  auto language = shippedLanguageFile();
  ASSERT_TRUE(language);
  DataHelper::setXmlTooltips(language);
  // The group is part of the lookup: "solidfill" reads "Apply Solid Fill" under shapeprops but
  // "Solid Fill" under mainmenu. Once a file is loaded, a missing entry gives an empty string,
  // unlike the nullopt seen before loading.
  struct {
    const char* key;
    const char* group;
    const char* text;
  } cases[] = {
      {"bold", "textprops", "Bold"},
      {"bold", "mainmenu", ""},
      {"solidfill", "shapeprops", "Apply Solid Fill"},
      {"solidfill", "mainmenu", "Solid Fill"},
      {"strokewidth", "connectorprops", "Change connector thickness"},
      {"unlock", "editprops", "UnLock"},
      {"grid", "gridprops", "Grid"},
      {"nothing", "nogroup", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataHelper::getToolTipText(c.key, c.group), c.text) << c.group << "/" << c.key;
}

TEST_F(DataHelperTest, HeadAndBodyAreJoinedByALineFeed) {
  // The line feed appears only between two non-empty parts; with one part blank the other stands
  // alone, with no stray break at either end.
  platform::xml::ParseResult p = platform::xml::parse(
      "<tarvex><g><both name=\"\" head=\"Fill\" body=\"Apply fill\"/><headonly head=\"Fill\" body=\"\"/>"
      "<bodyonly head=\"\" body=\"Apply\"/></g></tarvex>");
  DataHelper::setXmlTooltips(p.root());
  EXPECT_EQ(DataHelper::getToolTipText("both", "g"), "Fill\nApply fill");
  EXPECT_EQ(DataHelper::getToolTipText("headonly", "g"), "Fill");
  EXPECT_EQ(DataHelper::getToolTipText("bodyonly", "g"), "Apply");
}

TEST_F(DataHelperTest, RevisionStampOfALocalDocumentIsNothing) {
  EXPECT_FALSE(DataHelper::instance().getDocInfoXML("123"));  // no rights service at all
  FakeRights rights;
  services::Rights::set(&rights);
  EXPECT_FALSE(DataHelper::instance().getDocInfoXML("123"));  // a local document holds no record
  // The stored stamp starts as "1", so finding the new value afterwards proves that the call wrote
  // it.
  rights.tree = platform::xml::parse("<details><docinfo><doc><tsRef>1</tsRef></doc></docinfo></details>");
  pugi::xml_node info = DataHelper::instance().getDocInfoXML("1700000000000");
  ASSERT_TRUE(info);
  // Comparing pugixml nodes compares identity, so this shows that the service's own tree was
  // stamped and not a copy of it.
  EXPECT_EQ(info, rights.tree.root());
  EXPECT_STREQ(info.child("docinfo").first_child().child_value("tsRef"), "1700000000000");
}

TEST_F(DataHelperTest, GroupElementHoldsCopiesInTheBox) {
  platform::xml::ParseResult shapes = platform::xml::parse("<p><svg name=\"A\"/><svg name=\"B\"/></p>");
  // The numbers are x, y, width and height. They land on the group element, while its inner rect
  // starts at 0 because it is placed relative to the group; 30.5 keeps its fraction and 10 is
  // written without one.
  auto group =
      DataHelper::instance().createGroupXML(platform::xml::elements(shapes.root()), 10, 20, 30.5, 40);
  pugi::xml_node g = group->document_element();
  EXPECT_STREQ(g.attribute("name").value(), "GroupShapes");
  EXPECT_STREQ(g.attribute("x").value(), "10");
  EXPECT_STREQ(g.attribute("width").value(), "30.5");
  EXPECT_STREQ(g.child("rect").attribute("x").value(), "0");
  EXPECT_STREQ(g.child("rect").attribute("height").value(), "40");
  std::vector<pugi::xml_node> kids = platform::xml::elements(g, "svg");
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_STREQ(kids[1].attribute("name").value(), "B");
  EXPECT_EQ(platform::xml::elements(shapes.root()).size(), 2u);  // the originals stay
}

TEST_F(DataHelperTest, ChangeListRecordsThePageAndManifestInsertions) {
  model::KVDiagramModel& m = model::KVDiagramModel::instance();
  ASSERT_TRUE(m.loadDocContent("<svg id=\"page1\"><rect/></svg>"));
  // Each item takes a different path: a.jpg is marked as external media and is reported as image
  // data, b.xml is marked for appending and becomes an insertion, and c.jpg has no marker and is
  // left out of both.
  ASSERT_TRUE(m.loadDocManifest(
      "<manifest><item path=\"a.jpg\" type=\"image/jpeg\" mediatype=\"external\"/>"
      "<item path=\"b.xml\" action=\"append\"/><item path=\"c.jpg\" type=\"image/jpeg\"/></manifest>"));
  FakeCanvas canvas;
  canvas.page = m.xmlDocContent();
  services::Canvas::set(&canvas);
  // This mark is what makes the page count as changed; it turns into the "replace" action below.
  DataHelper::setUpdateStatus(canvas.page, "update");

  DataHelper::UpdateXml update = DataHelper::instance().getUpdateXML("jane@x.com", "1700000000000");
  pugi::xml_node list = update.changes->document_element();
  std::vector<pugi::xml_node> resources = platform::xml::elements(list, "resource");
  // The first resource stands for the content and the second for the manifest; the indexes below
  // rely on that order.
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_STREQ(resources[0].child_value("file-name"), "content.xml");
  EXPECT_STREQ(resources[1].child_value("relative-path"), "META-INF");

  pugi::xml_node replace = resources[0].child("action");
  EXPECT_STREQ(replace.attribute("type").value(), "replace");
  EXPECT_STREQ(replace.attribute("resourceid").value(), "page1");
  // The path finds the element by its id wherever it sits in the stored document, so the id
  // "page1" has to match the one in the content loaded above.
  EXPECT_STREQ(replace.child_value("xpath"), "//*[@id='page1']");
  EXPECT_STREQ(replace.child("xmlcontent").child("svg").attribute("user").value(), "jane@x.com");
  // The mark is used up once recorded, so the next save does not send the page again. The time
  // stamp, by contrast, stays on the live page.
  EXPECT_FALSE(canvas.page.attribute("action"));
  EXPECT_STREQ(canvas.page.attribute("modifiedtime").value(), "1700000000000");

  // The insertion goes to the manifest resource (the list has no third child).
  pugi::xml_node insert = resources[1].child("action");
  ASSERT_TRUE(insert);
  EXPECT_STREQ(insert.attribute("type").value(), "insertaschild");
  EXPECT_STREQ(insert.attribute("saverevisions").value(), "false");
  EXPECT_STREQ(insert.child_value("xpath"), "manifest");
  EXPECT_STREQ(insert.child("xmlcontent").child("item").attribute("path").value(), "b.xml");
  // The inserted copy must not carry the marker, or it would end up in the stored manifest.
  EXPECT_FALSE(insert.child("xmlcontent").child("item").attribute("action"));

  ASSERT_TRUE(update.manifest.imageData.has_value());
  ASSERT_EQ(update.manifest.imageData->size(), 1u);
  EXPECT_EQ((*update.manifest.imageData)[0].fileName, "a.jpg");
  EXPECT_FALSE(m.xmlDocManifest().first_child().attribute("mediatype"));

  // A second walk finds nothing more to record.
  DataHelper::ManifestResult again = DataHelper::instance().processManifestData(pugi::xml_node());
  EXPECT_FALSE(again.imageData.has_value());
}

// Without a call to setUpdateStatus the page carries no mark, so no action is recorded. No
// manifest is loaded here either, which leaves the image data unset.
TEST_F(DataHelperTest, UnchangedPageGivesAnEmptyChangeList) {
  model::KVDiagramModel& m = model::KVDiagramModel::instance();
  ASSERT_TRUE(m.loadDocContent("<svg id=\"p\"/>"));
  FakeCanvas canvas;
  canvas.page = m.xmlDocContent();
  services::Canvas::set(&canvas);
  DataHelper::UpdateXml update = DataHelper::instance().getUpdateXML("u", "1");
  EXPECT_FALSE(update.changes->document_element().child("resource").child("action"));
  EXPECT_FALSE(update.manifest.imageData.has_value());
}
