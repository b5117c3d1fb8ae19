/*
 * Checks the parser that turns an SVG document into a tree of nodes, with gradients, definitions
 * and style rules collected on the root. Most tests parse a small document through the parse()
 * helper and inspect that tree; the others call the static readers for numbers, paths, transforms
 * and view boxes directly. Parsing also writes to the document, because a use element is replaced
 * there by a group, so several tests serialise the document again and compare it across repeated
 * parses.
 */
#include "platform/Xml.h"
#include "svg/SVGParser.h"
#include "svg/SVGUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace svg;

namespace {

// The pieces holding a bracket followed by a quote need the ~ delimiter, since that pair would end
// a plain raw string early.
const char* kLibraryForm =
    R"(<svg xmlns="http://www.w3.org/2000/svg" name="Decision" width="100" height="100" fill="0xFFFFFF" stroke="0" stroke-width="2">)"
    R"~(<g transform="translate(0.0,0.0) rotate(0)">)~"
    R"(<defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>)"
    R"~(<g transform="translate(0.0,0.0)"><polygon points="50.0,0 100.0,50.0 50.0,100.0 0,50.0" style="fill:url(#g0)"/></g>)~"
    R"(</g><labeltext>Yes?</labeltext></svg>)";

// The document is declared before the tree, so the tree is destroyed first; parse() also relies on
// this order in its braces.
struct Parsed {
  platform::xml::ParseResult doc;
  SVGNodePtr root;
};

// The root stays null when the text is not well formed, so a caller has to check it before
// following it.
Parsed parse(const std::string& text) {
  Parsed p{platform::xml::parse(text), nullptr};
  EXPECT_TRUE(p.doc) << p.doc.error;
  if (p.doc) p.root = SVGParser(p.doc.root()).parse();
  return p;
}

}  // namespace

TEST(SVGParser, ReadsTheLibraryForm) {
  Parsed p = parse(kLibraryForm);
  ASSERT_TRUE(p.root);
  SVGNode& root = *p.root;
  EXPECT_EQ(root.type, "svg");
  EXPECT_EQ(root.id, "");
  EXPECT_EQ(root.parent, nullptr);
  // The page element's own paint attributes become the root's style.
  EXPECT_EQ(root.style, (StyleMap{{"fill", "0xFFFFFF"}, {"stroke", "0"}, {"stroke-width", "2"}}));
  ASSERT_EQ(root.children.size(), 1u);  // labeltext is dropped
  SVGNode& outer = *root.children[0];
  EXPECT_EQ(outer.type, "g");
  EXPECT_EQ(outer.parent, &root);
  ASSERT_TRUE(outer.transform);
  // A zero translation and a zero rotation still count as a transform: it is set and equals the
  // identity, whereas the polygon, which has no such attribute, has none.
  EXPECT_EQ(*outer.transform, platform::Matrix());
  ASSERT_EQ(outer.children.size(), 1u);  // the defs yields no node
  SVGNode& inner = *outer.children[0];
  ASSERT_EQ(inner.children.size(), 1u);
  SVGNode& poly = *inner.children[0];
  EXPECT_EQ(poly.type, "polygon");
  // Points are one flat list of alternating x and y, so four corners give eight numbers.
  EXPECT_EQ(poly.points, (std::vector<double>{50, 0, 100, 50, 50, 100, 0, 50}));
  EXPECT_EQ(poly.style.at("fill"), "url(#g0)");
  EXPECT_FALSE(poly.transform);
  EXPECT_FALSE(poly.cls);

  // The gradient is found on the root although it is declared in a defs inside a group.
  ASSERT_EQ(root.gradients.count("g0"), 1u);
  const GradientRecord& g = root.gradients.at("g0");
  EXPECT_EQ(g.type, "linear");
  EXPECT_EQ(g.colors, (std::vector<std::uint32_t>{0xFFFFFF, 0xD1D1D1}));
  EXPECT_EQ(g.alphas, (std::vector<double>{1, 1}));
  // Offsets are mapped from 0..100% to 0..255.
  EXPECT_EQ(g.ratios, (std::vector<double>{0, 255}));
  // Coordinates stay text, so the percent sign is kept.
  EXPECT_EQ(g.coord("y1"), "-25%");
  EXPECT_EQ(g.spreadMethod, "pad");
  ASSERT_TRUE(root.viewBox);
  // Without a viewBox attribute the default of 500 applies, not the page width of 100.
  EXPECT_EQ(root.viewBox->width, 500);
}

// A radius that is 0 or empty takes the value of the other one, so rx 0 with ry 4 gives 4 and 4.
// With rx alone, ry stays missing, and rx 0 alone still marks the rectangle as round.
TEST(SVGParser, RectangleRadii) {
  struct Case {
    const char* attrs;
    bool round;
    const char* rx;  // nullptr: missing
    const char* ry;
  } cases[] = {
      {R"(width="5")", false, nullptr, nullptr},
      {R"(rx="0" ry="4")", true, "4", "4"},
      {R"(rx="4" ry="0.0")", true, "4", "4"},
      {R"(rx="4")", true, "4", nullptr},
      {R"(rx="" ry="3")", true, "3", "3"},
      {R"(rx="0")", true, "0", nullptr},
  };
  for (const Case& c : cases) {
    Parsed p = parse(std::string("<svg><rect x=\"10\" ") + c.attrs + "/></svg>");
    const SVGNode& r = *p.root->children.at(0);
    EXPECT_EQ(r.isRound, c.round) << c.attrs;
    // Presence is compared apart from the value, which is read only where one is expected.
    EXPECT_EQ(r.has("rx"), c.rx != nullptr) << c.attrs;
    EXPECT_EQ(r.has("ry"), c.ry != nullptr) << c.attrs;
    if (c.rx) {
      EXPECT_EQ(r.attr("rx"), c.rx) << c.attrs;
    }
    if (c.ry) {
      EXPECT_EQ(r.attr("ry"), c.ry) << c.attrs;
    }
    EXPECT_FALSE(r.has("x"));  // rectangles are drawn from their group's origin
  }
}

TEST(SVGParser, NumberListsAndPathData) {
  // A minus sign starts a new number, and runs of commas and blanks act as one separator, also at
  // the end.
  EXPECT_EQ(SVGParser::parseArgsData("10-5 3,,4  ,"), (std::vector<double>{10, -5, 3, 4}));
  // The split at the minus leaves "1e", which is no number, and -5.
  std::vector<double> e = SVGParser::parseArgsData("1e-5");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_TRUE(std::isnan(e[0]));
  EXPECT_EQ(e[1], -5);
  EXPECT_TRUE(std::isnan(SVGParser::parseArgsData("1.5.5")[0]));
  EXPECT_TRUE(std::isnan(SVGParser::parseArgsData("1\t2")[0]));  // tabs do not separate

  // Here the extra pairs stay with their M; they are not turned into separate L commands.
  auto d = SVGParser::parsePathData("M 0 0 100 0 100 100 z");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], PathCommand("M", {0, 0, 100, 0, 100, 100}));
  EXPECT_EQ(d[1], PathCommand("z", {}));
  // Line ends are removed, not turned into blanks, so numbers run together.
  EXPECT_EQ(SVGParser::parsePathData("M1\n2")[0].args, (std::vector<double>{12}));
  // The exponent letter is read as a command of its own, which then takes the numbers after it.
  auto exp = SVGParser::parsePathData("M 1e-5 2");
  ASSERT_EQ(exp.size(), 2u);
  EXPECT_EQ(exp[1].type, "e");
  EXPECT_EQ(exp[1].args, (std::vector<double>{-5, 2}));
}

