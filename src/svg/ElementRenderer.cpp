/*
 * Turns a parsed SVG tree into drawing commands on display nodes, walking it depth first from
 * renderElement through Renderer::visit. Each visit merges the node's styles before anything is
 * drawn, because font size, fill and stroke are read from the merged map, which the node's
 * children then start from. Shapes draw straight into the graphics of the target handed down; only
 * a "g" adds nodes below it, one per child. Font size and view box sit in the caller's RenderUnits
 * and change during the walk, so a later sibling measures by what an earlier one set.
 */
#include "svg/ElementRenderer.h"

#include "platform/NumberText.h"
#include "svg/PathRenderer.h"
#include "svg/SVGColor.h"
#include "svg/SVGConstants.h"
#include "svg/StringUtil.h"

#include <cmath>
#include <string_view>

namespace svg {

namespace {

bool has(const StyleMap& m, const char* key) { return m.count(key) != 0; }
// A missing key reads as an empty string, so callers that must tell missing from empty ask has()
// as well.
std::string get(const StyleMap& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? std::string() : it->second;
}

bool finite(const platform::Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

// One drawing of a tree: what every node of it reads.
class Renderer {
 public:
  // Fill, units and label placer are held by reference and must outlive the renderer. The root may
  // be null: there is then no style sheet, gradient or filter colour.
  Renderer(const SVGNode* root, const ElementFill& fill, RenderUnits& units, const LabelPlacer& placeLabel)
      : root_(root), fill_(fill), units_(units), placeLabel_(placeLabel) {
    hasFilter_ = root_ && root_->gradColor.has_value();
    if (hasFilter_) filter_ = filterColour(*root_->gradColor);
  }

  DisplayNode* visit(SVGNode& node, DisplayNode* target);

 private:
  static std::uint32_t filterColour(const std::vector<std::string>& pieces);
  double unit(const std::string& text, const std::string& axis) const { return userUnit(text, axis, units_); }
  void inheritStyles(SVGNode& node);
  void beginFill(SVGNode& node, platform::Graphics& g);
  void lineStyle(SVGNode& node, platform::Graphics& g);
  void visitText(SVGNode& node, DisplayNode* target);
  void visitShape(SVGNode& node, platform::Graphics& g);

  const SVGNode* root_;
  const ElementFill& fill_;
  RenderUnits& units_;
  const LabelPlacer& placeLabel_;
  // The filter's colour replaces every fill and stroke colour.
  bool hasFilter_ = false;
  std::uint32_t filter_ = 0;
};

// Reads the second piece as hexadecimal. Fewer than two pieces, an unreadable number or a negative
// one gives 0, which is black. The fmod wraps larger values into 32 bits so that the cast stays in
// range: "100000001" becomes 1.
std::uint32_t Renderer::filterColour(const std::vector<std::string>& pieces) {
  if (pieces.size() < 2) return 0;
  double v = platform::parseIntPrefix(pieces[1], 16);
  return std::isfinite(v) && v >= 0 ? static_cast<std::uint32_t>(std::fmod(v, 4294967296.0)) : 0;
}

// Later sources win: the parent's merged styles, the rule for the node's type, the rules for its
// classes in the order the attribute lists them, then its own style. With a red parent, a blue
// rule for "rect" and green in the node's style, the rect is green. Every property is passed down,
// opacity included. The parent's map must already be filled, so parents come first.
void Renderer::inheritStyles(SVGNode& node) {
  StyleMap env = node.parent ? node.parent->styleenv : StyleMap();
  if (root_) {
    auto overlay = [&](const std::string& selector) {
      auto it = root_->styles.find(selector);
      if (it == root_->styles.end()) return;
      for (const auto& [k, v] : it->second) env[k] = v;
    };
    overlay(node.type);
    if (node.cls)
      for (const std::string& name : StringUtil::split(*node.cls, ' '))
        if (!name.empty()) overlay("." + name);
  }
  for (const auto& [k, v] : node.style) env[k] = v;
  node.styleenv = std::move(env);
}

// Starts the fill for a shape whose caller ends it. Without a visible paint it still begins one,
// at alpha 0; only a gradient reference that cannot be resolved returns with no fill begun.
void Renderer::beginFill(SVGNode& node, platform::Graphics& g) {
  const StyleMap& st = node.styleenv;
  std::string fill = get(st, "fill");
  std::uint32_t colour = hasFilter_ ? filter_ : SVGColor::parseToInt(fill);
  bool paint = has(st, "fill") && !fill.empty() && fill != "none";
  // Opacity takes precedence over fill-opacity and the two are not multiplied: 0.5 with a
  // fill-opacity of 0.2 paints at 0.5.
  double alpha = has(st, "opacity") ? platform::parseNumber(get(st, "opacity"))
                 : has(st, "fill-opacity") ? platform::parseNumber(get(st, "fill-opacity"))
                                           : 1;
  if (paint && fill.find("url") != std::string::npos) {
    // For "url(#g1)" the brackets are at 3 and 7, so three characters from 4 give "#g1", and the
    // lookup uses "g1". Without a closing bracket after the opening one, the rest of the text is
    // taken.
    size_t open = fill.find('('), close = fill.find(')');
    std::string id;
    if (open != std::string::npos)
      id = fill.substr(open + 1, close == std::string::npos || close < open ? std::string::npos : close - open - 1);
    id = StringUtil::ltrim(id, '#');
    if (!root_) return;
    auto it = root_->gradients.find(id);
    if (it == root_->gradients.end()) return;  // no such gradient: no fill at all
    const GradientRecord& gr = it->second;
    platform::GradientStyle gs;
    gs.spread = gr.spreadMethod;
    gs.colors = gr.colors;
    gs.alphas = gr.alphas;
    gs.ratios = gr.ratios;
    if (gr.type == "linear") {
      // Across the element box, top to bottom, whatever the gradient's own vector.
      gs.type = "linear";
      gs.matrix = platform::Matrix::gradientBox(fill_.width, fill_.height, M_PI / 2, 0, 0);
    } else {
      double cx = unit(gr.coord("cx"), SVGConstants::ACCESS_WIDTH);
      double cy = unit(gr.coord("cy"), SVGConstants::ACCESS_HEIGHT);
      // A zero radius leaves no room for a transition, so the last colour fills the whole shape,
      // or a transparent fill if there are no colours. The test is on the text itself: "0px" does
      // not match.
      if (gr.coord("r") == "0") {
        if (gr.colors.empty()) g.beginFill(0, 0);
        else g.beginFill(gr.colors.back(), gr.alphas.empty() ? 1 : gr.alphas.back());
        return;
      }
      gs.type = "radial";
      gs.matrix = platform::Matrix::gradientBox(cx / 2, cy / 2, 0, 0, 0);
      if (hasFilter_) {
        gs.colors = {gr.colors.empty() ? 0u : gr.colors.front(), filter_};
        gs.alphas = {1, 1};
      }
    }
    g.beginGradientFill(gs);
    return;
  }
  g.beginFill(colour, paint ? alpha : 0);
}

// A stroke needs both a colour and a stroke-width. Otherwise the line is switched off explicitly,
// because sibling shapes can share one graphics and the previous one's line would carry over.
void Renderer::lineStyle(SVGNode& node, platform::Graphics& g) {
  const StyleMap& st = node.styleenv;
  std::string stroke = get(st, "stroke");
  if (!has(st, "stroke") || stroke.empty() || stroke == "none" || !has(st, "stroke-width")) {
    g.noLine();
    return;
  }
  platform::LineStyle ls;
  ls.color = hasFilter_ ? filter_ : SVGColor::parseToInt(stroke);
  ls.alpha = has(st, "opacity") ? platform::parseNumber(get(st, "opacity"))
             : has(st, "stroke-opacity") ? platform::parseNumber(get(st, "stroke-opacity"))
                                         : 1;
  // This axis name is neither width nor height, so a percentage is measured by the diagonal: in a
  // 30 by 40 view box, 10% is 5 / sqrt(2), about 3.54.
  ls.thickness = unit(get(st, "stroke-width"), "width_height");
  std::string cap = StringUtil::toLower(StringUtil::trim(get(st, "stroke-linecap")));
  ls.caps = cap == "round" ? "round" : cap == "square" ? "square" : "none";
  std::string join = StringUtil::toLower(StringUtil::trim(get(st, "stroke-linejoin")));
  ls.joints = join == "round" ? "round" : join == "bevel" ? "bevel" : "miter";
  ls.pixelHinting = true;
  ls.scaleMode = "normal";
  g.lineStyle(ls);
}

// Calls the placer once for each direct text or tspan child, with the same target each time. The
// children are not visited, so their own styles are not merged.
void Renderer::visitText(SVGNode& node, DisplayNode* target) {
  for (const SVGNodePtr& child : node.children) {
    if (child->type != "#text" && child->type != "tspan") continue;
    if (placeLabel_) placeLabel_(target);
  }
}

void Renderer::visitShape(SVGNode& node, platform::Graphics& g) {
  const std::string& kind = node.type;
  auto W = [&](const char* a) { return unit(node.attr(a), SVGConstants::ACCESS_WIDTH); };
  auto H = [&](const char* a) { return unit(node.attr(a), SVGConstants::ACCESS_HEIGHT); };
  if (kind == "rect") {
    beginFill(node, g);
    lineStyle(node, g);
    double w = platform::parseNumber(node.attr("width"));
    double h = platform::parseNumber(node.attr("height"));
    if (node.isRound) g.drawRoundRect(0, 0, w, h, W("rx"), H("ry"));
    else g.drawRect(0, 0, w, h);
    g.endFill();
  } else if (kind == "circle") {
    beginFill(node, g);
    lineStyle(node, g);
    g.drawCircle(W("cx"), H("cy"), W("r"));
    g.endFill();
  } else if (kind == "ellipse") {
    beginFill(node, g);
    lineStyle(node, g);
    double rx = W("rx"), ry = H("ry");
    g.drawEllipse(W("cx") - rx, H("cy") - ry, rx, ry);
    g.endFill();
  } else if (kind == "line") {
    lineStyle(node, g);
    g.moveTo(W("x1"), H("y1"));
    g.lineTo(W("x2"), H("y2"));
  } else if (kind == "polygon" || kind == "polyline") {
    const std::vector<double>& p = node.points;
    // A single point has no segment to draw, so at least a second coordinate pair is needed.
    if (p.size() <= 2) return;
    bool closed = kind == "polygon";
    if (closed) beginFill(node, g);
    lineStyle(node, g);
    g.moveTo(p[0], p[1]);
    // The bound drops an unpaired last coordinate: of five values, only the pair at 2 and 3 is
    // drawn to.
    for (size_t i = 2; i + 1 < p.size(); i += 2) g.lineTo(p[i], p[i + 1]);
    if (closed) {
      // Returning to the first point strokes the closing edge, which a polyline leaves open.
      g.lineTo(p[0], p[1]);
      g.endFill();
    }
  } else if (kind == "path") {
    PathRenderer renderer(node.d);
    if (get(node.styleenv, "fill-rule") == "evenodd") {
      for (int i = 0; i < renderer.numSubPaths(); ++i) {
        lineStyle(node, g);
        beginFill(node, g);
        renderer.renderSubPath(g, i);
        g.noLine();
        g.endFill();
      }
    } else {
      if (fill_.fillPaths) beginFill(node, g);
      lineStyle(node, g);
      renderer.render(g);
      g.noLine();
      g.endFill();
    }
  }
}

// Returns null for a missing target or an unknown kind. The recursive calls ignore that result, so
// an unknown child is skipped with its subtree while its siblings are still drawn.
DisplayNode* Renderer::visit(SVGNode& node, DisplayNode* target) {
  if (!target) return nullptr;
  inheritStyles(node);
  // Must precede the shape's own lengths, which may be in "em". Until some node sets a font size
  // it can be NaN, and so is any "em" length.
  if (auto it = node.styleenv.find("font-size"); it != node.styleenv.end())
    units_.fontSize = unit(it->second, SVGConstants::ACCESS_HEIGHT);
  if (node.viewBox) units_.viewBox = *node.viewBox;

  const std::string& kind = node.type;
  if (kind == "svg" || kind == "symbol") {
    for (const SVGNodePtr& child : node.children) visit(*child, target);
  } else if (kind == "g") {
    for (const SVGNodePtr& child : node.children) {
      // Each child gets a node of its own carrying the group's transform, so nested groups combine
      // their transforms through the node hierarchy.
      auto* n = new DisplayNode();
      n->setMouseEnabled(false);
      if (node.transform) {
        // A transform that is no number (a matrix with missing values) shows nothing.
        if (finite(*node.transform)) n->setTransform(node.transform->toQt());
        else n->setVisible(false);
      }
      visit(*child, n);
      n->graphicsChanged();
      target->addChild(n);
    }
  } else if (kind == "rect" || kind == "circle" || kind == "ellipse" || kind == "line" || kind == "polygon" ||
             kind == "polyline" || kind == "path") {
    visitShape(node, target->graphics());
    target->graphicsChanged();
  } else if (kind == "text") {
    visitText(node, target);
  } else if (kind == "defs" || kind == "filter" || kind == "use") {
    // nothing is drawn
  } else {
    return nullptr;
  }
  return target;
}

}  // namespace

// The renderer lives for this one call; what outlasts it is the drawing, the merged styles in the
// tree and the updated units.
DisplayNode* renderElement(SVGNode& node, const SVGNode* root, const ElementFill& fill, DisplayNode* target,
                           RenderUnits& units, const LabelPlacer& placeLabel) {
  return Renderer(root, fill, units, placeLabel).visit(node, target);
}

double userUnit(const std::string& text, const std::string& axis, const RenderUnits& measures) {
  // The absolute factors correspond to 90 units per inch: 72pt times 1.25 and 6pc times 15 both
  // give 90. The zeros for "em" and "%" are never multiplied in, as both return earlier.
  static const std::pair<const char*, double> units[] = {{"pt", 1.25}, {"pc", 15},  {"mm", 3.543307}, {"cm", 35.43307},
                                                         {"in", 90},   {"px", 1},   {"em", 0},        {"%", 0}};
  for (auto [unit, factor] : units) {
    // The first unit in table order found anywhere in the text decides: "2pc" gives 30, and "50%"
    // on the width axis of a view box 200 wide gives 100.
    if (text.find(unit) == std::string::npos) continue;
    double v = platform::parseNumber(StringUtil::remove(text, unit));
    if (std::string_view(unit) == "em") return v * measures.fontSize;
    if (std::string_view(unit) == "%") {
      const ViewBox& vb = measures.viewBox;
      if (axis == SVGConstants::ACCESS_WIDTH) return v / 100 * vb.width;
      if (axis == SVGConstants::ACCESS_HEIGHT) return v / 100 * vb.height;
      return v / 100 * std::sqrt(vb.width * vb.width + vb.height * vb.height) / std::sqrt(2.0);
    }
    return v * factor;
  }
  return platform::parseNumber(text);
}

}  // namespace svg
