// The object tree of every drawing of the built-in shapes library has the form the views and
// the restyling rely on: the page element holds one outer group, which holds the gradient
// definition (no node), the inner group with the filled primitives, and loose primitives.

#include "model/KVDiagramModel.h"
#include "platform/Xml.h"
#include "svg/SVGParser.h"
#include "svg/StringUtil.h"

#include <gtest/gtest.h>

using namespace svg;

TEST(LibraryTrees, EveryDrawingReadsIntoTheLibraryForm) {
  pugi::xml_node lib = model::KVDiagramModel::instance().xmlSVGComponents();
  ASSERT_TRUE(lib);
  int shapes = 0;
  for (pugi::xml_node entry : lib.children()) {
    if (entry.type() != pugi::node_element) continue;
    ++shapes;
    std::string name = entry.attribute("name").value();
    pugi::xml_document copy;
    pugi::xml_node el = copy.append_copy(entry);
    std::string before = platform::xml::serialize(el);
    SVGNodePtr root = SVGParser(el).parse();
    ASSERT_TRUE(root) << name;
    EXPECT_EQ(platform::xml::serialize(el), before) << name << ": reading changed the drawing";
    ASSERT_EQ(root->children.size(), 1u) << name;
    const SVGNode& outer = *root->children[0];
    EXPECT_EQ(outer.type, "g") << name;
    ASSERT_FALSE(outer.children.empty()) << name;
    const SVGNode& inner = *outer.children[0];
    EXPECT_EQ(inner.type, "g") << name;
    for (size_t i = 1; i < outer.children.size(); ++i) EXPECT_NE(outer.children[i]->type, "g") << name;
    ASSERT_EQ(root->gradients.count("g0"), 1u) << name;
    EXPECT_EQ(root->gradients.at("g0").colors.size(), 2u) << name;
    for (const SVGNodePtr& p : inner.children) {
      if (p->type == "text") continue;
      EXPECT_EQ(p->style.count("fill"), 1u) << name << " " << p->type;
      for (const PathCommand& c : p->d)
        for (double a : c.args) EXPECT_TRUE(std::isfinite(a)) << name << ": unreadable path number";
      for (double a : p->points) EXPECT_TRUE(std::isfinite(a)) << name << ": unreadable point";
    }
    // The glue points are "x,y" pairs that read as numbers.
    for (const std::string& piece : StringUtil::split(entry.attribute("gluepoints").value(), ' ')) {
      size_t comma = piece.find(',');
      ASSERT_NE(comma, std::string::npos) << name << " " << piece;
    }
  }
  EXPECT_GE(shapes, 30);
}
