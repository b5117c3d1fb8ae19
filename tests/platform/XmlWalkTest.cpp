#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Each element's name and depth as the walk meets them, "a1 b2" and so on.
std::string walk(const pugi::xml_node& root, const std::string& stopAt = {}) {
  std::string seen;
  platform::xml::forEachDescendant(root, [&](const pugi::xml_node& n, std::size_t depth) {
    seen += (seen.empty() ? "" : " ") + std::string(n.name()) + std::to_string(depth);
    return n.name() != stopAt;
  });
  return seen;
}

TEST(XmlWalk, VisitsTheElementsBelowTheRootInDocumentOrderWithTheirDepth) {
  struct Case {
    const char* xml;
    const char* stopAt;
    const char* expected;
  };
  const Case cases[] = {
      {"<r/>", "", ""},
      {"<r>text<!--note--></r>", "", ""},
      {"<r><a><b/><c>t<d/></c></a><e/></r>", "", "a1 b2 c2 d3 e1"},
      // Climbing back past several ends at once, then on to the next sibling.
      {"<r><a><b><c/></b></a><d><e/></d></r>", "", "a1 b2 c3 d1 e2"},
      {"<r><a><b/></a><c/><d/></r>", "b", "a1 b2"},
      {"<r><a/><b/></r>", "a", "a1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto parsed = platform::xml::parse(c.xml);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(walk(parsed.root(), c.stopAt), c.expected);
  }
}

TEST(XmlWalk, StaysInsideASubtreeAndWalksAnyDepthWithoutRecursion) {
  auto parsed = platform::xml::parse("<r><x/><a><b/></a><y/></r>");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(walk(parsed.root().child("a")), "b1") << "neither the siblings nor the parent of the subtree";
  EXPECT_EQ(walk(pugi::xml_node()), "");

  // Deeper than any call stack would bear with one frame per level.
  const int levels = 200000;
  std::string xml;
  for (int i = 0; i < levels; ++i) xml += "<n>";
  for (int i = 0; i < levels; ++i) xml += "</n>";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size()));
  std::size_t count = 0, deepest = 0;
  platform::xml::forEachDescendant(doc, [&](const pugi::xml_node&, std::size_t depth) {
    ++count;
    deepest = std::max(deepest, depth);
  });
  EXPECT_EQ(count, static_cast<std::size_t>(levels));
  EXPECT_EQ(deepest, static_cast<std::size_t>(levels));
}

}  // namespace
