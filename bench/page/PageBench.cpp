// Times the editor on pages of 100, 1,000, 5,000, 10,000 and 25,000 shapes (the document
// limit) with as many glued connectors and prints one table: open (archive to painted page), page build, save, close,
// peak memory, viewport repaints at zoom 1 and 0.25, a drag frame with its repaint, the
// release of a 100-shape selection, one move of a connector end, and open against
// rsvg-convert rendering the same content part to PNG.
//
// Open runs from the document list's deferred call to the first paint of the page by the
// event loop; page build is the canvas's share of it, as the shell times it. The canvas
// builds the views near the viewport before that paint and the rest on the turns of the
// event loop that follow it: open and page build time the first part, page whole runs from
// the same deferred call until no view waits. Everything measured after the open waits for
// the whole page first. Close runs from the canvas letting go of the page to the first paint
// of the document list; the page's views are freed on later turns of the event loop, and the
// table gives the longest turn in the second after the close and when the page was all freed.
//
// Each size runs in five fresh child processes (three at the document limit) (the program
// started as main() starts it), so that peak memory belongs to one page; the table gives the
// medians.
//
//   bench_page              the table
//   bench_page --run N      one run on a page of N shapes (prints one result line)
//     --paint-rounds R      then R more rounds of the repaints alone, each printed (to profile)
//     --paint-zoom Z        those at zoom Z only (1 or 0.25)
//   bench_page --content N  prints the content part of that page (for other renderers)

#include "app/Program.h"
#include "control/CreateLayout.h"
#include "control/OrinWebController.h"
#include "control/OrinWebUtils.h"
#include "control/views/DocListView.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "platform/Clock.h"
#include "support/FakeReachability.h"
#include "view/Editor.h"
#include "view/PageDisposal.h"
#include "view/transform/TransformTool.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QGraphicsScene>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- The page -------------------------------------------------------------------------

constexpr double kStepX = 160, kStepY = 100, kW = 120, kH = 60;

// 25 columns fill the page's width; rows below the page's end exist in the document.
struct Grid {
  static constexpr int cols = 25;
  int n;
  explicit Grid(int count) : n(count) {}
  double x(int i) const { return 20 + (i % cols) * kStepX; }
  double y(int i) const { return 20 + (i / cols) * kStepY; }
  // A shape near the middle of the reachable page (or of a small page), glued to ten connectors.
  int hub() const { return std::min(n / cols / 2, 10) * cols + cols / 2; }
};

std::string shapeId(int i) { return "s" + std::to_string(i); }

std::string shapeXml(const Grid& g, int i) {
  std::string x = std::to_string(static_cast<int>(g.x(i))), y = std::to_string(static_cast<int>(g.y(i)));
  std::string n = std::to_string(i);
  return "<svg kv:id=\"" + shapeId(i) + "\" type=\"shape\" name=\"Rectangle\" x=\"" + x + "\" y=\"" + y +
         "\" width=\"120\" height=\"60\" gluepoints=\"0,30 60,0 120,30 60,60\" fill=\"0xFFFFFF\" stroke=\"0\" "
         "stroke-width=\"1\" isLocked=\"false\" hasText=\"true\" fontFamily=\"Helvetica\" fontSize=\"12\" "
         "color=\"0x000000\" textAlign=\"center\"><g transform=\"translate(0.0,0.0) rotate(0)\"><defs>"
         "<linearGradient id=\"g" + n + "\" x1=\"50%\" y1=\"-25%\" x2=\"50%\" y2=\"100%\"><stop offset=\"0%\" "
         "stop-color=\"white\"/><stop offset=\"100%\" stop-color=\"#d1d1d1\"/></linearGradient></defs>"
         "<g transform=\"translate(0.0,0.0)\"><rect width=\"120\" height=\"60\" style=\"fill:url(#g" + n +
         ")\"/></g></g><labeltext>Step " + std::to_string(i + 1) + "</labeltext></svg>";
}

