// Times opening a page that holds one shape with many glue points: the page build (one
// glue button per point, placed on the shape) for 1,000, 10,000 and 100,000 points. The
// time per point should stay flat as the count grows. Then the time to refuse documents past
// the bounds: 100,000 shapes, and one shape with 100,000 glue points, written out or as bare
// commas.

#include "../BenchProgram.h"
#include "model/DocumentLimits.h"
#include "model/KVDiagramModel.h"
#include "operations/Operations.h"
#include "platform/Clock.h"
#include "svg/DrawSVGShapes.h"
#include "view/Editor.h"

#include <QApplication>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

std::string pageWithGlueText(const std::string& glue) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style/><defs/>"
         "<g kv:id=\"0\" kv:name=\"page\"/><svg kv:id=\"s1\" type=\"shape\" name=\"Rectangle\" x=\"20\" y=\"20\" "
         "width=\"200\" height=\"100\" gluepoints=\"" +
         glue +
         "\" fill=\"0xFFFFFF\" stroke=\"0\" stroke-width=\"2\"><g transform=\"translate(0,0)\"><g "
         "transform=\"translate(0,0)\"><rect width=\"200\" height=\"100\"/></g></g></svg></svg>";
}

std::string page(int points) {
  std::string glue;
  glue.reserve(static_cast<size_t>(points) * 8);
  for (int i = 0; i < points; ++i) {
    if (i) glue += ' ';
    glue += std::to_string(i % 200) + "," + std::to_string(i / 200 % 100);
  }
  return pageWithGlueText(glue);
}

// Commas alone: each is a point (at the origin), so the text is a fifth of the size.
std::string commas(int points) {
  std::string glue;
  for (int i = 0; i < points; ++i) glue += i ? " ," : ",";
  return pageWithGlueText(glue);
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchProgram program(argc, argv);
  bench::CanvasHost canvas;
  view::Editor& editor = canvas.editor();
  auto& m = model::KVDiagramModel::instance();

  struct Row {
    const char* kind;
    int points;
    std::string text;
  };
  // The 100,000 row comes last: freeing its page (on the next row's frames) takes seconds.
  const std::vector<Row> rows = {{"glue points", 1000, page(1000)},
                                 {"glue points", 10000, page(10000)},
                                 {"bare commas", 10000, commas(10000)},
                                 {"glue points", 100000, page(100000)}};
  for (const Row& row : rows) {
    const int points = row.points;
    editor.clear();
    m.clear();
    if (!m.loadDocContent(row.text)) {
      std::fprintf(stderr, "page did not parse\n");
      return 1;
    }
    m.isDocOpen = true;
    editor.enforcePermissions();
    auto t0 = Clock::now();
    editor.initDocumentRendering();
    platform::Clock::instance().advance(100);  // the view reports its creation
    auto t1 = Clock::now();
    size_t buttons = 0;
    for (view::ElementView* v : editor.pageViews())
      if (auto* s = qgraphicsitem_cast<svg::DrawSVGShapes*>(v)) buttons += s->arrGlueButtons().size();
    double total = ms(t0, t1);
    std::printf("one shape, %6d %s: %9.1f ms  (%.2f us per point, %zu buttons, peak %ld MB)\n", points, row.kind,
                total, total * 1000.0 / points, buttons, bench::peakKb() / 1024);
  }
  editor.clear();
  m.clear();

  std::string shapes =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style/><defs/>"
      "<g kv:id=\"0\" kv:name=\"page\"/>";
  for (int i = 0; i < 100000; ++i)
    shapes += "<svg kv:id=\"r" + std::to_string(i) +
              "\" type=\"shape\" name=\"Rectangle\" x=\"1\" y=\"1\" width=\"9\" height=\"9\"><g><rect width=\"9\" "
              "height=\"9\"/></g></svg>";
  shapes += "</svg>";
  for (const auto& [name, text] : {std::pair<const char*, std::string>{"100,000 shapes", shapes},
                                   std::pair<const char*, std::string>{"100,000 glue points", page(100000)},
                                   std::pair<const char*, std::string>{"100,000 bare commas", commas(100000)}}) {
    auto t0 = Clock::now();
    model::ContentCheck check = model::checkContent(text);
    auto t1 = Clock::now();
    std::printf("refusing %s (%zu KB of content): %.1f ms: %s\n", name, text.size() / 1024, ms(t0, t1),
                check ? "accepted" : check.reason.c_str());
  }
  return 0;
}