TEST(SVGParser, StyleSheetsAndDeclarations) {
  // Selectors are split at blanks only: ".a, .b" is stored under ".a," with its comma and under
  // ".b", and "g rect" under both words.
  Parsed p = parse(R"(<svg><style>rect {fill:red} .a, .b {stroke:blue}
g rect{ stroke-width : 3 ;}</style><rect class="a b"/></svg>)");
  const auto& styles = p.root->styles;
  EXPECT_EQ(styles.count("rect"), 1u);
  EXPECT_EQ(styles.count(".a,"), 1u);
  EXPECT_EQ(styles.count(".b"), 1u);
  EXPECT_EQ(styles.count("g"), 1u);
  // A later rule for the same word replaces the earlier one whole.
  EXPECT_EQ(styles.at("rect"), (StyleMap{{"stroke-width", "3"}}));
  EXPECT_EQ(styles.at(".b"), (StyleMap{{"stroke", "blue"}}));
  // The class attribute is kept as one text and not split into names.
  EXPECT_EQ(*p.root->children[0]->cls, "a b");

  EXPECT_EQ(SVGUtil::styleToObject("fill:red; stroke : blue ;"), (StyleMap{{"fill", "red"}, {"stroke", "blue"}}));
  // A declaration with a second colon is dropped whole, and the following one survives.
  EXPECT_EQ(SVGUtil::styleToObject("fill:url(a:b);stroke:red"), (StyleMap{{"stroke", "red"}}));
  EXPECT_EQ(SVGUtil::ObjectToStyle({{"fill", "red"}, {"stroke", "blue"}}), "fill:red;stroke:blue;");

  // A declaration in style wins over the presentation attribute.
  Parsed q = parse(R"(<svg><rect fill="red" stroke="green" style="fill:blue" onclick="x"/></svg>)");
  // The onclick attribute must not turn up among the styles.
  EXPECT_EQ(q.root->children[0]->style, (StyleMap{{"fill", "blue"}, {"stroke", "green"}}));
}

