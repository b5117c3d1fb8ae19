/*
 * Renders small SVG documents and checks the drawing commands they leave behind. Most tests wrap
 * one primitive with page, pass it to render, which parses the text and runs it through a
 * RenderProbe, and compare the flattened command strings in drawn, such as "R 0 0 50 20". Where
 * the text form hides a detail (caps, gradient matrices), firstOf fetches the typed command from
 * the node tree instead. The fill rule test also paints pixels, and the last test calls
 * renderElement directly, with no view.
 */
#include "SvgTestSupport.h"
#include "svg/ElementRenderer.h"
#include "svg/SVGConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace svg;
using svgtest::commands;
using svgtest::RenderProbe;

namespace {

// A page element around one primitive, with an outline unless the primitive brings its own.
std::string page(const std::string& inner, const std::string& rootAttrs = R"(stroke="#000000" stroke-width="1")") {
  // The root attributes sit on the svg element, so the primitive gets its outline by inheritance.
  // That is why many expectations below contain "S 1 #000000 1" though the primitive names no
  // stroke.
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" )" + rootAttrs + "><g>" + inner +
         "</g></svg>";
}

// Keeps together what one rendering needs to stay readable. XML nodes are handles into doc, so doc
// is declared first and is therefore destroyed after the view that was given one of them.
struct Rendered {
  platform::xml::ParseResult doc;
  std::unique_ptr<RenderProbe> view;
  // A plain pointer to what the view's render returned; this struct does not delete it.
  DisplayNode* node = nullptr;
  std::vector<std::string> drawn;
};

// Parses, tags, renders and flattens, in that order. The type is a parameter because the same
// markup draws differently as a connector, as PathFillRules shows.
Rendered render(const std::string& xml, const std::string& type = "shape") {
  Rendered r{platform::xml::parse(xml), std::make_unique<RenderProbe>(), nullptr, {}};
  // EXPECT rather than ASSERT, because a fatal gtest assertion can be used only in a function
  // returning void.
  EXPECT_TRUE(r.doc) << r.doc.error;
  pugi::xml_node el = r.doc.root();
  // Appended without looking for an existing type attribute, so the XML passed in must not bring
  // its own. It has to be there before the view gets the element and renders.
  el.append_attribute("type") = type.c_str();
  r.view->setXmlData(el);
  r.node = r.view->render();
  r.drawn = commands(r.node);
  return r;
}

// Matches a whole command string, wherever it stands in the list; order is not checked.
bool contains(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// Searches depth first: an item's own commands come before those of its children. The result
// points into that node's command list, so it is valid only while the node and its list stay
// unchanged; null means no such command was found.
const platform::GraphicsCommand* firstOf(const QGraphicsItem* item, platform::GraphicsCommand::Op op) {
  // Items that are not DisplayNodes have no commands to look at, but their children are still
  // searched.
  if (auto* n = dynamic_cast<const DisplayNode*>(item))
    for (const auto& c : n->graphics().commands())
      if (c.op == op) return &c;
  for (const QGraphicsItem* k : item->childItems())
    if (auto* c = firstOf(k, op)) return c;
  return nullptr;
}

}  // namespace

// Where the position goes depends on the figure. A rect at x=10, y=10 still draws from 0 0, and a
// translate does not show in the command either, while a circle's centre is written into it.
TEST(Renderer, FigureGeometry) {
  struct Case {
    const char* primitive;
    const char* figure;
  } cases[] = {
      {R"(<rect x="10" y="10" width="50" height="20" fill="red"/>)", "R 0 0 50 20"},
      {R"(<rect width="50" height="20" rx="10" ry="10"/>)", "RR 0 0 50 20 10 10"},
      {R"(<ellipse cx="100" cy="100" rx="100" ry="100"/>)", "EL 0 0 100 100"},
      {R"(<circle cx="10" cy="20" r="5"/>)", "O 10 20 5"},
      {R"~(<rect width="10" height="10" transform="translate(40,40)"/>)~", "R 0 0 10 10"},
  };
  // Looks for the figure alone, since the cases differ in their fill commands.
  for (const Case& c : cases) {
    Rendered r = render(page(c.primitive));
    EXPECT_TRUE(contains(r.drawn, c.figure)) << c.primitive << " drew " << ::testing::PrintToString(r.drawn);
  }
  // The full sequence for a closed figure: fill, line style, geometry, end of fill. The open line
  // below it has neither F nor E.
  Rendered rect = render(page(R"(<rect width="50" height="20" fill="red"/>)"));
  EXPECT_EQ(rect.drawn, (std::vector<std::string>{"F #ff0000 1", "S 1 #000000 1", "R 0 0 50 20", "E"}));
  Rendered line = render(page(R"(<line x1="1" y1="2" x2="3" y2="4"/>)"));
  EXPECT_EQ(line.drawn, (std::vector<std::string>{"S 1 #000000 1", "M 1 2", "L 3 4"}));
  // A polygon without a fill still opens one, with alpha 0, and returns to its first point with a
  // final "L 0 0". The polyline further down, given the same points, does neither.
  Rendered poly = render(page(R"(<polygon points="0,0 10,0 10,10"/>)"));
  EXPECT_EQ(poly.drawn, (std::vector<std::string>{"F #000000 0", "S 1 #000000 1", "M 0 0", "L 10 0", "L 10 10", "L 0 0", "E"}));
  // One point makes no edge, so not even the line style is written.
  Rendered single = render(page(R"(<polygon points="5,5"/>)"));
  EXPECT_TRUE(single.drawn.empty());
  Rendered polyline = render(page(R"(<polyline points="0,0 10,0 10,10"/>)"));
  EXPECT_EQ(polyline.drawn, (std::vector<std::string>{"S 1 #000000 1", "M 0 0", "L 10 0", "L 10 10"}));
}

// A group's transform is kept as the transform of the item below the root node; it is not worked
// into the coordinates.
TEST(Renderer, GroupTransformsMoveTheirChildren) {
  Rendered r = render(R"~(<svg width="100" height="50"><g transform="translate(40,40)"><rect width="10" height="10"/></g></svg>)~");
  ASSERT_EQ(r.node->childItems().size(), 1);
  QGraphicsItem* groupChild = r.node->childItems()[0];
  EXPECT_EQ(groupChild->transform(), QTransform::fromTranslate(40, 40));
  // A matrix needs six numbers. With two, the item is still created but stays hidden, so the child
  // list keeps its length.
  Rendered bad = render(R"~(<svg><g transform="matrix(1,0)"><rect width="10" height="10"/></g></svg>)~");
  EXPECT_FALSE(bad.node->childItems()[0]->isVisible());
}

TEST(Renderer, FillAndOutlineRules) {
  // fill="none" gives a fill with alpha 0 instead of leaving the fill out. A stroke colour without
  // any stroke-width gives "S none".
  Rendered none = render(page(R"(<rect width="5" height="5" fill="none"/>)", R"(stroke="#000000")"));
  EXPECT_EQ(none.drawn, (std::vector<std::string>{"F #000000 0", "S none", "R 0 0 5 5", "E"}));
  // The page element's number forms read as black.
  Rendered numbers = render(page(R"(<rect width="5" height="5"/>)", R"(fill="0xFFFFFF" stroke="16711680" stroke-width="2")"));
  // Black here is opaque (alpha 1), unlike the alpha 0 of an absent fill: the attribute counts as
  // present even though its text is not read as a colour.
  EXPECT_EQ(numbers.drawn, (std::vector<std::string>{"F #000000 1", "S 2 #000000 1", "R 0 0 5 5", "E"}));
  // opacity wins over fill-opacity and stroke-opacity; the two are not multiplied.
  Rendered alpha = render(page(R"(<rect width="5" height="5" fill="red" style="opacity:0.5" fill-opacity="0.2" stroke-opacity="0.1"/>)"));
  // Multiplying would have given 0.5 * 0.2 = 0.1 for the fill and 0.5 * 0.1 = 0.05 for the stroke.
  EXPECT_EQ(alpha.drawn[0], "F #ff0000 0.5");
  EXPECT_EQ(alpha.drawn[1], "S 1 #000000 0.5");
  Rendered own = render(page(R"(<rect width="5" height="5" fill="red" fill-opacity="0.2" stroke-opacity="0.1"/>)"));
  EXPECT_EQ(own.drawn[0], "F #ff0000 0.2");
  EXPECT_EQ(own.drawn[1], "S 1 #000000 0.1");
  // A reference to a gradient that is not defined leaves only the outline.
  Rendered missing = render(page(R"~(<rect width="5" height="5" style="fill:url(#nope)"/>)~"));
  // The closing E is written even though no F opened a fill.
  EXPECT_EQ(missing.drawn, (std::vector<std::string>{"S 1 #000000 1", "R 0 0 5 5", "E"}));

  // The blanks and capitals in " ROUND " check that the value is trimmed and lower-cased. The
  // line's own width of 0 replaces the root's 1 and still yields a line style of thickness 0, not
  // "S none".
  Rendered caps = render(page(R"(<line x2="5" stroke-linecap=" ROUND " stroke-linejoin="bevel" stroke-width="0"/>)"));
  const auto* ls = firstOf(caps.node, platform::GraphicsCommand::Op::LineStyle);
  ASSERT_TRUE(ls);
  EXPECT_EQ(ls->line().caps, "round");
  EXPECT_EQ(ls->line().joints, "bevel");
  EXPECT_EQ(ls->line().thickness, 0);
  EXPECT_TRUE(ls->line().pixelHinting);
  // Without the two attributes the style falls back to "none" caps and "miter" joints.
  Rendered flat = render(page(R"(<line x2="5"/>)"));
  ls = firstOf(flat.node, platform::GraphicsCommand::Op::LineStyle);
  EXPECT_EQ(ls->line().caps, "none");
  EXPECT_EQ(ls->line().joints, "miter");
}

// Style sheet rules beat inherited values: the rect takes green over blue, width 1 over 3 and lime
// over red, each from a different rule. The circle matches none of them, so it inherits the blue
// fill, while its own style switches off the inherited stroke.
TEST(Renderer, StyleSheetsClassesAndInheritance) {
  Rendered r = render(R"(<svg fill="blue" stroke="red" stroke-width="3"><style>rect {fill:green} .thin {stroke-width:1} .x {stroke:lime}</style>)"
                      R"(<g><rect class="thin x" width="1" height="1"/><circle r="1" style="stroke:none"/></g></svg>)");
  EXPECT_EQ(r.drawn, (std::vector<std::string>{"F #008000 1", "S 1 #00ff00 1", "R 0 0 1 1", "E", "F #0000ff 1", "S none",
                                               "O 0 0 1", "E"}));
}

// The gradient asks for a left to right run (x1=0%, x2=100%), yet the expected one runs downwards.
// Its box is the 100 by 50 svg element, not the 10 by 10 rect that uses it.
TEST(Renderer, LinearGradientsRunTopToBottomOverTheElementBox) {
  Rendered r = render(R"(<svg width="100" height="50"><g><defs><linearGradient id="g" x1="0%" y1="0%" x2="100%" y2="0%">)"
                      R"(<stop offset="0" stop-color="white" stop-opacity="0.5"/><stop offset="1" stop-color="red"/></linearGradient></defs>)"
                      R"~(<g><rect width="10" height="10" style="fill:url(#g)" fill-opacity="0.1"/></g></g></svg>)~");
  const auto* f = firstOf(r.node, platform::GraphicsCommand::Op::BeginFill);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->fill().kind, platform::FillStyle::Kind::Gradient);
  EXPECT_EQ(f->fill().gradient.type, "linear");
  EXPECT_EQ(f->fill().gradient.colors, (std::vector<std::uint32_t>{0xFFFFFF, 0xFF0000}));
  // These are the stops' own opacities; the rect's fill-opacity of 0.1 has no part in them.
  EXPECT_EQ(f->fill().gradient.alphas, (std::vector<double>{0.5, 1}));
  const platform::Matrix& m = f->fill().gradient.matrix;
  // The unit gradient line (-819.2 .. 819.2 along x) maps onto the box's top and bottom edges.
  platform::Point top = m.transformPoint({-819.2, 0}), bottom = m.transformPoint({819.2, 0});
  // Both ends land on x = 50, the middle of the width of 100, with y going from 0 to the height of
  // 50.
  EXPECT_NEAR(top.x, 50, 1e-9);
  EXPECT_NEAR(top.y, 0, 1e-9);
  EXPECT_NEAR(bottom.x, 50, 1e-9);
  EXPECT_NEAR(bottom.y, 50, 1e-9);
}

// Covers three things: the box of a radial gradient, its fallback to a solid colour, and the
// effect of a filter definition on colours.
TEST(Renderer, RadialGradientsAndFilterColours) {
  std::string grad = R"(<radialGradient id="r" cx="40" cy="20"><stop offset="0" stop-color="blue"/>)"
                     R"(<stop offset="1" stop-color="lime" stop-opacity="0.25"/></radialGradient>)";
  Rendered radial = render(R"(<svg><g><defs>)" + grad + R"~(</defs><rect width="5" height="5" fill="url(#r)"/></g></svg>)~");
  const auto* f = firstOf(radial.node, platform::GraphicsCommand::Op::BeginFill);
  ASSERT_EQ(f->fill().kind, platform::FillStyle::Kind::Gradient);
  EXPECT_EQ(f->fill().gradient.type, "radial");
  // With cx=40 and cy=20 the expected box is 20 wide and 10 high, unrotated and at the origin.
  EXPECT_EQ(f->fill().gradient.matrix, platform::Matrix::gradientBox(20, 10, 0, 0, 0));

  // A radius of 0 leaves no room for a gradient, so the fill is solid and takes colour and opacity
  // from the last stop: lime at 0.25.
  std::string zero = R"(<radialGradient id="z" r="0"><stop offset="0" stop-color="blue"/><stop offset="1" stop-color="lime" stop-opacity="0.25"/></radialGradient>)";
  Rendered solid = render(R"(<svg><g><defs>)" + zero + R"~(</defs><rect width="5" height="5" fill="url(#z)"/></g></svg>)~");
  EXPECT_EQ(solid.drawn.at(0), "F #00ff00 0.25");

  // No element refers to the filter; defining it is enough. The hex digits after the hyphen in its
  // id become the colour of fills and strokes, and the fill keeps its opacity of 0.5.
  Rendered filtered = render(R"(<svg stroke="blue" stroke-width="1"><defs><filter id="tint-FF0000"/>)" + grad +
                             R"~(</defs><g><rect width="5" height="5" fill="green" fill-opacity="0.5"/><rect width="5" height="5" fill="url(#r)"/></g></svg>)~");
  EXPECT_EQ(filtered.drawn.at(0), "F #ff0000 0.5");
  EXPECT_EQ(filtered.drawn.at(1), "S 1 #ff0000 1");
  // The loop does not stop at a match, so this ends as the last gradient fill among the direct
  // children; here just one rect has one. The cast inside relies on those children being
  // DisplayNodes, which holds because this document has no text.
  const platform::GraphicsCommand* second = nullptr;
  for (QGraphicsItem* k : filtered.node->childItems()) {
    auto* n = static_cast<DisplayNode*>(k);
    for (const auto& c : n->graphics().commands())
      if (c.op == platform::GraphicsCommand::Op::BeginFill && c.fill().kind == platform::FillStyle::Kind::Gradient) second = &c;
  }
  ASSERT_TRUE(second);
  // In a gradient the filter colour replaces the last stop and leaves the first one blue. Both
  // alphas become 1, although the last stop asked for 0.25.
  EXPECT_EQ(second->fill().gradient.colors, (std::vector<std::uint32_t>{0x0000FF, 0xFF0000}));
  EXPECT_EQ(second->fill().gradient.alphas, (std::vector<double>{1, 1}));

  // An id without a colour part turns the fill black.
  Rendered black = render(R"(<svg><defs><filter id="plain"/></defs><g><rect width="5" height="5" fill="green"/></g></svg>)");
  EXPECT_EQ(black.drawn.at(0), "F #000000 1");
}

// Uses a fresh probe with no document. Percentages are taken of 500 (50% gives 250), an inch is 90
// units, a millimetre 3.543307 and a point 1.25. Empty text is 0, while text that cannot be
// resolved gives NaN.
TEST(Renderer, Units) {
  RenderProbe v;
  EXPECT_DOUBLE_EQ(v.getUserUnit("50%", SVGConstants::ACCESS_WIDTH), 250);
  EXPECT_DOUBLE_EQ(v.getUserUnit("1in", SVGConstants::ACCESS_WIDTH), 90);
  EXPECT_DOUBLE_EQ(v.getUserUnit("10mm", SVGConstants::ACCESS_HEIGHT), 35.43307);
  EXPECT_DOUBLE_EQ(v.getUserUnit("2pt", "width_height"), 2.5);
  EXPECT_DOUBLE_EQ(v.getUserUnit("", "width_height"), 0);
  EXPECT_DOUBLE_EQ(v.getUserUnit("50%", "width_height"), 250);
  EXPECT_TRUE(std::isnan(v.getUserUnit("2em", SVGConstants::ACCESS_HEIGHT)));
  EXPECT_TRUE(std::isnan(v.getUserUnit("medium", SVGConstants::ACCESS_HEIGHT)));
  // em needs a font size: the same "2em" that was NaN above is now 2 * 10 = 20.
  v.currentFontSize = 10;
  EXPECT_DOUBLE_EQ(v.getUserUnit("2em", SVGConstants::ACCESS_HEIGHT), 20);
}

// Percentages follow the view box on their own axis: 50% of 200 is 100 and 50% of 100 is 50. 1em
// is the root's font size, 10. The view still holds both values after rendering.
TEST(Renderer, FontSizeAndViewBoxFollowTheWalk) {
  Rendered r = render(R"(<svg viewBox="0 0 200 100" font-size="10"><g><circle cx="50%" cy="50%" r="1em"/></g></svg>)");
  EXPECT_TRUE(contains(r.drawn, "O 100 50 10")) << ::testing::PrintToString(r.drawn);
  EXPECT_EQ(r.view->currentViewBox.width, 200);
  EXPECT_EQ(r.view->currentFontSize, 10);
}

TEST(Renderer, PathFillRules) {
  // Two overlapping squares: one figure leaves the overlap empty, evenodd fills each.
  const char* squares = "M 0 0 L 20 0 L 20 20 L 0 20 Z M 10 10 L 30 10 L 30 30 L 10 30 Z";
  Rendered plain = render(page(std::string(R"(<path fill="red" d=")") + squares + R"("/>)"));
  Rendered evenodd = render(page(std::string(R"(<path fill="red" fill-rule="evenodd" d=")") + squares + R"("/>)"));
  // One F covers both squares in the plain case; evenodd opens a separate fill for each square.
  EXPECT_EQ(std::count(plain.drawn.begin(), plain.drawn.end(), "F #ff0000 1"), 1);
  EXPECT_EQ(std::count(evenodd.drawn.begin(), evenodd.drawn.end(), "F #ff0000 1"), 2);
  // (15, 15) lies in the overlap of the squares 0..20 and 10..30, and (5, 5) in the first one
  // alone. An unfilled pixel shows up white.
  QImage a = svgtest::paint(plain.node, 40, 40), b = svgtest::paint(evenodd.node, 40, 40);
  EXPECT_EQ(a.pixelColor(15, 15), QColor(Qt::white));
  EXPECT_EQ(b.pixelColor(15, 15), QColor(Qt::red));
  EXPECT_EQ(a.pixelColor(5, 5), QColor(Qt::red));

  // The same kind of path rendered as a connector is stroked but not filled, in spite of
  // fill="red".
  Rendered connector = render(page(R"(<path fill="red" d="M 0 0 L 10 0 L 10 10"/>)"), SVGConstants::STR_ASSET_CONNECTOR);
  EXPECT_EQ(connector.drawn, (std::vector<std::string>{"S 1 #000000 1", "M 0 0", "L 10 0", "L 10 10", "S none", "E"}));
}

// The text element gets a node without commands, which becomes the parent of the view's label.
TEST(Renderer, TextPutsTheLabelInsideTheTextNode) {
  Rendered r = render(R"(<svg><g><text x="3">Hello</text></g></svg>)");
  ASSERT_TRUE(r.view->labelTextArea());
  ASSERT_EQ(r.node->childItems().size(), 1);
  EXPECT_EQ(r.view->labelTextArea()->parentItem(), r.node->childItems()[0]);
  EXPECT_TRUE(r.drawn.empty());  // no glyphs are drawn
}

// The renderer needs no view: the box a linear gradient spans and whether paths are filled
// come from what it is handed, the label goes where it is told, and the font size and view box
// the tree set come back.
TEST(Renderer, DrawsATreeIntoAnyTargetFromWhatItIsHanded) {
  auto doc = platform::xml::parse(
      R"(<svg width="10" height="10" viewBox="0 0 200 100" font-size="12"><defs><linearGradient id="g">)"
      R"(<stop offset="0" stop-color="white"/><stop offset="1" stop-color="red"/></linearGradient></defs>)"
      R"~(<g><path fill="red" stroke="#000000" stroke-width="1" d="M 0 0 L 10 0"/><rect width="5" height="5" fill="url(#g)"/>)~"
      R"(<text>Hi</text></g></svg>)");
  ASSERT_TRUE(doc) << doc.error;
  SVGNodePtr tree = SVGParser(doc.root()).parse();
  ASSERT_TRUE(tree);
  DisplayNode target;
  RenderUnits units;
  std::vector<DisplayNode*> labelsAt;
  // 300 by 80 matches neither the svg's 10 by 10 nor its 200 by 100 view box, so the gradient
  // matrix below shows which size was used.
  ElementFill fill;
  fill.width = 300;
  fill.height = 80;
  fill.fillPaths = false;
  // The callback just records where a label would go. On success the call returns the target it
  // was given.
  EXPECT_EQ(renderElement(*tree, tree.get(), fill, &target, units, [&](DisplayNode* at) { labelsAt.push_back(at); }),
            &target);

  std::vector<std::string> drawn = commands(&target);
  EXPECT_FALSE(contains(drawn, "F #ff0000 1")) << ::testing::PrintToString(drawn);  // the path is only stroked
  const auto* f = firstOf(&target, platform::GraphicsCommand::Op::BeginFill);
  ASSERT_TRUE(f);
  // The quarter turn (pi/2) makes the gradient run down the box that was handed in.
  EXPECT_EQ(f->fill().gradient.matrix, platform::Matrix::gradientBox(300, 80, M_PI / 2, 0, 0));
  ASSERT_EQ(labelsAt.size(), 1u);
  ASSERT_EQ(target.childItems().size(), 3u);  // one node per child of the group
  // The text is the third child of the group, after the path and the rect, and the nodes keep that
  // order.
  EXPECT_EQ(labelsAt[0], target.childItems()[2]);
  EXPECT_EQ(units.fontSize, 12);
  EXPECT_EQ(units.viewBox.width, 200);

  // A type that cannot be drawn yields null instead of the target. The second argument and the
  // label callback may both be null on this route.
  SVGNode unknown;
  unknown.type = "video";
  EXPECT_EQ(renderElement(unknown, nullptr, fill, &target, units, nullptr), nullptr);
}
