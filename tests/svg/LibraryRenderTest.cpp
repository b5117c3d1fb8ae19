// Draws every shape of the built-in library at three sizes, the way the canvas places a
// shape from a drawn box, and writes the pictures under svg-review/ for people to look at.

#include "SvgTestSupport.h"
#include "model/KVDiagramModel.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "svg/DrawSVGShapes.h"
#include "svg/SVGEdit.h"
#include "svg/StringUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGraphicsScene>
#include <QPainter>

#include <cmath>

using namespace svg;

namespace {

struct Placed {
  platform::xml::ParseResult doc;
  pugi::xml_node el;
};

// A library entry copied onto a page at the given box size, with the default property sets.
Placed place(const pugi::xml_node& entry, double w, double h) {
  Placed p{platform::xml::parse("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), {}};
  p.el = p.doc.root().append_copy(entry);
  model::kv::declare(p.el);
  model::kv::setId(p.el, "_ZRWP_review");
  p.el.remove_attribute("type");
  p.el.append_attribute("type") = "shape";
  double ew = platform::xml::numberAttr(entry, "width"), eh = platform::xml::numberAttr(entry, "height");
  SVGEdit edit;
  edit.oldWidth = ew;
  edit.oldHeight = eh;
  edit.newWidth = w;
  edit.newHeight = h;
  edit.visitChange(p.el);
  // Glue points as the canvas rescales them: coordinates above 0 by the size ratio.
  std::string glue;
  for (const std::string& piece : svg::StringUtil::split(p.el.attribute("gluepoints").value(), ' ')) {
    size_t comma = piece.find(',');
    if (comma == std::string::npos) continue;
    double gx = platform::parseNumber(piece.substr(0, comma)), gy = platform::parseNumber(piece.substr(comma + 1));
    if (gx > 0) gx = gx * w / ew;
    if (gy > 0) gy = gy * h / eh;
    glue += (glue.empty() ? "" : " ") + platform::formatNumber(gx) + "," + platform::formatNumber(gy);
  }
  platform::xml::setAttr(p.el, "gluepoints", glue);
  platform::xml::setAttr(p.el, "width", w);
  platform::xml::setAttr(p.el, "height", h);
  for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"isGradientFill", "false"}, {"fill", "0xFFFFFF"}, {"fill-opacity", "1"}, {"stroke", "0"}, {"stroke-width", "2"}})
    platform::xml::setAttr(p.el, k, v);
  return p;
}

platform::Record defaults() {
  return {{"isGradientFill", "false"}, {"fill", "0xFFFFFF"}, {"fill-opacity", "1"}, {"stroke", "0"}, {"stroke-width", "2"}};
}

QImage picture(DrawSVGShapes* view, double w, double h, bool glue) {
  const int margin = 12;
  QGraphicsScene scene(-margin, -margin, w + 2 * margin, h + 2 * margin);
  scene.setBackgroundBrush(QColor(0xE8, 0xE8, 0xE8));
  scene.addItem(view);
  view->setPos(0, 0);
  view->showShapeGluePoints(glue);
  QImage img(static_cast<int>(w) + 2 * margin, static_cast<int>(h) + 2 * margin, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  scene.render(&p, QRectF(), scene.sceneRect());
  p.end();
  view->showShapeGluePoints(false);
  scene.removeItem(view);
  return img;
}

// The box of the pixels that differ from the background, in view coordinates.
QRect inked(const QImage& img, int margin) {
  QColor bg(0xE8, 0xE8, 0xE8);
  int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QColor c = img.pixelColor(x, y);
      if (std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) + std::abs(c.blue() - bg.blue()) < 40) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (x1 < 0) return {};
  return QRect(x0 - margin, y0 - margin, x1 - x0 + 1, y1 - y0 + 1);
}

// The box of the drawing alone (glue buttons left out), from the recorded commands.
QRectF drawnBox(DrawSVGShapes* view) {
  QRectF r;
  std::vector<std::pair<QGraphicsItem*, QTransform>> work{{view->renderedDrawing(), QTransform()}};
  while (!work.empty()) {
    auto [item, t] = work.back();
    work.pop_back();
    if (!item->isVisible()) continue;
    QTransform here = item == view->renderedDrawing() ? t : item->transform() * QTransform::fromTranslate(item->x(), item->y()) * t;
    if (auto* n = dynamic_cast<DisplayNode*>(item))
      if (!n->graphics().empty()) r |= here.mapRect(n->graphics().bounds());
    for (QGraphicsItem* k : item->childItems()) work.push_back({k, here});
  }
  return r;
}

}  // namespace