// The four glue points of every shape: left, top, right, bottom.
constexpr double kGlue[4][2] = {{0, kH / 2}, {kW / 2, 0}, {kW, kH / 2}, {kW / 2, kH}};
const char* kSide[4] = {"left", "topcenter", "right", "bottomcenter"};

// A connector from glue point ga of shape a to glue point gb of shape b.
std::string connectorXml(const Grid& g, int k, int a, int ga, int b, int gb) {
  static const char* kinds[3] = {"Step", "Curve", "Straight"};
  double ax = g.x(a) + kGlue[ga][0], ay = g.y(a) + kGlue[ga][1];
  double bx = g.x(b) + kGlue[gb][0], by = g.y(b) + kGlue[gb][1];
  auto s = [](double v) { return std::to_string(static_cast<int>(v)); };
  return std::string("<svg kv:id=\"c") + std::to_string(k) + "\" type=\"connector\" name=\"" + kinds[k % 3] +
         "\" x=\"" + s(ax) + "\" y=\"" + s(ay) + "\" width=\"" + s(bx - ax) + "\" height=\"" + s(by - ay) +
         "\" startShapeID=\"" + shapeId(a) + "\" endShapeID=\"" + shapeId(b) + "\" gluePositionStart=\"" + kSide[ga] +
         "\" gluePositionEnd=\"" + kSide[gb] + "\" glueStartPoint=\"" + std::to_string(ga) + "\" glueEndPoint=\"" +
         std::to_string(gb) + "\" arrowStart=\"none\" arrowEnd=\"simple\" stroke=\"0\" stroke-width=\"2\">"
         "<g transform=\"translate(0,0)\"><path d=\"M0,0 L" + s(bx - ax) + "," + s(by - ay) +
         "\" stroke=\"#404040\" stroke-width=\"2\"/></g></svg>";
}

// n shapes in rows of 25 and n connectors: ten from the hub to shapes around it, then one
// from each shape to its right neighbour, then from each shape to the one below.
std::string pageXml(int n) {
  Grid g(n);
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style type=\"text/css\"/><defs id=\"Patterns_And_Gradients\"/>"
      "<g kv:id=\"0\" kv:name=\"page\"/>";
  for (int i = 0; i < n; ++i) s += shapeXml(g, i);
  int hub = g.hub(), k = 0;
  const int around[10][2] = {{-1, -4}, {-1, -2}, {-1, 0}, {-1, 2}, {-1, 4}, {1, -4}, {1, -2}, {1, 0}, {1, 2}, {1, 4}};
  for (auto [dr, dc] : around) {
    int b = hub + dr * Grid::cols + dc;
    if (k >= n || b < 0 || b >= n || b == hub) continue;
    if (dc < 0) s += connectorXml(g, k++, hub, 0, b, 2);
    else if (dc > 0) s += connectorXml(g, k++, hub, 2, b, 0);
    else if (dr < 0) s += connectorXml(g, k++, hub, 1, b, 3);
    else s += connectorXml(g, k++, hub, 3, b, 1);
  }
  for (int i = 0; i + 1 < n && k < n; ++i)
    if (i % Grid::cols != Grid::cols - 1 && i != hub && i + 1 != hub) s += connectorXml(g, k++, i, 2, i + 1, 0);
  for (int i = 0; i + Grid::cols < n && k < n; ++i)
    if (i != hub && i + Grid::cols != hub) s += connectorXml(g, k++, i, 3, i + Grid::cols, 1);
  for (int i = 0; k < n; ++i)
    if (i % n != hub && (i + 2) % n != hub) s += connectorXml(g, k++, i % n, 1, (i + 2) % n, 1);
  return s + "</svg>";
}

