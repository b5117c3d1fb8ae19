// Times the local document cycle on a page of 1,000 shapes and 1,000 connectors: open
// (archive, parse, page build, first paint), save, and start-up to the document list, with
// rsvg-convert rendering the same content.xml as a reference. Prints milliseconds (median
// of the runs) and the peak resident memory.

#include "../BenchProgram.h"
#include "app/Wiring.h"
#include "control/Base.h"
#include "control/CreateLayout.h"
#include "control/OrinWebController.h"
#include "control/OrinWebUtils.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "platform/Clock.h"
#include "platform/Xml.h"
#include "support/FakeReachability.h"
#include "view/Editor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Pads n to 26 hex digits after the prefix, so id(1) ends in 01 and id(26) in 1a. Shapes take 1
// upwards and connectors 100000 upwards, so the two ranges stay apart on a page of up to 99,999
// shapes.
std::string id(int n) {
  char b[64];
  std::snprintf(b, sizeof b, "_ZRWP_%026x", n);
  return b;
}

// Builds the page as text: a grid of shapes first, then as many connectors, which refer to the
// shapes by the same id() values and so must use the same numbering.
std::string bigContent(int shapes) {
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style type=\"text/css\"/><defs id=\"Patterns_And_Gradients\"/>"
      "<g kv:id=\"0\" kv:name=\"page\"/>";
  const int cols = 25;
  for (int i = 0; i < shapes; ++i) {
    // Cells are 160 by 100 around boxes of 120 by 60, which leaves gaps of 40 both ways. Shape 26
    // falls in column 1 of row 1, at x 180, y 120.
    int x = 20 + (i % cols) * 160, y = 20 + (i / cols) * 100;
    s += "<svg kv:id=\"" + id(i + 1) + "\" type=\"shape\" name=\"Rectangle\" x=\"" + std::to_string(x) + "\" y=\"" +
         std::to_string(y) +
         "\" width=\"120\" height=\"60\" gluepoints=\"0,30 60,0 120,30 60,60\" fill=\"0xFFFFFF\" stroke=\"0\" "
         "stroke-width=\"1\" isLocked=\"false\" hasText=\"true\" fontFamily=\"Helvetica\" fontSize=\"12\" color=\"0x000000\" "
         "textAlign=\"center\"><g transform=\"translate(0.0,0.0) rotate(0)\"><defs><linearGradient id=\"g" +
         std::to_string(i) +
         "\" x1=\"50%\" y1=\"-25%\" x2=\"50%\" y2=\"100%\"><stop offset=\"0%\" stop-color=\"white\"/><stop offset=\"100%\" "
         "stop-color=\"#d1d1d1\"/></linearGradient></defs><g transform=\"translate(0.0,0.0)\"><rect width=\"120\" height=\"60\" "
         "style=\"fill:url(#g" +
         std::to_string(i) + ")\"/></g></g><labeltext>Step " + std::to_string(i + 1) + "</labeltext></svg>";
  }
  const char* kinds[3] = {"Step", "Curve", "Straight"};
  for (int i = 0; i < shapes; ++i) {
    // The modulo closes the chain: the last connector runs back to the first shape, so every
    // connector has two existing ends.
    int a = i, b = (i + 1) % shapes;
    // From the middle of the right edge of a to the middle of the left edge of b. Connector 0 runs
    // from 140,50 to 180,50, giving width 40 and height 0; connector 24 crosses to the next row,
    // from 3980,50 to 20,150, so its width is -3960.
    int ax = 20 + (a % cols) * 160 + 120, ay = 20 + (a / cols) * 100 + 30;
    int bx = 20 + (b % cols) * 160, by = 20 + (b / cols) * 100 + 30;
    s += std::string("<svg kv:id=\"") + id(100000 + i) + "\" type=\"connector\" name=\"" + kinds[i % 3] + "\" x=\"" +
         std::to_string(ax) + "\" y=\"" + std::to_string(ay) + "\" width=\"" + std::to_string(bx - ax) + "\" height=\"" +
         std::to_string(by - ay) + "\" startShapeID=\"" + id(a + 1) + "\" endShapeID=\"" + id(b + 1) +
         "\" gluePositionStart=\"right\" gluePositionEnd=\"left\" glueStartPoint=\"2\" glueEndPoint=\"0\" arrowStart=\"none\" "
         "arrowEnd=\"simple\" stroke=\"0\" stroke-width=\"2\"><g transform=\"translate(0,0)\"><path d=\"M0,0 L" +
         std::to_string(bx - ax) + "," + std::to_string(by - ay) +
         "\" stroke=\"#404040\" stroke-width=\"2\"/></g></svg>";
  }
  return s + "</svg>";
}

