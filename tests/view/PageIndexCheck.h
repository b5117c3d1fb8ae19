#pragma once

// What the canvas's page index must answer, worked out the slow way: by visiting every view
// of the page and reading its element. After any change the index and this scan agree.

#include "support/CanvasFixture.h"
#include "view/PageIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace canvastest {

struct ScanMatch {
  std::string id;  // empty: no match
  int dot = -1;
};

inline bool isConnectorName(const std::string& n) { return n == "Step" || n == "Curve" || n == "Straight"; }

// The glue hit test over the whole page, bottom first (page units, slack s).
inline ScanMatch scanGlue(view::Editor& ed, double px, double py, double s) {
  for (view::ElementView* v : ed.pageViews()) {
    pugi::xml_node e = v->xmlData();
    if (!e || std::string(e.attribute("isLocked").as_string()) == "true" ||
        isConnectorName(e.attribute("name").as_string()))
      continue;
    auto n = [&](const char* a) { return view::glue::num(e.attribute(a).as_string()); };
    double x = n("x"), y = n("y"), w = n("width"), h = n("height");
    if (!(x - s <= px && px < x + w + s && y - s <= py && py < y + h + s)) continue;
    if (!v->isShapeView()) continue;
    auto pts = view::glue::pairedPoints(e.attribute("gluepoints").as_string());
    if (pts.empty()) continue;
    for (size_t i = 0; i < pts.size(); ++i) {
      double dx = platform::roundHalfUp(pts[i].x), dy = platform::roundHalfUp(pts[i].y);
      if (x + dx - s <= px && px < x + dx + 12 && y + dy - s <= py && py < y + dy + 12)
        return {v->id(), static_cast<int>(i)};
    }
  }
  return {};
}

inline std::vector<std::string> scanConnectorsOf(view::Editor& ed, const std::string& id) {
  std::vector<std::string> out;
  for (view::ElementView* v : ed.pageViews()) {
    if (!v->isConnectorView()) continue;
    pugi::xml_node e = v->xmlData();
    if (id == e.attribute("startShapeID").as_string() || id == e.attribute("endShapeID").as_string())
      out.push_back(v->id());
  }
  return out;
}

// Compares the index with the scan: every view found by its id, the connectors of every
// shape, and the glue hit test at and around every glue point and shape corner of the page.
inline void expectIndexAgreesWithPage(view::Editor& ed, const std::string& when) {
  SCOPED_TRACE(when);
  std::vector<std::pair<double, double>> probes;
  for (view::ElementView* v : ed.pageViews()) {
    std::string id = v->id();
    EXPECT_EQ(ed.viewById(id), v) << id;
    if (!v->isShapeView()) continue;
    std::vector<std::string> found;
    for (view::ElementView* c : ed.pageIndex().connectorsOf(id)) found.push_back(c->id());
    EXPECT_EQ(found, scanConnectorsOf(ed, id)) << "connectors of " << id;
    pugi::xml_node e = v->xmlData();
    auto n = [&](const char* a) { return view::glue::num(e.attribute(a).as_string()); };
    double x = n("x"), y = n("y"), w = n("width"), h = n("height");
    for (const auto& p : view::glue::pairedPoints(e.attribute("gluepoints").as_string()))
      for (double d : {-15.0, 0.0, 3.0, 11.0}) probes.push_back({x + p.x + d, y + p.y + d});
    for (double fx : {0.0, 1.0})
      for (double fy : {0.0, 1.0}) probes.push_back({x + fx * w - 17 + 34 * fx, y + fy * h - 17 + 34 * fy});
  }
  for (auto [px, py] : probes) {
    view::GlueMatch m = ed.checkConnectorGlueMatch(ed.toStage({px, py}));
    ScanMatch want = scanGlue(ed, px, py, 18);
    EXPECT_EQ(m ? m.control->id() : std::string(), want.id) << "at " << px << "," << py;
    EXPECT_EQ(m ? m.button : -1, want.dot) << "at " << px << "," << py;
  }
}

}  // namespace canvastest
