#pragma once

// Page text for tests that build a page by hand: rectangles, straight connectors (free, or
// glued between two rectangles) and the page around them, written as the editor writes its
// elements. Tests of the file format itself keep their byte-exact texts.
//
//   open(PageBuilder().shape("a", 100, 100, 100, 100).shape("b", 400, 100, 100, 100)
//            .glued("c", "a", "b").elements());

#include "platform/NumberText.h"

#include <map>
#include <string>

namespace testsupport {

inline std::string shapeElement(const std::string& id, double x, double y, double w, double h,
                                const std::string& gluepoints, const std::string& extra = "") {
  auto n = [](double v) { return platform::formatNumber(v); };
  return "<svg kv:id=\"" + id + "\" type=\"shape\" name=\"Rectangle\" x=\"" + n(x) + "\" y=\"" + n(y) +
         "\" width=\"" + n(w) + "\" height=\"" + n(h) + "\" gluepoints=\"" + gluepoints + "\" " + extra +
         "><g transform=\"translate(0,0)\"><g transform=\"translate(0,0)\"><rect width=\"" + n(w) + "\" height=\"" +
         n(h) + "\" fill=\"#FFFFFF\" stroke=\"#000000\"/></g></g></svg>";
}

// A straight connector from (x, y) with the signed extent (w, h); `glue` holds its glue
// attributes (empty for a free connector).
inline std::string connectorElement(const std::string& id, double x, double y, double w, double h,
                                    const std::string& glue = "") {
  auto n = [](double v) { return platform::formatNumber(v); };
  return "<svg kv:id=\"" + id + "\" type=\"connector\" name=\"Straight\" x=\"" + n(x) + "\" y=\"" + n(y) +
         "\" width=\"" + n(w) + "\" height=\"" + n(h) + "\" " + glue +
         " arrowStart=\"none\" arrowEnd=\"simple\" stroke=\"0\" stroke-width=\"2\">"
         "<g transform=\"translate(0,0)\"><path d=\"M0,0\"/></g></svg>";
}

// Glue points left, top, right, bottom of a w x h box.
inline std::string sideGluePoints(double w, double h) {
  auto n = [](double v) { return platform::formatNumber(v); };
  return "0," + n(h / 2) + " " + n(w / 2) + ",0 " + n(w) + "," + n(h / 2) + " " + n(w / 2) + "," + n(h);
}

// The page document around the elements.
inline std::string pageText(const std::string& elements) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:kv=\"http://www.vexa.com/diagrams/kv\" contentStyleType=\"text/css\"><style type=\"text/css\"/>"
         "<defs id=\"Patterns_And_Gradients\"/><g kv:id=\"0\" kv:name=\"page\"/>" +
         elements + "</svg>";
}

class PageBuilder {
 public:
  // A rectangle with a glue point in the middle of each side: left 0, top 1, right 2,
  // bottom 3. `extra` holds further attributes.
  PageBuilder& shape(const std::string& id, double x, double y, double w, double h, const std::string& extra = "") {
    boxes_[id] = {x, y, w, h};
    text_ += shapeElement(id, x, y, w, h, sideGluePoints(w, h), extra);
    return *this;
  }
  // A straight connector glued from the right glue point of `from` to the left one of `to`
  // (two shapes added before), lying between the two.
  PageBuilder& glued(const std::string& id, const std::string& from, const std::string& to) {
    const Box& a = boxes_.at(from);
    const Box& b = boxes_.at(to);
    const double x = a.x + a.w, y = a.y + a.h / 2;
    text_ += connectorElement(id, x, y, b.x - x, b.y + b.h / 2 - y,
                              "startShapeID=\"" + from + "\" endShapeID=\"" + to +
                                  "\" gluePositionStart=\"right\" gluePositionEnd=\"left\" glueStartPoint=\"2\" "
                                  "glueEndPoint=\"0\"");
    return *this;
  }
  // A straight connector glued to nothing.
  PageBuilder& connector(const std::string& id, double x, double y, double w, double h) {
    text_ += connectorElement(id, x, y, w, h);
    return *this;
  }
  // Any element text, in its place among the others.
  PageBuilder& add(const std::string& element) {
    text_ += element;
    return *this;
  }

  // The elements in the order they were added.
  const std::string& elements() const { return text_; }
  // The whole page document.
  std::string page() const { return pageText(text_); }

 private:
  struct Box {
    double x, y, w, h;
  };
  std::map<std::string, Box> boxes_;
  std::string text_;
};

}  // namespace testsupport
