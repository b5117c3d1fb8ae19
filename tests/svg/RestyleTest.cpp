/*
 * Changes the look of a shape through its view and reads the result back from the XML, not from
 * the drawing. make loads a document into a RenderProbe and keeps handles to the parts of
 * interest; the tests then call setKVFillProperty, changeFillStyles or applyEditorSelectionStyles.
 * They check which elements took the new value, and the probe's draws counter tells how often a
 * redraw was asked for. Where a value goes depends on the property, on whether isGradientFill is
 * on, and on whether a primitive sits in the inner group or loose beside it.
 */
#include "SvgTestSupport.h"
#include "svg/SVGConstants.h"

#include <gtest/gtest.h>

using namespace svg;
using svgtest::RenderProbe;

namespace {

// The shapes library's form: an outer group with a gradient definition, an inner group
// with the filled primitives, and loose lines over them; plus a text element.
const char* kShape =
    R"(<svg xmlns="http://www.w3.org/2000/svg" type="shape" name="Process" width="100" height="100" fill="16711680" fill-opacity="0.5" isGradientFill="false">)"
    R"~(<g transform="translate(0,0)"><defs><linearGradient id="g0"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>)~"
    R"~(<g><rect width="100" height="100" style="fill:url(#g0)"/><polygon points="0,0 5,5" style="fill:url(#g0)"/><text>a</text></g>)~"
    R"(<line x1="10" x2="10" y2="100" style="stroke:blue"/></g><labeltext>L</labeltext></svg>)";

// The nodes are handles into doc, the same document the view edits, so they show its changes
// without being fetched again. make fills the members by position, so a new member needs a
// matching entry there.
struct Fixture {
  platform::xml::ParseResult doc;
  std::unique_ptr<RenderProbe> view;
  pugi::xml_node el;
  pugi::xml_node rect, poly, text, line, defs, grad;
};

// Expects kShape's nesting. Parts a document lacks become null nodes, on which further child
// lookups are harmless and give null nodes again. props become the probe's creation properties.
Fixture make(const char* xml = kShape, platform::Record props = {}) {
  Fixture f{platform::xml::parse(xml), std::make_unique<RenderProbe>(std::move(props)), {}, {}, {}, {}, {}, {}, {}};
  f.el = f.doc.root();
  f.view->setXmlData(f.el);
  pugi::xml_node outer = f.el.child("g");
  f.defs = outer.child("defs");
  f.grad = f.defs.first_child();
  pugi::xml_node inner = outer.child("g");
  f.rect = inner.child("rect");
  f.poly = inner.child("polygon");
  f.text = inner.child("text");
  f.line = outer.child("line");
  return f;
}

// A missing attribute reads as an empty string here, so tests for absence use has instead.
std::string a(pugi::xml_node n, const char* name) { return n.attribute(name).value(); }
bool has(pugi::xml_node n, const char* name) { return static_cast<bool>(n.attribute(name)); }

}  // namespace

// The root stores the colour as a decimal number (0xFF0000 is 16711680), the primitives as
// "#ff0000". Their style is removed, since its fill would win over the new attribute; the loose
// line loses its "stroke:blue" that way too. Text is passed over.
TEST(Restyle, SolidFill) {
  Fixture f = make();
  f.view->setKVFillProperty("fill", 0xFF0000, "fill");
  EXPECT_EQ(a(f.el, "fill"), "16711680");
  for (pugi::xml_node p : {f.rect, f.poly, f.line}) {
    EXPECT_EQ(a(p, "fill"), "#ff0000");
    EXPECT_FALSE(has(p, "style"));
  }
  EXPECT_FALSE(has(f.text, "fill"));
  EXPECT_EQ(f.view->draws, 1);
}

// With the gradient on, the colour goes into the last stop and the first becomes white. The
// gradient gets a new id, and the inner primitives' styles are pointed at it.
TEST(Restyle, FillWhileTheGradientIsOn) {
  Fixture f = make();
  f.el.attribute("isGradientFill") = "true";
  f.view->setKVFillProperty("fill", 0xFF0000, "fill");
  std::string style = a(f.rect, "style");
  ASSERT_EQ(style.rfind("fill:url(#_ZRWP_", 0), 0u) << style;
  EXPECT_EQ(a(f.poly, "style"), style);
  EXPECT_FALSE(has(f.text, "style"));
  EXPECT_EQ("fill:url(#" + a(f.grad, "id") + ")", style);
  auto stops = platform::xml::elements(f.grad, "stop");
  EXPECT_EQ(a(stops[0], "stop-color"), "#ffffff");
  EXPECT_EQ(a(stops[1], "stop-color"), "#ff0000");
  EXPECT_EQ(a(f.line, "style"), "stroke:blue");  // loose primitives take no gradient

  // A second gradient restyle makes a new id.
  f.view->setKVFillProperty("fill", 0x00FF00, "fill");
  // The stop handles fetched earlier still work, because the gradient is changed in place and not
  // replaced.
  EXPECT_NE(a(f.rect, "style"), style);
  EXPECT_EQ(a(stops[1], "stop-color"), "#00ff00");
}

// Switching on builds the gradient from the root's own values: its fill 16711680 becomes the end
// stop "#ff0000", and its fill-opacity of 0.5 goes to both stops. This counts two draws, against
// one for a plain fill.
TEST(Restyle, GradientSwitchBothWays) {
  Fixture f = make();
  f.view->setKVFillProperty("isGradientFill", "true", "fill");
  EXPECT_EQ(a(f.el, "isGradientFill"), "true");
  auto stops = platform::xml::elements(f.grad, "stop");
  EXPECT_EQ(a(stops[1], "stop-color"), "#ff0000");
  EXPECT_EQ(a(stops[0], "stop-opacity"), "0.5");
  EXPECT_EQ(a(stops[1], "stop-opacity"), "0.5");
  EXPECT_EQ(f.view->draws, 2);

  // Switching off brings the root's colour and opacity back onto the inner shapes. The opacity
  // also reaches the text, but not the loose line.
  f.view->setKVFillProperty("isGradientFill", "false", "fill");
  EXPECT_EQ(a(f.rect, "fill"), "#ff0000");
  EXPECT_FALSE(has(f.rect, "style"));
  EXPECT_EQ(a(f.rect, "fill-opacity"), "0.5");
  EXPECT_EQ(a(f.text, "fill-opacity"), "0.5");
  EXPECT_FALSE(has(f.line, "fill-opacity"));

  // "x" is not a colour, yet the gradient is applied.
  f.view->setKVFillProperty("gradientFill", "x", "gradientFill");
  EXPECT_EQ(a(f.rect, "style").rfind("fill:url(#", 0), 0u);
}

// With the gradient off, opacity goes to the children of the inner group, text included. With it
// on, only the stops change, and the rect keeps the 0.3 from before.
TEST(Restyle, OpacityRoutes) {
  Fixture f = make();
  f.view->setKVFillProperty("fill-opacity", "0.3", "fill-opacity");
  EXPECT_EQ(a(f.el, "fill-opacity"), "0.3");
  EXPECT_EQ(a(f.rect, "fill-opacity"), "0.3");
  EXPECT_EQ(a(f.text, "fill-opacity"), "0.3");
  EXPECT_FALSE(f.defs.first_attribute());  // the defs element stays without attributes
  EXPECT_FALSE(has(f.line, "fill-opacity"));

  f.el.attribute("isGradientFill") = "true";
  f.view->setKVFillProperty("fill-opacity", "0.7", "fill-opacity");
  auto stops = platform::xml::elements(f.grad, "stop");
  EXPECT_EQ(a(stops[0], "stop-opacity"), "0.7");
  EXPECT_EQ(a(stops[1], "stop-opacity"), "0.7");
  EXPECT_EQ(a(f.rect, "fill-opacity"), "0.3");
}

// Stroke colour and stroke width reach different elements: the colour goes to primitives, the
// loose line among them, but not to text; the width goes to the inner group's children, text
// included, but not to the loose line.
TEST(Restyle, StrokeColourWidthAndOpacity) {
  Fixture f = make();
  f.view->setKVFillProperty("stroke", 0x0000FF, "stroke");
  EXPECT_EQ(a(f.el, "stroke"), "255");
  for (pugi::xml_node p : {f.rect, f.poly, f.line}) EXPECT_EQ(a(p, "stroke"), "#0000ff");
  EXPECT_EQ(a(f.line, "style"), "stroke:blue");  // stroke keeps the style
  EXPECT_FALSE(has(f.text, "stroke"));
  f.view->setKVFillProperty("stroke-width", "3", "stroke-width");
  EXPECT_EQ(a(f.rect, "stroke-width"), "3");
  EXPECT_EQ(a(f.text, "stroke-width"), "3");
  EXPECT_FALSE(has(f.line, "stroke-width"));
  f.view->changeFillStyles("stroke-opacity", "0.2");
  EXPECT_EQ(a(f.poly, "stroke-opacity"), "0.2");
  f.view->changeFillStyles("strokeAlpha", "0.2");  // routed, but nothing of the drawing changes
  EXPECT_FALSE(has(f.poly, "strokeAlpha"));
}

// The definition is put in front of the outer group's other children, and the second colour of the
// array becomes the end stop.
TEST(Restyle, GradientWithoutADefinitionGetsOneFromTheTemplate) {
  Fixture f = make(R"(<svg type="shape" fill="65280"><g><g><rect/></g></g></svg>)");
  f.view->changeFillStyles("gradientFill", platform::Array{0xFFFFFF, 0x00FF00});
  pugi::xml_node outer = f.el.child("g");
  pugi::xml_node first = outer.first_child();
  ASSERT_STREQ(first.name(), "defs");
  pugi::xml_node grad = first.first_child();
  EXPECT_STREQ(grad.name(), "linearGradient");
  EXPECT_EQ("fill:url(#" + a(grad, "id") + ")", a(outer.child("g").child("rect"), "style"));
  EXPECT_EQ(a(platform::xml::elements(grad, "stop")[1], "stop-color"), "#00ff00");
  EXPECT_EQ(f.view->draws, 0);  // no redraw asked
  // A stop opacity restyle of an element whose walk meets no defs changes nothing.
  Fixture g = make(R"(<svg type="shape"><g><g><rect/></g><defs><linearGradient><stop/></linearGradient></defs></g></svg>)");
  std::string before = platform::xml::serialize(g.el);
  // The final true asks for a redraw, which happens even though nothing was changed. The defs here
  // stand after the inner group, unlike in kShape.
  g.view->changeFillStyles("stop-opacity", platform::Array{"0.5", "0.5"}, true);
  EXPECT_EQ(platform::xml::serialize(g.el), before);
  EXPECT_EQ(g.view->draws, 1);
}

// For a connector the new value is stored on the root and a redraw follows, but the drawing's own
// elements stay as they were.
TEST(Restyle, OnlyShapesAreRestyled) {
  Fixture f = make(R"(<svg type="connector" name="Curve"><g><path d="M0 0" stroke="#000000"/></g></svg>)");
  std::string inner = platform::xml::serialize(f.el.child("g"));
  f.view->setKVFillProperty("stroke", 0xFF0000, "stroke");
  EXPECT_EQ(a(f.el, "stroke"), "16711680");
  EXPECT_EQ(platform::xml::serialize(f.el.child("g")), inner);
  EXPECT_EQ(f.view->draws, 1);
}

// The defaults are passed down to the primitives and then emptied, so a second call would find
// nothing to apply. fontSize is among them but is not written to the rect.
TEST(Restyle, CreationDefaultsApplyOnce) {
  platform::Record defaults{{"fill", "0xFFFFFF"}, {"fill-opacity", "1"}, {"isGradientFill", "false"},
                            {"stroke", "0"},      {"stroke-width", "2"}, {"fontSize", "16"}};
  Fixture f = make(kShape, defaults);
  f.el.attribute("fill") = "0xFFFFFF";
  f.view->applyEditorSelectionStyles(f.view->creationProperties());
  EXPECT_EQ(a(f.rect, "fill"), "#ffffff");
  EXPECT_EQ(a(f.rect, "fill-opacity"), "1");
  EXPECT_EQ(a(f.rect, "stroke"), "#000000");
  EXPECT_EQ(a(f.line, "stroke"), "#000000");
  EXPECT_EQ(a(f.rect, "stroke-width"), "2");
  EXPECT_FALSE(has(f.rect, "fontSize"));
  EXPECT_TRUE(f.view->creationProperties().empty());

  Fixture g = make(kShape, defaults);
  // With the gradient on, the default opacity goes to the stops, and the rect refers to the
  // gradient.
  g.el.attribute("isGradientFill") = "true";
  g.view->applyEditorSelectionStyles(g.view->creationProperties());
  EXPECT_EQ(a(platform::xml::elements(g.grad, "stop")[0], "stop-opacity"), "1");
  EXPECT_EQ(a(g.rect, "style").rfind("fill:url(#", 0), 0u);

  Fixture note = make(kShape, defaults);
  // An element with this name is left out: its XML is unchanged and its defaults are not used up.
  note.el.attribute("name") = "ImportantNote";
  std::string before = platform::xml::serialize(note.el);
  note.view->applyEditorSelectionStyles(note.view->creationProperties());
  EXPECT_EQ(platform::xml::serialize(note.el), before);
  EXPECT_EQ(note.view->creationProperties().size(), defaults.size());
}