TEST(LibraryShapes, EveryShapeFillsItsBoxAtThreeSizes) {
  platform::Clock::instance().setManual(true);
  pugi::xml_node lib = model::KVDiagramModel::instance().xmlSVGComponents();
  ASSERT_TRUE(lib);
  QDir().mkpath("svg-review");
  std::vector<std::string> names;
  std::vector<std::string> problems;
  const int margin = 12;
  std::vector<std::vector<std::pair<std::string, QImage>>> sheets(4);
  for (pugi::xml_node entry : lib.children()) {
    if (entry.type() != pugi::node_element) continue;
    std::string name = entry.attribute("name").value();
    double ew = platform::xml::numberAttr(entry, "width"), eh = platform::xml::numberAttr(entry, "height");
    if (!(ew > 0) || !(eh > 0)) {
      problems.push_back(name + ": no usable size");
      continue;
    }
    names.push_back(name);
    const std::pair<double, double> sizes[] = {{std::round(ew), std::round(eh)}, {200, 120}, {80, 160}};
    int k = 0;
    for (auto [w, h] : sizes) {
      Placed p = place(entry, w, h);
      auto view = std::make_unique<DrawSVGShapes>(defaults());
      view->setXmlData(p.el);
      view->setWidth(w);
      view->setHeight(h);
      view->setCoordinates({{"x", 0}, {"y", 0}, {"w", w}, {"h", h}});
      QImage img = picture(view.get(), w, h, true);
      QString file = QString("svg-review/%1-%2.png").arg(QString::fromStdString(name)).arg(++k);
      EXPECT_TRUE(img.save(file)) << file.toStdString();
      sheets[static_cast<size_t>(k - 1)].push_back({name, img});
      if (k == 1) {
        // The same shape with the gradient fill on: white at the top to the fill colour.
        view->setKVFillProperty("fill", 0x3C8DDE, "fill");
        view->setKVFillProperty("isGradientFill", "true", "fill");
        QImage shaded = picture(view.get(), w, h, false);
        shaded.save(QString("svg-review/%1-gradient.png").arg(QString::fromStdString(name)));
        sheets[3].push_back({name, shaded});
        view->setKVFillProperty("isGradientFill", "false", "fill");
        view->setKVFillProperty("fill", 0xFFFFFF, "fill");
      }

      // The shape fills its box: the drawing reaches every edge, within the outline's width
      // (and a little for curves whose control points lie outside).
      QRectF box = drawnBox(view.get());
      // A text-only entry (the text field) draws no figure; a circle keeps its radius along x,
      // so it fills a box only across when the box is not square.
      if (std::string_view(entry.attribute("hasText").value()) == "true" && box.isEmpty()) continue;
      bool xOnly = entry.select_node(".//*[local-name()='circle']") && w != h;
      double tol = 4, inkTol = 6;  // sharp mitred corners reach a little past the outline
      auto near = [](double a, double b, double t) { return std::abs(a - b) <= t; };
      bool fills = near(box.left(), 0, tol) && near(box.right(), w, tol) &&
                   (xOnly || (near(box.top(), 0, tol) && near(box.bottom(), h, tol)));
      QRect ink = inked(picture(view.get(), w, h, false), margin);
      bool inkFills = near(ink.left(), 0, inkTol) && near(ink.right() + 1, w, inkTol) &&
                      (xOnly || (near(ink.top(), 0, inkTol) && near(ink.bottom() + 1, h, inkTol)));
      if (!fills || !inkFills)
        problems.push_back(name + " at " + std::to_string(int(w)) + "x" + std::to_string(int(h)) + ": drawn " +
                           std::to_string(box.left()) + "," + std::to_string(box.top()) + " " + std::to_string(box.right()) +
                           "," + std::to_string(box.bottom()) + " ink " + std::to_string(ink.left()) + "," +
                           std::to_string(ink.top()) + " " + std::to_string(ink.right()) + "," + std::to_string(ink.bottom()));
    }
  }
  // One contact sheet per size, for a quick look at the whole library.
  for (size_t s = 0; s < sheets.size(); ++s) {
    const int cols = 6, cellW = 230, cellH = 210;
    int rows = static_cast<int>((sheets[s].size() + cols - 1) / cols);
    QImage sheet(cols * cellW, std::max(1, rows) * cellH, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (size_t i = 0; i < sheets[s].size(); ++i) {
      int cx = static_cast<int>(i % cols) * cellW, cy = static_cast<int>(i / cols) * cellH;
      p.drawImage(cx + 2, cy + 16, sheets[s][i].second);
      p.drawText(cx + 4, cy + 12, QString::fromStdString(sheets[s][i].first));
    }
    p.end();
    sheet.save(s == 3 ? QString("svg-review/sheet-gradient.png") : QString("svg-review/sheet-%1.png").arg(s + 1));
  }
  EXPECT_GE(names.size(), 10u);
  for (const std::string& p : problems) ADD_FAILURE() << p;
  platform::Clock::instance().reset();
}

TEST(LibraryShapes, LabelSitsCentredInTheShape) {
  platform::Clock::instance().setManual(true);
  pugi::xml_node entry = model::KVDiagramModel::instance().getSVGComponentXML("Decision").at(0);
  Placed p = place(entry, 160, 120);
  for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"fontFamily", "Helvetica"}, {"fontSize", "16"}, {"textAlign", "center"}, {"color", "0x000000"}})
    platform::xml::setAttr(p.el, k, v);
  p.el.append_child("labeltext").text() = "Is it ready?";
  auto view = std::make_unique<DrawSVGShapes>(defaults());
  view->setXmlData(p.el);
  view->setWidth(160);
  view->setHeight(120);
  view->setCoordinates({{"x", 0}, {"y", 0}, {"w", 160}, {"h", 120}});
  view->validateNow();
  QImage img = picture(view.get(), 160, 120, false);
  img.save("svg-review/Decision-label.png");
  // Dark label pixels lie in the middle band of the shape; the bands above and below it,
  // inside the diamond's outline, stay clear.
  int inMiddle = 0, outside = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 60; x < 100; ++x) {
      QColor c = img.pixelColor(x + 12, y + 12);
      if (c.red() > 80 || c.green() > 80 || c.blue() > 80) continue;
      int off = std::abs(y - 60);
      if (off < 15) ++inMiddle;
      else if (off < 35) ++outside;
    }
  EXPECT_GT(inMiddle, 30);
  EXPECT_EQ(outside, 0);
  platform::Clock::instance().reset();
}
