// The bounds on what a document may ask of the editor, checked on content text.
#include "model/DocumentLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using model::checkContent;
using model::DocumentLimits;

namespace {

std::string page(const std::string& body) { return "<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>"; }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string nested(int depth) { return repeat("<g>", depth) + repeat("</g>", depth); }

TEST(DocumentLimits, ContentIsRefusedWithItsReasonAtTheFirstStepPastABound) {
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
      {"glue points deep inside", page("<g><g><svg gluepoints=\"0,0,1,1,2,2,3,3\"/></g></g>"), "4 glue points"},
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
      EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
  }
}

TEST(DocumentLimits, GluePointsAreCountedAsPairsOfNumbers) {
  EXPECT_EQ(model::countGluePoints(""), 0u);
  EXPECT_EQ(model::countGluePoints("0,40 60,0 120,40 60,80"), 4u);
  EXPECT_EQ(model::countGluePoints("  1 2\t3 4\n"), 2u);
  EXPECT_EQ(model::countGluePoints("1,2,3"), 1u);
  EXPECT_EQ(model::countGluePoints(",, ,"), 0u);
}

TEST(DocumentLimits, DefaultsTakeARealDiagramAndRefuseAFlood) {
  DocumentLimits d;
  EXPECT_GE(d.maxPageElements, 20000u);
  EXPECT_LT(d.maxPageElements, 100000u);
  EXPECT_GE(d.maxGluePoints, 1000u);
  EXPECT_LT(d.maxGluePoints, 100000u);
}

}  // namespace