TEST(SVGParser, TransformsApplyInWrittenOrder) {
  auto at = [](const char* t, platform::Point p) { return SVGParser::parseTransformation(t).transformPoint(p); };
  // The translation comes first: (1,1) moves to (11,1) and is then doubled to (22,2).
  EXPECT_EQ(at("translate(10,0) scale(2)", {1, 1}), (platform::Point{22, 2}));
  EXPECT_EQ(at("translate(5)", {0, 0}), (platform::Point{5, 0}));
  EXPECT_EQ(at("scale(2)", {1, 3}), (platform::Point{2, 6}));
  EXPECT_EQ(at("SCALE(2)", {1, 3}), (platform::Point{2, 6}));
  // The tolerance is needed because the cosine of 90 degrees does not come out as exactly 0 in
  // floating point.
  platform::Point r = at("rotate(90 50 50)", {1, 0});  // about the origin, the centre is not used
  EXPECT_NEAR(r.x, 0, 1e-12);
  EXPECT_NEAR(r.y, 1, 1e-12);
  // A matrix replaces what was gathered before it, so the translation by 5 is lost.
  EXPECT_EQ(SVGParser::parseTransformation("translate(5,5) matrix(1,0,0,1,0,0)"), platform::Matrix());
  EXPECT_EQ(at("translate(1,2), scale(3)", {0, 0}), (platform::Point{1, 2}));
  // After a comma the scale has no effect: (1,1) is only moved to (2,3), where scaling would give
  // (6,9).
  EXPECT_EQ(at("translate(1,2), scale(3)", {1, 1}), (platform::Point{2, 3}));
  EXPECT_EQ(SVGParser::parseTransformation(""), platform::Matrix());
  // Numbers missing from a matrix are NaN, not 0.
  EXPECT_TRUE(std::isnan(SVGParser::parseTransformation("matrix(1,0,0)").d));
  // A skew of 45 degrees adds y times 1 to x.
  platform::Point k = at("skewX(45)", {0, 1});
  EXPECT_NEAR(k.x, 1, 1e-12);
}

TEST(SVGParser, ViewBox) {
  ViewBox d = SVGParser::parseViewBox("");
  EXPECT_EQ(d.width, 500);
  EXPECT_EQ(d.height, 500);
  ViewBox v = SVGParser::parseViewBox("0 0 100 50");
  EXPECT_EQ(v.width, 100);
  EXPECT_EQ(v.height, 50);
  // Only blanks separate the numbers here, so a list with commas is a single unreadable piece.
  ViewBox c = SVGParser::parseViewBox("0,0,100,100");
  EXPECT_TRUE(std::isnan(c.x) && std::isnan(c.y) && std::isnan(c.width) && std::isnan(c.height));
  // The pieces are 0, empty, 10, 20 and 30; the first four are used and 30 is left over.
  ViewBox twice = SVGParser::parseViewBox("0  10 20 30");  // an empty piece reads 0 and shifts the rest
  EXPECT_EQ(twice.y, 0);
  EXPECT_EQ(twice.width, 10);
  EXPECT_EQ(twice.height, 20);
}

