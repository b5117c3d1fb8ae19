// Routing cost: 10,000 connectors of mixed kinds, glue states and sides, each routed the way
// a re-route does it (route text, drawing points, label centre, drawn box, arrowheads).

#include "connectors/Arrowheads.h"
#include "connectors/ConnectorRouter.h"
#include "connectors/DrawConnector.h"
#include "platform/Xml.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include <random>
#include <vector>

namespace {

// Each job owns its router because route() and drawing() are followed by reads of the router's
// angles and arrow positions. The routers live as long as the jobs, so later iterations reuse
// them.
struct Job {
  connectors::RouteInput in;
  connectors::ConnectorRouter router;
};

// The fixed seed makes every call in a build give the same jobs, so the benchmarks that use them
// work on equal input and runs can be compared.
std::vector<Job> makeJobs(size_t n) {
  const char* kinds[] = {"Step", "Curve", "Straight"};
  const char* sides[] = {"left", "right", "topcenter", "bottomcenter", "middlecenter", ""};
  std::mt19937 rng(7);
  // Both bounds are inclusive and have to match the arrays above: 0 to 2 for three kinds, 0 to 5
  // for six sides.
  std::uniform_int_distribution<int> kind(0, 2), side(0, 5), glue(0, 3);
  std::uniform_real_distribution<double> extent(-600, 600);
  std::vector<Job> jobs(n);
  for (Job& j : jobs) {
    j.in.kind = kinds[kind(rng)];
    // Sizes are rounded to halves: 123.37 doubles to 246.74, rounds to 247 and gives 123.5.
    // Negative sizes are kept, for connectors that run left or up.
    j.in.w = std::round(extent(rng) * 2) / 2;
    j.in.h = std::round(extent(rng) * 2) / 2;
    // The two low bits choose the glued ends: 0 is none, 1 the start, 2 the end and 3 both, each
    // equally likely.
    int g = glue(rng);
    j.in.startGlued = (g & 1) != 0 || g == 3;
    j.in.endGlued = (g & 2) != 0;
    // An unglued end gets no side. A glued end may also draw the empty entry, so the mix includes
    // glue without a named side.
    j.in.gluePositionStart = j.in.startGlued ? sides[side(rng)] : "";
    j.in.gluePositionEnd = j.in.endGlued ? sides[side(rng)] : "";
  }
  return jobs;
}

// The order matters. Only route() receives the glue states, while drawing() gets just the kind and
// size. The excess comes from the drawn points and feeds the box, and the arrowheads use the
// angles and positions held by the router after both calls.
void routeOne(Job& j) {
  std::string d = j.router.route(j.in);
  connectors::RouteDrawing dr = j.router.drawing(j.in.kind, j.in.w, j.in.h);
  double ex = 0, ey = 0;
  connectors::routeExcess(dr.points, j.in.w, j.in.h, ex, ey);
  connectors::BoxOffsets box = connectors::drawnBoxOffsets(j.in, ex, ey);
  connectors::ArrowheadInput a{j.in.kind, j.in.w, j.in.h, "simple", "hollow", j.in.gluePositionStart,
                               j.in.gluePositionEnd, j.router.startAngle, j.router.endAngle};
  connectors::ArrowheadPlan plan =
      connectors::planArrowheads(a, j.router.startArrowPosition, j.router.endArrowPosition);
  // The results are not used otherwise, so without these calls the optimiser could drop part of
  // the work being measured.
  benchmark::DoNotOptimize(d);
  benchmark::DoNotOptimize(dr);
  benchmark::DoNotOptimize(box);
  benchmark::DoNotOptimize(plan);
}

// Routes all 10,000 connectors per iteration; the per-route time is the reported rate.
void BM_Route10000Mixed(benchmark::State& state) {
  // The jobs are made before the timed loop, so random numbers and allocation of the list do not
  // count.
  std::vector<Job> jobs = makeJobs(10000);
  for (auto _ : state) {
    for (Job& j : jobs) routeOne(j);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(jobs.size()));
  // The inverted rate is time divided by routes: 10 iterations in 0.5 s are 100,000 routes, or 5
  // µs each.
  state.counters["per_route"] = benchmark::Counter(static_cast<double>(state.iterations() * jobs.size()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Route10000Mixed)->Unit(benchmark::kMillisecond);

// The route text alone, by kind.
void BM_RouteTextByKind(benchmark::State& state) {
  std::vector<Job> jobs = makeJobs(10000);
  const char* kinds[] = {"Step", "Curve", "Straight"};
  // Only the kind is replaced. Sizes and glue are the same in all three runs, so a difference in
  // time comes from the kind.
  for (Job& j : jobs) j.in.kind = kinds[state.range(0)];
  for (auto _ : state) {
    for (Job& j : jobs) benchmark::DoNotOptimize(j.router.route(j.in));
  }
  state.SetLabel(kinds[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(jobs.size()));
}
// The range includes both ends, so the arguments 0, 1 and 2 index the kinds array.
BENCHMARK(BM_RouteTextByKind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One drag step of a glued, labelled connector view: re-route, drawing with the touch line
// off, drawn box and arrowheads written into the element.
void BM_ViewDragUpdate(benchmark::State& state) {
  // The first argument picks the kind; the second, 0 or 1, decides whether each connector carries
  // a label text.
  const char* kinds[] = {"Step", "Curve", "Straight"};
  const std::string kind = kinds[state.range(0)];
  std::string page = "<svg>";
  for (int i = 0; i < 1000; ++i)
    page += "<svg kv:id=\"c" + std::to_string(i) + "\" type=\"connector\" name=\"" + kind +
            "\" x=\"10\" y=\"10\" width=\"200\" height=\"100\" startShapeID=\"a\" endShapeID=\"b\" "
            "gluePositionStart=\"left\" gluePositionEnd=\"topcenter\" arrowStart=\"simple\" arrowEnd=\"hollow\" "
            "stroke=\"0\" stroke-width=\"2\"><g transform=\"translate(0,0)\"><path d=\"\"/></g>"
            + std::string(state.range(1) ? "<labeltext>Label</labeltext>" : "") + "</svg>";
  page += "</svg>";
  // The views hold nodes that point into this document, so it has to outlive them. Declared before
  // the views, it is destroyed after them.
  auto doc = platform::xml::parse(page);
  std::vector<std::unique_ptr<connectors::DrawConnector>> views;
  for (pugi::xml_node el : doc.root().children()) {
    auto v = std::make_unique<connectors::DrawConnector>();
    v->setXmlData(el);
    // The starting size equals the one in the markup and is set outside the timed loop.
    v->setCoordinates({{"x", 10}, {"y", 10}, {"w", 200}, {"h", 100}});
    views.push_back(std::move(v));
  }
  // The size differs from one iteration to the next, so no update repeats the previous size. Step
  // 1 gives 201 by 99 and step 50 gives 200 by 80; the width stays within 200 to 249 and the
  // height within 71 to 100.
  double step = 0;
  for (auto _ : state) {
    step += 1;
    for (auto& v : views) v->setCoordinates({{"w", 200 + std::fmod(step, 50)}, {"h", 100 - std::fmod(step, 30)}}, true);
  }
  state.SetLabel(kind + (state.range(1) ? " labelled" : ""));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(views.size()));
  state.counters["per_update"] = benchmark::Counter(static_cast<double>(state.iterations() * views.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The product of the two lists gives six runs: each kind without and with a label.
BENCHMARK(BM_ViewDragUpdate)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Initialize() removes the options it knows from argv, so it must run before the check below,
  // which ends the program on what is left over.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
