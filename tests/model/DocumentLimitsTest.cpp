// The bounds on what a document may ask of the editor, checked on content text.
#include "model/DocumentLimits.h"
#include "model/GluePoints.h"

#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using model::checkContent;
using model::DocumentLimits;

namespace {

// The wrapper is itself one level of nesting and adds its own bytes to the size, which the bounds
// in the cases below take into account.
std::string page(const std::string& body) { return "<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>"; }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Opens all levels before closing them: a depth of 2 gives "<g><g></g></g>".
std::string nested(int depth) { return repeat("<g>", depth) + repeat("</g>", depth); }

TEST(DocumentLimits, ContentIsRefusedWithItsReasonAtTheFirstStepPastABound) {
  // Bounds this small let each case sit exactly on a limit or one step past it with short text.
  DocumentLimits small;
  small.maxContentBytes = 4000;
  small.maxPageElements = 5;
  small.maxGluePoints = 3;
  small.maxDepth = 6;  // the root and five levels below it
  struct Case {
    const char* name;
    std::string text;
    const char* reason;  // empty: accepted
  };
  // Depth counts the root, so nested(5) inside the page reaches 6 and nested(6) reaches 7. The
  // 4000 spaces pass the size bound only because the page tags are added to them. The binary case
  // gives its length, 8, explicitly since the text contains a zero byte that would otherwise end
  // it.
  const std::vector<Case> cases = {
      {"a plain page", page("<svg type=\"shape\"/>"), ""},
      {"empty", "", "content is empty"},
      {"white space", " \n\t ", "content is empty"},
      {"malformed", "<svg><g></svg>", "content is damaged"},
      {"binary", std::string("\x01\x02\0\xff<svg", 8), "content is damaged"},
      {"not a diagram", "<html/>", "not a diagram"},
      {"too large", page(std::string(4000, ' ')), "larger than"},
      {"page elements at the bound", page(repeat("<svg/>", 5)), ""},
      {"page elements past the bound", page(repeat("<svg/>", 6)), "6 elements"},
      {"glue points at the bound", page("<svg gluepoints=\"0,0 1,1 2,2\"/>"), ""},
      {"glue points past the bound", page("<svg gluepoints=\"0,0 1,1 2,2 3 3\"/>"), "4 glue points"},
      {"glue points deep inside", page("<g><g><svg gluepoints=\"0,0 1,1 2,2 3,3\"/></g></g>"), "4 glue points"},
      // Each comma makes a point that the shape view draws, numbers or not.
      {"glue points without numbers", page("<svg gluepoints=\", , , ,\"/>"), "4 glue points"},
      {"nesting at the bound", page(nested(5)), ""},
      {"nesting past the bound", page(nested(6)), "nested more than 6"},
      {"nesting in a later branch", page("<g/>" + nested(2) + "<g>" + nested(6) + "</g>"), "nested more than 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::ContentCheck r = checkContent(c.text, small);
    if (*c.reason == '\0') {
      EXPECT_TRUE(r) << r.reason;
    } else {
      EXPECT_FALSE(r);
      // Only a fragment of the message is compared, but it holds the measured count or the bound,
      // so a refusal for another reason does not pass.
      EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
  }
}

// The check counts exactly the points the drawing reads, so that no text passes with fewer
// points counted than the shape view then makes.
TEST(DocumentLimits, GluePointsAreCountedAsTheyAreRead) {
  // The items are the positions at which points start when the text is split at single spaces,
  // with empty pieces counted.
  struct Case {
    const char* text;
    std::vector<std::pair<double, double>> points;
    std::vector<int> items;
  };
  // In "1 2 3,4" the pieces 1 and 2 pair up at item 0 and "3,4" is item 2. Two leading spaces make
  // two empty items, so "1,2" starts at item 2. A lone number before a comma pair is skipped, as
  // is a last number with no partner. Blank coordinates read as 0; a second comma or a line feed
  // within the piece leaves y not a number.
  const std::vector<Case> cases = {
      {"", {}, {}},
      {"0,40 60,0 120,40 60,80", {{0, 40}, {60, 0}, {120, 40}, {60, 80}}, {0, 1, 2, 3}},
      {"1 2 3,4", {{1, 2}, {3, 4}}, {0, 2}},
      {"  1,2  3,4 ", {{1, 2}, {3, 4}}, {2, 4}},
      {"1 2,3", {{2, 3}}, {1}},
      {", , ,", {{0, 0}, {0, 0}, {0, 0}}, {0, 1, 2}},
      {"a,b", {{NAN, NAN}}, {0}},
      {"1,2,3", {{1, NAN}}, {0}},
      {"1,2\n3,4", {{1, NAN}}, {0}},
      {"7", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<model::GluePoint> read = model::readGluePoints(c.text);
    EXPECT_EQ(model::countGluePoints(c.text), read.size());
    // Stops on a length mismatch, since the loop below indexes the expected lists by the positions
    // read.
    ASSERT_EQ(read.size(), c.points.size());
    for (size_t i = 0; i < read.size(); ++i) {
      // NaN never equals itself, so two NaN coordinates need their own test to count as the same.
      auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
      EXPECT_TRUE(same(read[i].x, c.points[i].first) && same(read[i].y, c.points[i].second))
          << i << ": " << read[i].x << "," << read[i].y;
      EXPECT_EQ(read[i].item, c.items[i]) << i;
    }
  }
}

// Elements about to be appended to an open page: the page with all of them must still open.
TEST(DocumentLimits, AdditionsAreRefusedWhenThePageWithThemWouldBe) {
  DocumentLimits small;
  small.maxContentBytes = 4000;
  small.maxPageElements = 5;
  small.maxGluePoints = 3;
  small.maxDepth = 6;
  // Three of the five allowed elements are already in use, so two more fit and a third makes the 6
  // named in the message.
  platform::xml::ParseResult open = platform::xml::parse(page("<style/><g/><svg/>"));  // three elements
  ASSERT_TRUE(open);
  struct Case {
    const char* name;
    std::vector<std::string> elements;
    const char* reason;  // empty: taken
  };
  // One such element fits in 4000 bytes, two do not, which shows that sizes are added up over the
  // whole addition.
  const std::string big = "<svg filler=\"" + std::string(2000, 'x') + "\"/>";
  // Added elements sit one level below the root: root, svg and nested(4) make 6 levels, and
  // nested(5) makes 7.
  const std::vector<Case> cases = {
      {"two plain elements", {"<svg/>", "<svg/>"}, ""},
      {"one more than the page holds", {"<svg/>", "<svg/>", "<svg/>"}, "6 elements"},
      {"nesting at the bound below the page", {"<svg>" + nested(4) + "</svg>"}, ""},
      {"nesting past the bound below the page", {"<svg>" + nested(5) + "</svg>"}, "nested more than 6"},
      {"glue points at the bound", {"<svg gluepoints=\"1,1 2,2 3,3\"/>"}, ""},
      {"glue points past the bound deep inside", {"<svg><g><g gluepoints=\", , , ,\"/></g></svg>"}, "4 glue points"},
      {"a second element past a bound", {"<svg/>", "<svg gluepoints=\"1,1 2,2 3,3 4,4\"/>"}, "4 glue points"},
      {"content within its size", {big}, ""},
      {"content past its size only together", {big, big}, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The nodes are only handles into these documents, so the holders must live until
    // checkAddition has returned.
    std::vector<std::unique_ptr<pugi::xml_document>> holders;
    std::vector<pugi::xml_node> elements;
    for (const std::string& text : c.elements) {
      holders.push_back(platform::xml::parse(text).doc);
      ASSERT_TRUE(holders.back());
      elements.push_back(holders.back()->document_element());
    }
    // Here an empty string means the addition is accepted; otherwise it is the reason for
    // refusing.
    std::string reason = model::checkAddition(open.root(), elements, small);
    if (*c.reason == '\0')
      EXPECT_EQ(reason, "");
    else
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

TEST(DocumentLimits, DefaultsTakeARealDiagramAndRefuseAFlood) {
  DocumentLimits d;
  // The defaults are held to a range and not to exact values, so they can be tuned without
  // touching the test.
  EXPECT_GE(d.maxPageElements, 20000u);
  EXPECT_LT(d.maxPageElements, 100000u);
  EXPECT_GE(d.maxGluePoints, 1000u);
  EXPECT_LT(d.maxGluePoints, 100000u);
  // The largest page the editor is made for, 25,000 shapes with as many connectors, opens
  // with the page's own style, definitions and page group beside them.
  const std::string pageParts = "<style type=\"text/css\"/><defs/><g kv:id=\"0\" kv:name=\"page\"/>";
  // Three page parts and 50,000 shapes and connectors make 50,003 elements, so in practice the
  // element bound may not drop below that, whatever the looser check above allows. The size bound
  // must hold the text as well.
  const std::string largest = page(pageParts + repeat("<svg type=\"shape\"/>", 25000) +
                                   repeat("<svg type=\"connector\"/>", 25000));
  model::ContentCheck opened = checkContent(largest, d);
  EXPECT_TRUE(opened) << opened.reason;
}

}  // namespace
