// Cost per library shape of what every draw of a shape view does: reading the page element
// into an object tree, and the whole draw (rescale, read, render, glue buttons, label).

#include "model/KVDiagramModel.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Clock.h"
#include "platform/Xml.h"
#include "svg/DrawSVGShapes.h"
#include "svg/PathRenderer.h"
#include "svg/SVGParser.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <string>

namespace {

// A library entry as the canvas places it, with the default style attributes.
struct Page {
  // Owns the tree that el points into: el is only a handle, so the Page has to outlive any use of
  // it.
  platform::xml::ParseResult doc;
  pugi::xml_node el;
  double w = 0, h = 0;
};

// Works on a deep copy in a fresh document, so the id and style attributes set here never reach
// the shared library entry.
Page place(const pugi::xml_node& entry) {
  Page p{platform::xml::parse("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), {}};
  p.el = p.doc.root().append_copy(entry);
  model::kv::declare(p.el);
  model::kv::setId(p.el, "_ZRWP_bench");
  platform::xml::setAttr(p.el, "type", "shape");
  for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"isGradientFill", "false"}, {"fill", "0xFFFFFF"}, {"fill-opacity", "1"}, {"stroke", "0"}, {"stroke-width", "2"}})
    platform::xml::setAttr(p.el, k, v);
  p.w = platform::xml::numberAttr(p.el, "width");
  p.h = platform::xml::numberAttr(p.el, "height");
  return p;
}

// Placing the entry is done once, outside the loop; an iteration covers building the object tree
// and freeing it again.
void parseShape(benchmark::State& state, std::string name) {
  Page p = place(model::KVDiagramModel::instance().getSVGComponentXML(name).at(0));
  for (auto _ : state) {
    svg::SVGNodePtr root = svg::SVGParser(p.el).parse();
    benchmark::DoNotOptimize(root);
  }
}

void drawShape(benchmark::State& state, std::string name) {
  Page p = place(model::KVDiagramModel::instance().getSVGComponentXML(name).at(0));
  svg::DrawSVGShapes view({{"fill", "0xFFFFFF"}, {"stroke", "0"}, {"stroke-width", "2"}});
  view.setXmlData(p.el);
  view.setWidth(p.w);
  view.setHeight(p.h);
  // The first sizing happens before the loop, so that every timed iteration is the same redraw at
  // an unchanged size.
  view.setCoordinates({{"w", p.w}, {"h", p.h}});
  for (auto _ : state) {
    view.setCoordinates({{"w", p.w}, {"h", p.h}});  // a resize to the same size: rescale by 1 and redraw
    benchmark::ClobberMemory();
  }
  // The clock is manual here, so callbacks left by the draws would stay pending; dropping them
  // keeps them from piling up across benchmarks.
  platform::Clock::instance().reset();
}

// The path data is parsed once outside the loop, so only rendering is timed. Each iteration draws
// into new graphics, otherwise the command list would grow with every pass.
void cubicPath(benchmark::State& state) {
  auto d = svg::SVGParser::parsePathData("M 0 0 C 0 100 100 100 100 0 C 100 -100 200 -100 200 0 A 50 80 30 1 1 300 50 Z");
  for (auto _ : state) {
    platform::Graphics g;
    svg::PathRenderer(d).render(g);
    benchmark::DoNotOptimize(g.commands().size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Has to precede the application object, which picks its platform plugin on construction; this
  // way no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::Clock::instance().setManual(true);
  for (pugi::xml_node entry : model::KVDiagramModel::instance().xmlSVGComponents().children()) {
    // Skips comments and text between the entries, which have no shape to measure.
    if (entry.type() != pugi::node_element) continue;
    std::string name = entry.attribute("name").value();
    // The name is handed over by value, since the benchmark runs long after this loop variable is
    // gone.
    benchmark::RegisterBenchmark(("Parse/" + name).c_str(), parseShape, name)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Draw/" + name).c_str(), drawShape, name)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("PathRenderer/CubicsAndArc", cubicPath)->Unit(benchmark::kMicrosecond);
  // Takes the benchmark flags from the command line, so a filter such as Draw/ can select among
  // the names registered above.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