TEST(SVGParser, UseExpandsInTheDocumentOnce) {
  auto doc = platform::xml::parse(
      R"(<svg xmlns:xlink="http://www.w3.org/1999/xlink"><g id="a"><rect width="5"/></g>)"
      R"~(<use xlink:href="#a" transform="translate(3,0)" x="7"/><use xlink:href="#missing"/></svg>)~");
  // The node is a handle into doc, so changes made by the parser show up when it is serialised
  // below.
  pugi::xml_node el = doc.root();
  SVGNodePtr root = SVGParser(el).parse();
  ASSERT_EQ(root->children.size(), 2u);  // the group and the expanded use; the dangling use yields nothing
  const SVGNode& expanded = *root->children[1];
  EXPECT_EQ(expanded.type, "g");
  ASSERT_TRUE(expanded.transform);
  // The transform of the use goes to the group that replaces it; in the saved text its x is kept
  // there as a plain attribute.
  EXPECT_EQ(expanded.transform->tx, 3);
  ASSERT_EQ(expanded.children.size(), 1u);
  EXPECT_EQ(expanded.children[0]->id, "a");  // the copy keeps its id
  std::string saved = platform::xml::serialize(el);
  EXPECT_NE(saved.find(R"~(<g transform="translate(3,0)" x="7"><g id="a"><rect width="5"/></g></g>)~"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find(R"(<use xlink:href="#missing"/>)"), std::string::npos);
  // A second parse finds plain groups: the document does not change again.
  SVGParser(el).parse();
  EXPECT_EQ(platform::xml::serialize(el), saved);
}

TEST(SVGParser, ReferenceCyclesAreRefusedAndTheDocumentStopsGrowing) {
  const char* cases[] = {
      R"(<svg><g id="a"><use xlink:href="#a"/></g></svg>)",                                  // itself, through a group
      R"(<svg><use id="u" xlink:href="#u"/></svg>)",                                         // itself, directly
      R"(<svg><g id="a"><use xlink:href="#b"/></g><g id="b"><use xlink:href="#a"/></g></svg>)",  // each other
      R"(<svg><use xlink:href="#a"/><g id="a"><use xlink:href="#b"/></g><g id="b"><use xlink:href="#a"/></g></svg>)",
  };
  for (const char* text : cases) {
    auto doc = platform::xml::parse(text);
    pugi::xml_node el = doc.root();
    SVGParser(el).parse();
    std::string first = platform::xml::serialize(el);
    // If a refused use were expanded a little on each parse, five more rounds would make the text
    // differ.
    for (int i = 0; i < 5; ++i) SVGParser(el).parse();
    EXPECT_EQ(platform::xml::serialize(el), first) << text;
    // The reference is parsed and serialised as well, so that only real changes count and not
    // differences in formatting.
    EXPECT_EQ(first, platform::xml::serialize(platform::xml::parse(text).root())) << "refused uses stay as they are";
  }
}

TEST(SVGParser, ExpansionIsBoundedForExponentialReferences) {
  // Each level uses the previous one ten times: a billion copies if expanded in full.
  std::string text = R"(<svg><defs><g id="l0"><rect width="1"/></g>)";
  for (int level = 1; level <= 9; ++level) {
    text += "<g id=\"l" + std::to_string(level) + "\">";
    for (int k = 0; k < 10; ++k) text += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>";
    text += "</g>";
  }
  text += R"(</defs><use xlink:href="#l9"/></svg>)";
  auto doc = platform::xml::parse(text);
  pugi::xml_node el = doc.root();
  // Repeating the parse shows that the limit holds for the document as a whole, and not afresh for
  // each run on what an earlier run left behind.
  for (int i = 0; i < 12; ++i) {
    SVGNodePtr root = SVGParser(el).parse();
    ASSERT_TRUE(root);
    EXPECT_LE(root->count(), SVGParser::maxTreeNodes + 1);
  }
  std::size_t elements = 0;
  // The expression matches the elements at every depth below the root, so copies inside defs count
  // too.
  elements = el.select_nodes(".//*").size();
  EXPECT_LT(elements, 2 * SVGParser::maxExpandedNodes);
}

TEST(SVGParser, DefinitionsTextAndFilters) {
  Parsed p = parse(
      R"(<svg><defs><filter id="glow-FF0000"/><rect id="r1" width="3"/></defs>)"
      R"(<use xlink:href="#r1" id="u1" style="fill:red"/><use xlink:href="#nothing"/>)"
      R"(<text x="4">Hello<tspan>there</tspan><title>t</title></text><clipPath><rect/></clipPath><image/></svg>)");
  SVGNode& root = *p.root;
  ASSERT_TRUE(root.gradColor);
  // The id of the filter is split at the dash into its two parts.
  EXPECT_EQ(*root.gradColor, (std::vector<std::string>{"glow", "FF0000"}));
  ASSERT_EQ(root.defs.count("r1"), 1u);
  // A recorded definition stands outside the drawn tree, so it has no parent.
  EXPECT_EQ(root.defs.at("r1")->parent, nullptr);
  // The use was expanded into a group holding a copy of the rectangle.
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0]->type, "g");
  EXPECT_EQ(root.children[0]->children.at(0)->type, "rect");
  const SVGNode& text = *root.children[1];
  EXPECT_EQ(text.type, "text");
  EXPECT_EQ(text.attr("x"), "4");
  // A missing y is filled in as "0".
  EXPECT_EQ(text.attr("y"), "0");
  // The title inside the text yields no node; the plain text and the tspan keep their order.
  ASSERT_EQ(text.children.size(), 2u);
  EXPECT_EQ(text.children[0]->type, "#text");
  EXPECT_EQ(text.children[0]->text, "Hello");
  EXPECT_EQ(text.children[1]->type, "tspan");
  EXPECT_EQ(text.children[1]->parent, &text);
}

TEST(SVGParser, UseLeftInPlaceYieldsACopyOfTheDefinition) {
  // Both uses are refused (the inner one names its own ancestor, the outer one reaches it),
  // so they stay uses; the outer one then draws a copy of the recorded definition.
  Parsed p = parse(R"(<svg><defs><g id="d"><circle r="2"/><use xlink:href="#d"/></g></defs>)"
                   R"(<use id="mine" xlink:href="#d" class="k"/></svg>)");
  // The defs itself adds no child, so the copy is the only one.
  ASSERT_EQ(p.root->children.size(), 1u);
  const SVGNode& copy = *p.root->children[0];
  EXPECT_EQ(copy.type, "g");
  // The id and class of the use take the place of those of the definition.
  EXPECT_EQ(copy.id, "mine");
  EXPECT_EQ(*copy.cls, "k");
  // The inner use was refused and yields nothing, so only the circle is copied.
  ASSERT_EQ(copy.children.size(), 1u);
  EXPECT_EQ(copy.children[0]->type, "circle");
  EXPECT_EQ(copy.children[0]->parent, &copy);
  // The children are copied too: a shared child could not have both the copy and the definition as
  // its parent.
  EXPECT_NE(copy.children[0].get(), p.root->defs.at("d")->children[0].get());
}

TEST(SVGParser, GradientLinksAndStops) {
  Parsed p = parse(
      R"(<svg><radialGradient id="r1" cx="10" cy="20"><stop offset="50%" stop-color="red" stop-opacity="0.5"/>)"
      R"(<stop offset="0.5" style="stop-color:#00f;stop-opacity:.25"/></radialGradient>)"
      R"(<radialGradient id="r2" xlink:href="#r1" r="7" spreadMethod="reflect"/>)"
      R"(<linearGradient id="loopA" xlink:href="#loopB"/><linearGradient id="loopB" xlink:href="#loopA"/>)"
      R"(<linearGradient><stop/></linearGradient></svg>)");
  const auto& gr = p.root->gradients;
  ASSERT_EQ(gr.count("r1"), 1u);
  ASSERT_EQ(gr.count("r2"), 1u);
  const GradientRecord& r1 = gr.at("r1");
  // "50%" and "0.5" mean the same offset, 0.5 * 255 = 127.5.
  EXPECT_EQ(r1.ratios, (std::vector<double>{127.5, 127.5}));
  EXPECT_EQ(r1.colors, (std::vector<std::uint32_t>{0xFF0000, 0x0000FF}));
  EXPECT_EQ(r1.alphas, (std::vector<double>{0.5, 0.25}));
  // A radius that is not given reads "50%", and a missing fx follows cx.
  EXPECT_EQ(r1.coord("r"), "50%");
  EXPECT_EQ(r1.coord("fx"), "10");
  EXPECT_EQ(r1.spreadMethod, "pad");
  const GradientRecord& r2 = gr.at("r2");
  // The second gradient has no stops and takes those of the one it links to; cx comes from there
  // too, while its own r wins.
  EXPECT_EQ(r2.colors, r1.colors);
  EXPECT_EQ(r2.coord("cx"), "10");
  EXPECT_EQ(r2.coord("r"), "7");
  EXPECT_EQ(r2.spreadMethod, "reflect");
  // Two gradients that link to each other must not loop forever; both are still recorded.
  EXPECT_EQ(gr.count("loopA"), 1u);
  EXPECT_EQ(gr.count("loopB"), 1u);
  EXPECT_EQ(gr.size(), 4u);  // a gradient without an id is not recorded
}
