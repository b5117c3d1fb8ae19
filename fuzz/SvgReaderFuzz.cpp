// Feeds arbitrary bytes as a page element through the SVG reader, the rescaler, the path
// renderer and a shape view, the way the canvas draws a stored shape.

#include "platform/Clock.h"
#include "platform/Xml.h"
#include "svg/DrawSVGShapes.h"
#include "svg/PathRenderer.h"
#include "svg/SVGEdit.h"
#include "svg/SVGParser.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  platform::Clock::instance().setManual(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto doc = platform::xml::parse(text);
  if (!doc) return 0;
  pugi::xml_node el = doc.root();

  if (svg::SVGNodePtr root = svg::SVGParser(el).parse()) {
    // Every path of the tree through the renderer on its own.
    std::vector<svg::SVGNode*> work{root.get()};
    while (!work.empty()) {
      svg::SVGNode* n = work.back();
      work.pop_back();
      if (n->type == "path") {
        platform::Graphics g;
        svg::PathRenderer(n->d).render(g);
      }
      for (auto& c : n->children) work.push_back(c.get());
    }
  }

  svg::DrawSVGShapes view({{"fill", "0xFF0000"}, {"stroke", "0"}, {"stroke-width", "2"}, {"fill-opacity", "0.5"}});
  view.setXmlData(el);
  view.setWidth(100);
  view.setHeight(100);
  view.setCoordinates({{"w", 100}, {"h", 100}});
  view.setCoordinates({{"w", 33}, {"h", 270}});
  view.setKVFillProperty("isGradientFill", "true", "fill");
  view.setKVFillProperty("stroke", 0x00FF00, "stroke");
  view.createShapeGluePoints();
  view.setGlueButtonCoordinates(view.gluePointArray);
  view.removeAllItems();

  svg::SVGEdit edit;
  edit.oldWidth = 0;
  edit.oldHeight = 7;
  edit.newWidth = 1e300;
  edit.newHeight = 0;
  edit.visitChange(el);

  platform::Clock::instance().reset();
  return 0;
}