// Sorts its own copy, so the caller's vector keeps the order of the runs, which the per-run build
// line relies on. An even count would give the upper of the two middle values; the callers pass 5
// or 3. Empty input gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // The environment is redirected before the application object and the first path lookup, so that
  // settings and documents land in a scratch home, which goes away when this object is destroyed
  // at the end of main.
  QTemporaryDir home(QDir::tempPath() + "/diagrams-bench-XXXXXX");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qunsetenv("XDG_DOCUMENTS_DIR");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Diagrams");
  QApplication::setOrganizationName("Diagrams");
  testsupport::useOfflineMonitors();
  // The shell's wiring without the theme and the server's request factory.
  app::wireControlIntoServer();
  app::wireControlIntoView();
  app::wireOperationsIntoView();
  app::wireViewIntoControl();
  app::wireOperationsIntoControl();
  app::wirePropertiesIntoView();
  app::wirePropertiesIntoControl();
  app::wireServerIntoControl();
  app::wireComponentsIntoControl();
  app::wireBusinessIntoOperations();
  app::wireBusinessIntoControl();

  // Start-up to the document list.
  QElapsedTimer t;
  // The clock starts after the application object and the wiring exist, so the start-up figure
  // covers only building, showing and filling the root up to its first rendering.
  t.start();
  auto* root = new control::VexaDiagramsAndriod();
  root->resize(1280, 800);
  root->initialize();
  root->show();
  root->initApp();
  control::CreateLayout& shell = control::CreateLayout::instance();
  while (!shell.docListView() && t.elapsed() < 10000) QApplication::processEvents();
  // Rendering into a pixmap forces the paint to happen now, inside the measured time, instead of
  // on a later turn of the event loop.
  root->grab();
  double startup = t.nsecsElapsed() / 1e6;

  // The document.
  const int N = 1000;
  std::string content = bigContent(N);
  QString docs = QString::fromStdString(model::ManageModel::instance().docsStorageDirectory());
  QString work = home.path() + "/pack";
  // The two parts are laid out in a folder and zipped into the documents directory under the name
  // the runs open.
  control::OrinWebUtils::writeFileToDisk(work, "content.xml", QByteArray::fromStdString(content));
  control::OrinWebUtils::writeFileToDisk(work, "meta.xml", QByteArray("<metadocument/>"));
  control::OrinWebUtils::writeFileAtomically(docs + "/Big.kvg", control::OrinWebUtils::doFileZip(work));
  // A plain copy outside the archive, because the reference renderer reads an SVG file directly.
  control::OrinWebUtils::writeFileToDisk(home.path(), "content.xml", QByteArray::fromStdString(content));

  control::OrinWebController& c = *shell.orinWebController;
  std::vector<double> archive, parse, build, paint, total, save;
  const int runs = 5;
  // Each run starts at the document list and ends with the application reset, so every open begins
  // with no page left from the run before.
  for (int r = 0; r < runs; ++r) {
    c.getRecentDocumentsList();
    // Archive: the open up to the parts' texts (unpack into the working folder, read parts).
    std::string text;
    // The address of text serves as the listener's owner key. The lambda writes into text by
    // reference, so the listener has to be removed before text goes out of scope at the end of the
    // run. No events are pumped before text is used, so it must be filled by the time the open
    // call returns.
    c.addEventListener("docXMLLoaded", [&](platform::Event& e) { text = e.data().get("xmlData").get("/content.xml").toText(); }, &text);
    QElapsedTimer a;
    a.start();
    c.initOpenLocalFile("Big.kvg");
    archive.push_back(a.nsecsElapsed() / 1e6);
    c.removeEventListeners(&text);
    // Parse, build and paint as the shell does them.
    QElapsedTimer p;
    p.start();
    model::KVDiagramModel& doc = model::KVDiagramModel::instance();
    doc.loadDocContent(text);
    doc.isDocOpen = true;
    parse.push_back(p.nsecsElapsed() / 1e6);
    QElapsedTimer b;
    b.start();
    shell.showEditorView(true);
    build.push_back(b.nsecsElapsed() / 1e6);
    QElapsedTimer f;
    f.start();
    // As with start-up, grabbing paints at once, which separates the paint cost from the page
    // build above.
    shell.canvas().grab();
    paint.push_back(f.nsecsElapsed() / 1e6);
    // Summed per run, so the printed total is the median of whole opens and can differ from the
    // sum of the four medians.
    total.push_back(archive.back() + parse.back() + build.back() + paint.back());

    QElapsedTimer s;
    s.start();
    shell.menu_Save();
    save.push_back(s.nsecsElapsed() / 1e6);
    // Closing the page and draining the events it posted happen outside the timers, so their cost
    // doesn't leak into the next run's archive figure.
    shell.resetApplication();
    QApplication::processEvents();
  }

  // Reference: rsvg-convert rendering the same content.xml to PNG.
  std::vector<double> ref;
  // Each figure includes launching the process and writing the PNG, not just the rendering.
  for (int r = 0; r < 3; ++r) {
    QElapsedTimer q;
    q.start();
    QProcess rsvg;
    rsvg.start("rsvg-convert", {home.path() + "/content.xml", "-o", home.path() + "/ref.png"});
    rsvg.waitForFinished(60000);
    ref.push_back(q.nsecsElapsed() / 1e6);
  }

  std::printf("page: %d shapes, %d connectors, content.xml %zu bytes\n", N, N, content.size());
  // The targets are printed for the reader only; the exit code is 0 whatever the figures.
  std::printf("start-up to document list  %8.1f ms   (target < 500)\n", startup);
  std::printf("open: archive              %8.1f ms\n", median(archive));
  std::printf("open: parse                %8.1f ms\n", median(parse));
  std::printf("open: page build           %8.1f ms\n", median(build));
  std::printf("open: page build, each run ");
  for (double b : build) std::printf(" %.1f", b);
  std::printf(" ms\n");
  std::printf("open: first paint          %8.1f ms\n", median(paint));
  std::printf("open: total                %8.1f ms   (target < 300 and <= reference)\n", median(total));
  std::printf("save                       %8.1f ms   (target < 100)\n", median(save));
  std::printf("reference rsvg-convert     %8.1f ms\n", median(ref));
  std::printf("peak memory                %8ld KB\n", bench::peakKb());
  shell.resetForTests();
  // The root has no parent to delete it, and as a widget it must go before the application object
  // does.
  delete root;
  return 0;
}
