// A picture of connectors of every kind between shape boxes, written beside the test binary
// for a look by eye, and checked where the arrowheads must stand.

#include "connectors/DrawConnector.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <memory>
#include <string>
#include <vector>

using connectors::DrawConnector;

namespace {

struct GalleryCase {
  const char* kind;
  const char* start;  // glue side of the start ("" free)
  const char* end;
  double w, h;
  int strokeWidth;
};

// The shape box that an end glued at `side` sits on: the box lies on the far side of the glue
// point, so the route leaves it outward.
QRectF shapeAt(QPointF p, const std::string& side) {
  const double bw = 60, bh = 36;
  QPointF c = p;
  if (side == "left") c += QPointF(bw / 2, 0);
  else if (side == "right") c -= QPointF(bw / 2, 0);
  else if (side == "topcenter") c += QPointF(0, bh / 2);
  else if (side == "bottomcenter") c -= QPointF(0, bh / 2);
  else if (side != "middlecenter") return {};
  return {c.x() - bw / 2, c.y() - bh / 2, bw, bh};
}

std::string attrs(const GalleryCase& c, double x, double y) {
  std::string a = std::string("name=\"") + c.kind + "\" x=\"" + platform::formatNumber(x) + "\" y=\"" +
                  platform::formatNumber(y) + "\" width=\"" + platform::formatNumber(c.w) + "\" height=\"" +
                  platform::formatNumber(c.h) + "\" stroke=\"0x2255aa\" stroke-width=\"" +
                  std::to_string(c.strokeWidth) + "\" arrowStart=\"hollow\" arrowEnd=\"simple\"";
  if (*c.start) a += std::string(" startShapeID=\"s\" gluePositionStart=\"") + c.start + "\"";
  if (*c.end) a += std::string(" endShapeID=\"e\" gluePositionEnd=\"") + c.end + "\"";
  return a;
}

}  // namespace

TEST(ConnectorGallery, EveryKindWithArrowheads) {
  const GalleryCase cases[] = {
      {"Step", "left", "right", 160, 90, 2},        {"Step", "right", "left", 160, 90, 2},
      {"Step", "bottomcenter", "topcenter", -150, 21, 2}, {"Step", "topcenter", "left", 150, 90, 3},
      {"Step", "bottomcenter", "right", 150, -90, 3}, {"Step", "middlecenter", "topcenter", 140, 90, 1},
      {"Step", "right", "", -120, 80, 4},           {"Step", "", "", 150, 90, 5},
      {"Curve", "left", "right", 160, 90, 2},       {"Curve", "topcenter", "bottomcenter", 120, -40, 2},
      {"Curve", "topcenter", "", 120, 90, 3},       {"Curve", "middlecenter", "left", 150, 60, 3},
      {"Curve", "bottomcenter", "bottomcenter", 150, 0, 4}, {"Curve", "", "", -140, 90, 5},
      {"Straight", "", "", 150, 90, 1},             {"Straight", "left", "right", -140, -60, 5},
  };
  const int cols = 4, cellW = 300, cellH = 220;
  const int rows = static_cast<int>(std::size(cases) + cols - 1) / cols;
  QImage img(cols * cellW, rows * cellH, QImage::Format_ARGB32);
  img.fill(Qt::white);

  QGraphicsScene scene;
  std::vector<std::unique_ptr<DrawConnector>> views;
  std::vector<platform::xml::ParseResult> docs;
  {
    QPainter p(&img);
    p.setPen(QColor(0x999999));
    p.setBrush(QColor(0xEEEEEE));
    for (size_t i = 0; i < std::size(cases); ++i) {
      const GalleryCase& c = cases[i];
      const double ox = static_cast<double>(i % cols) * cellW, oy = static_cast<double>(i / cols) * cellH;
      const double x = ox + (c.w < 0 ? 220 : 70), y = oy + (c.h < 0 ? 160 : 50);
      p.drawRect(shapeAt({x, y}, c.start));
      p.drawRect(shapeAt({x + c.w, y + c.h}, c.end));
      docs.push_back(platform::xml::parse(
          "<svg xmlns:kv=\"urn:kv\"><svg kv:id=\"c" + std::to_string(i) + "\" type=\"connector\" " + attrs(c, x, y) +
          "><g transform=\"translate(0,0)\"><path d=\"\" stroke=\"#404040\" stroke-linejoin=\"round\" "
          "stroke-width=\"2\"/></g><labeltext>" + c.kind + "</labeltext></svg></svg>"));
      auto v = std::make_unique<DrawConnector>();
      v->setXmlData(docs.back().root().first_child());
      v->setCoordinates({{"x", x}, {"y", y}, {"w", c.w}, {"h", c.h}});
      scene.addItem(v.get());
      views.push_back(std::move(v));
    }
    scene.setSceneRect(0, 0, img.width(), img.height());
    scene.render(&p, QRectF(0, 0, img.width(), img.height()), QRectF(0, 0, img.width(), img.height()));
  }
  ASSERT_TRUE(img.save(QCoreApplication::applicationDirPath() + "/connector_gallery.png"));
  {
    // Three times larger, two cells with wide strokes: the heads' shape at a glance.
    QImage zoom(2 * 3 * cellW, 3 * cellH, QImage::Format_ARGB32);
    zoom.fill(Qt::white);
    QPainter p(&zoom);
    p.setRenderHint(QPainter::Antialiasing);
    scene.render(&p, QRectF(0, 0, 3 * cellW, 3 * cellH), QRectF(3 * cellW, cellH, cellW, cellH));
    scene.render(&p, QRectF(3 * cellW, 0, 3 * cellW, 3 * cellH), QRectF(0, 3 * cellH, cellW, cellH));
    p.end();
    zoom.save(QCoreApplication::applicationDirPath() + "/connector_gallery_zoom.png");
  }

  // A simple arrowhead is filled with the stroke colour a little behind its tip, along the way
  // the route leaves the end: for the first step connector the end is glued at "right", so
  // the head points back leftward into the end point and its body lies to the right of it.
  const QPointF endPoint(70 + 160, 50 + 90);
  // Two units off the route line, still inside the head.
  EXPECT_EQ(img.pixel(static_cast<int>(endPoint.x()) + 6, static_cast<int>(endPoint.y()) + 2) & 0xFFFFFFu,
            0x2255AAu);
  EXPECT_EQ(img.pixel(static_cast<int>(endPoint.x()) - 6, static_cast<int>(endPoint.y()) + 2) & 0xFFFFFFu,
            0xEEEEEEu);  // the shape's own fill: no head inside the shape
  // The hollow head at its start, glued "left", is white inside (it covers the route line
  // under it), its body left of the tip.
  EXPECT_EQ(img.pixel(70 - 5, 50) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(img.pixel(70 + 5, 50) & 0xFFFFFFu, 0xEEEEEEu);
  for (auto& v : views) scene.removeItem(v.get());
}