// ---- Measuring ----------------------------------------------------------------------------

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double since(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void send(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
  QMouseEvent ev(type, p, w->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}

// The queued work after an input event (scene updates, deferred calls).
void flushFrame() { QApplication::processEvents(); }

QPointF stageOf(view::Editor& e, double x, double y) { return e.toStage({x, y}).toQt(); }

// Rounds of the repaints alone after the open (for a profiler), none in the table's runs.
int paintRounds = 0;
double paintZoom = 0;  // 1 or 0.25: that zoom only
std::vector<double> cpuMs;  // the repaints' processor time
bool inRounds = false;
// The repaints of the rounds go through here, for a profiler to pick out.
__attribute__((noinline)) void roundRepaint(QWidget* vp) { vp->repaint(); }

int runOnce(int n) {
  QTemporaryDir home(QDir::tempPath() + "/diagrams-bench-XXXXXX");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qunsetenv("XDG_DOCUMENTS_DIR");
  testsupport::useOfflineMonitors();
  auto program = app::startProgram({});
  control::CreateLayout& shell = control::CreateLayout::instance();
  QElapsedTimer wait;
  wait.start();
  while (!shell.docListView() && wait.elapsed() < 20000) QApplication::processEvents();

  {
    // The page's text lives only while its archive is made: the program never holds it, so
    // it must not count in the peak memory.
    std::string content = pageXml(n);
    QString docs = QString::fromStdString(model::ManageModel::instance().docsStorageDirectory());
    QString work = home.path() + "/pack";
    control::OrinWebUtils::writeFileToDisk(work, "content.xml", QByteArray::fromStdString(content));
    control::OrinWebUtils::writeFileToDisk(work, "meta.xml", QByteArray("<metadocument/>"));
    control::OrinWebUtils::writeFileAtomically(docs + "/Big.kvg", control::OrinWebUtils::doFileZip(work));
  }

  std::map<std::string, double> r;
  control::OrinWebController& c = program->controller();
  c.getRecentDocumentsList();
  view::Editor& ed = view::Editor::instance();
  QWidget* vp = ed.viewport();

  // Open: what the document list's deferred call starts (the shell's open of a listed file:
  // archive, rights, parts, the shell's parse, the page build), until the event loop has
  // painted the page in the canvas once, as a user sees it.
  struct PaintSeen : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) seen = true;
      return false;
    }
  } painted;
  QElapsedTimer open;
  open.start();
  shell.openLocalFile("Big.kvg", "");
  vp->installEventFilter(&painted);
  QElapsedTimer limit;
  limit.start();
  while (!painted.seen && limit.elapsed() < 60000) QApplication::processEvents();
  vp->removeEventFilter(&painted);
  r["open"] = since(open);
  // The canvas's share of it, as the shell timed it.
  r["build"] = shell.lastPageBuildMs();
  if (!painted.seen || !model::KVDiagramModel::instance().isDocOpen) {
    std::fprintf(stderr, "the page did not open\n");
    return 1;
  }
  while (!ed.isPageWhole() && limit.elapsed() < 60000) QApplication::processEvents();
  r["whole"] = since(open);
  if (!ed.isPageWhole()) {
    std::fprintf(stderr, "the page was not built whole\n");
    return 1;
  }

  Grid g(n);

  // Repaints of the whole viewport, panned to fresh parts of the page.
  auto repaints = [&](double zoom) {
    ed.setZoomPage(zoom);
    std::vector<double> t;
    for (int i = 0; i < 7; ++i) {
      double w = std::min(4095.0, Grid::cols * kStepX) * zoom, h = std::min(4095.0, (n / Grid::cols + 1) * kStepY) * zoom;
      double fx = std::max(0.0, w - vp->width()), fy = std::max(0.0, h - vp->height());
      ed.setPageBounds({-fx * i / 6, -fy * ((i * 3) % 7) / 6});
      flushFrame();
      QElapsedTimer p;
      timespec c0{}, c1{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
      p.start();
      if (inRounds) roundRepaint(vp);
      else vp->repaint();
      t.push_back(since(p));
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
      if (inRounds) cpuMs.push_back((c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
    }
    return median(t);
  };
  r["paint1"] = repaints(1);
  r["paint025"] = repaints(0.25);
  inRounds = true;
  for (int round = 0; round < paintRounds; ++round) {
    std::vector<double> one, quarter;
    for (int i = 0; i < 5; ++i) {
      if (paintZoom != 0.25) one.push_back(repaints(1));
      if (paintZoom != 1) quarter.push_back(repaints(0.25));
    }
    std::printf("PAINT zoom 1 %.2f ms, zoom 0.25 %.2f ms, processor %.2f ms\n", median(one), median(quarter), median(cpuMs));
    cpuMs.clear();
  }
  inRounds = false;
  ed.setZoomPage(1);

  // A drag of the hub (ten glued connectors): each move with the frame it causes.
  int hub = g.hub();
  ed.setPageBounds({-g.x(hub) + 400, -g.y(hub) + 300});
  flushFrame();
  QPointF at = stageOf(ed, g.x(hub) + kW / 2, g.y(hub) + kH / 2);
  // Pressing an unselected shape selects it and starts its drag.
  send(vp, QEvent::MouseButtonPress, at, Qt::LeftButton);
  std::vector<double> frames;
  for (int i = 1; i <= 30; ++i) {
    QElapsedTimer f;
    f.start();
    QPointF to = at + QPointF(i * 2, i);
    send(vp, QEvent::MouseMove, to, Qt::LeftButton);
    flushFrame();
    // The frame's repaint: the area the dragged box and the selection frame sweep.
    vp->repaint(QRectF(to - QPointF(kW, kH), QSizeF(2 * kW, 2 * kH)).toAlignedRect().adjusted(-20, -20, 20, 20));
    frames.push_back(since(f));
  }
  send(vp, QEvent::MouseButtonRelease, at + QPointF(60, 30), Qt::NoButton);
  flushFrame();
  r["drag"] = median(frames);

  // The release of a drag of 100 selected shapes (or all of a smaller page).
  view::Views sel;
  int first = n > 100 ? 2 * Grid::cols : 0;
  for (int i = first; i < std::min(n, first + 100); ++i) sel.push_back(ed.viewById(shapeId(i)));
  ed.setPageBounds({0, 0});
  ed.showTransformTool(&sel);
  flushFrame();
  view::ElementView* grip = sel[sel.size() / 2];
  QPointF gp = stageOf(ed, grip->x() + kW / 2, grip->y() + kH / 2);
  send(vp, QEvent::MouseButtonPress, gp, Qt::LeftButton);
  for (int i = 1; i <= 5; ++i) send(vp, QEvent::MouseMove, gp + QPointF(i * 4, i * 2), Qt::LeftButton);
  flushFrame();
  QElapsedTimer rel;
  rel.start();
  send(vp, QEvent::MouseButtonRelease, gp + QPointF(20, 10), Qt::NoButton);
  r["release"] = since(rel);
  flushFrame();

  // Moves of a connector end across the page.
  view::ElementView* con = ed.viewById("c" + std::to_string(std::min(n - 1, 40)));
  view::Views one{con};
  ed.showConnectorSelector(&one);
  flushFrame();
  QPointF end = stageOf(ed, con->x() + con->boxWidth(), con->y() + con->boxHeight());
  send(vp, QEvent::MouseButtonPress, end, Qt::LeftButton);
  std::vector<double> moves;
  for (int i = 1; i <= 60; ++i) {
    QElapsedTimer m;
    m.start();
    send(vp, QEvent::MouseMove, end + QPointF(i * 3, i * 2), Qt::LeftButton);
    moves.push_back(since(m));
  }
  send(vp, QEvent::MouseButtonRelease, end + QPointF(180, 120), Qt::NoButton);
  flushFrame();
  r["endmove"] = median(moves);

  QElapsedTimer save;
  save.start();
  shell.menu_Save();
  r["save"] = since(save);

  // Close: the canvas lets go of the page first (its share is a row of its own), then the
  // shell goes back to the document list as its "Doc List" command does, which closes the
  // document; the close ends when the event loop has painted the list once, as a user sees
  // it. The canvas frees the page's views on the following turns of the event loop: the
  // longest turn in the second after the close is the longest an input event could wait
  // then, and the page is freed when the last of it is gone.
  QElapsedTimer close;
  close.start();
  ed.clear();
  r["closecanvas"] = since(close);
  shell.menu_Open(true);
  {
    PaintSeen listPainted;
    QWidget* list = shell.docListView();
    if (list) list->installEventFilter(&listPainted);
    QElapsedTimer wait;
    wait.start();
    while (list && !listPainted.seen && wait.elapsed() < 10000) QApplication::processEvents();
    if (list) list->removeEventFilter(&listPainted);
    r["close"] = since(close);
    if (!listPainted.seen) {
      std::fprintf(stderr, "the document list did not show\n");
      return 1;
    }
  }
  {
    QElapsedTimer after;
    after.start();
    double longest = 0, freed = ed.pageDisposal().isEmpty() ? since(close) : -1;
    while (after.elapsed() < 1000) {
      QElapsedTimer turn;
      turn.start();
      QApplication::processEvents();
      longest = std::max(longest, since(turn));
      if (freed < 0 && ed.pageDisposal().isEmpty()) freed = since(close);
    }
    r["closestall"] = longest;
    r["closefreed"] = freed;
  }

  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  r["memory"] = u.ru_maxrss / 1024.0;
  std::printf("RESULT");
  for (auto& [k, v] : r) std::printf(" %s=%.4f", k.c_str(), v);
  std::printf("\n");
  std::fflush(stdout);
  program.reset();
  return 0;
}

// ---- The table ------------------------------------------------------------------------------

std::map<std::string, double> parseResult(const QByteArray& out) {
  std::map<std::string, double> r;
  for (const QByteArray& line : out.split('\n')) {
    if (!line.startsWith("RESULT")) continue;
    std::istringstream in(line.mid(7).toStdString());
    std::string kv;
    while (in >> kv) {
      auto eq = kv.find('=');
      if (eq != std::string::npos) r[kv.substr(0, eq)] = std::stod(kv.substr(eq + 1));
    }
  }
  return r;
}

int table(const QString& self) {
  // The largest page is the document limit: it runs fewer times, without the reference.
  const std::vector<int> sizes = {100, 1000, 5000, 10000, 25000};
  const int largest = 25000;
  auto runsOf = [&](int n) { return n >= largest ? 3 : 5; };
  struct Row {
    const char* key;
    const char* label;
    const char* target;       // up to 10,000
    const char* targetLimit;  // at the document limit
  };
  const std::vector<Row> rows = {
      {"open", "open, list to painted page (ms)", "< 250", "< 700"},
      {"build", "page build (ms)", "< 150", ""},
      {"whole", "page whole (ms)", "", ""},
      {"save", "save (ms)", "", ""},
      {"close", "close, to the list painted (ms)", "< 50", ""},
      {"closecanvas", "  of which the canvas lets go of the page", "", ""},
      {"closestall", "  longest event-loop turn, 1 s after (ms)", "", ""},
      {"closefreed", "  page freed, from the close (ms)", "", ""},
      {"memory", "peak memory (MB)", "< 250", "< 600"},
      {"paint1", "repaint 1280x800, zoom 1 (ms)", "< 8", "< 16"},
      {"paint025", "repaint 1280x800, zoom 0.25 (ms)", "< 25", ""},
      {"drag", "drag frame, 10 glued connectors (ms)", "< 8", "< 8"},
      {"release", "release of 100 selected shapes (ms)", "< 30", ""},
      {"endmove", "connector-end move (ms)", "< 1", ""},
      {"rsvg", "rsvg-convert, same content part (ms)", "", ""},
      {"ratio", "open / rsvg-convert", "< 0.25", ""},
  };
  std::map<int, std::map<std::string, double>> med;
  std::set<int> halfSize;
  for (int n : sizes) {
    std::map<std::string, std::vector<double>> all;
    QTemporaryDir dir;
    QString content = dir.path() + "/content.xml";
    QFile f(content);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(pageXml(n)));
    f.close();
    for (int i = 0; i < runsOf(n); ++i) {
      QProcess child;
      child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      child.start(self, {"--run", QString::number(n)});
      child.waitForFinished(600000);
      for (auto& [k, v] : parseResult(child.readAllStandardOutput())) all[k].push_back(v);
      if (n >= largest) continue;
      // The reference renders the same content part, alternating with our runs.
      // rsvg-convert renders no image over 32767 pixels high: such a page is rendered at half
      // size (the same parse, a quarter of the pixels) and the table says so.
      for (const char* zoom : {"1", "0.5"}) {
        QElapsedTimer t;
        t.start();
        QProcess rsvg;
        rsvg.start("rsvg-convert", {content, "-z", zoom, "-o", dir.path() + "/page.png"});
        rsvg.waitForFinished(600000);
        if (rsvg.exitStatus() == QProcess::NormalExit && rsvg.exitCode() == 0) {
          all["rsvg"].push_back(since(t));
          if (std::string(zoom) != "1") halfSize.insert(n);
          break;
        }
      }
    }
    for (auto& [k, v] : all) med[n][k] = median(v);
    if (auto rsvg = med[n].find("rsvg"); rsvg != med[n].end() && rsvg->second > 0)
      med[n]["ratio"] = med[n]["open"] / rsvg->second;
    std::fprintf(stderr, "size %d done\n", n);
  }
  std::printf("Pages of N shapes with N glued connectors; median of %d runs (%d at %d), each in a fresh process.\n\n",
              runsOf(0), runsOf(largest), largest);
  std::printf("| %-40s |", "N");
  for (int n : sizes) std::printf(" %9d |", n);
  std::printf(" %-8s | %-8s |\n|%s|", "target", "at 25000", std::string(42, '-').c_str());
  for (size_t i = 0; i < sizes.size(); ++i) std::printf("%s|", std::string(11, '-').c_str());
  std::printf("%s|%s|\n", std::string(10, '-').c_str(), std::string(10, '-').c_str());
  for (const Row& row : rows) {
    std::printf("| %-40s |", row.label);
    for (int n : sizes) {
      auto it = med[n].find(row.key);
      if (it == med[n].end()) std::printf(" %9s |", "-");
      else if (std::string(row.key) == "ratio" || std::string(row.key) == "endmove") std::printf(" %9.3f |", it->second);
      else std::printf(" %9.1f |", it->second);
    }
    std::printf(" %-8s | %-8s |\n", row.target, row.targetLimit);
  }
  std::printf("\nThe page of %d is the document limit; rsvg-convert does not run on it (its page is too tall to render).\n",
              largest);
  for (int n : halfSize) std::printf("\nrsvg-convert rendered the page of %d at half size (it renders nothing over 32767 pixels).\n", n);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Diagrams");
  QApplication::setOrganizationName("Diagrams");
  QStringList args = app.arguments();
  if (int c = args.indexOf("--content"); c >= 0 && c + 1 < args.size()) {
    std::string text = pageXml(args[c + 1].toInt());
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (int p = args.indexOf("--paint-rounds"); p >= 0 && p + 1 < args.size()) paintRounds = args[p + 1].toInt();
  if (int p = args.indexOf("--paint-zoom"); p >= 0 && p + 1 < args.size()) paintZoom = args[p + 1].toDouble();
  int at = args.indexOf("--run");
  if (at >= 0 && at + 1 < args.size()) return runOnce(args[at + 1].toInt());
  return table(app.applicationFilePath());
}
