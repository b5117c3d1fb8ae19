#pragma once

// Helpers of the element view tests: a probe view that exposes the renderer, and readers
// of the display tree it builds.

#include "platform/Xml.h"
#include "svg/DrawSVG.h"
#include "svg/SVGParser.h"

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

namespace svgtest {

class RenderProbe : public svg::DrawSVG {
 public:
  using svg::DrawSVG::DrawSVG;
  using svg::DrawSVG::currentFontSize;
  using svg::DrawSVG::currentViewBox;
  using svg::DrawSVG::isEditRequired;
  using svg::DrawSVG::oldHeight;
  using svg::DrawSVG::oldWidth;

  // Parses the bound element and renders it into a fresh node below this view.
  svg::DisplayNode* render() {
    svg_object = svg::SVGParser(xmlData()).parse();
    auto* node = new svg::DisplayNode(this);
    if (svg_object) visit(*svg_object, node);
    svg_object.reset();
    return node;
  }
  int draws = 0;

 protected:
  // A transparent box, so that touches on the view land on it.
  void drawShape() override {
    ++draws;
    graphics().clear();
    graphics().beginFill(0xCCCCCC, 0);
    graphics().drawRect(0, 0, width(), height());
    graphics().endFill();
    graphicsChanged();
  }
};

// Every recorded command of the subtree, in drawing order (a node before its children).
inline std::vector<std::string> commands(const QGraphicsItem* item) {
  std::vector<std::string> out;
  if (auto* n = dynamic_cast<const svg::DisplayNode*>(item))
    for (const std::string& c : n->graphics().describe()) out.push_back(c);
  for (const QGraphicsItem* child : item->childItems())
    for (const std::string& c : commands(child)) out.push_back(c);
  return out;
}

// The subtree painted into an image of the given size, with its transforms.
inline QImage paint(const QGraphicsItem* root, int w, int h, double scale = 1) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  std::vector<std::pair<const QGraphicsItem*, QTransform>> work{{root, QTransform::fromScale(scale, scale)}};
  while (!work.empty()) {
    auto [item, parent] = work.front();
    work.erase(work.begin());
    if (!item->isVisible()) continue;
    QTransform t = item == root ? parent : item->transform() * QTransform::fromTranslate(item->x(), item->y()) * parent;
    if (auto* n = dynamic_cast<const svg::DisplayNode*>(item)) {
      p.setTransform(t);
      n->graphics().paint(p);
    }
    std::vector<std::pair<const QGraphicsItem*, QTransform>> kids;
    for (const QGraphicsItem* c : item->childItems()) kids.push_back({c, t});
    work.insert(work.begin(), kids.begin(), kids.end());
  }
  return img;
}

inline platform::xml::ParseResult element(const std::string& xml) {
  auto doc = platform::xml::parse(xml);
  return doc;
}

}  // namespace svgtest
