/*
 * Decides which way each arrowhead of a connector points and where it sits, then writes the heads
 * as polygon groups into the connector's XML element. planArrowheads works on plain values and
 * updates the caller's two direction strings; writeArrowheadGroups applies its plan, either
 * restyling the groups present or making them anew. A direction names the way the line leaves the
 * end, since the polygon has its tip at (0, 0) and its base on the positive x side. No mark in a
 * group tells start from end, so the start's group must come first.
 */
#include "connectors/Arrowheads.h"

#include "model/constants/KVDiagramConstants.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace connectors {

namespace {

using K = model::KVDiagramConstants;

bool isLabel(const pugi::xml_node& n) { return model::kv::localName(n) == "labeltext"; }

std::string fmt(double v) { return platform::formatNumber(v); }

// Direction of a free step start, by the glue position of the end.
const std::string& freeStepStart(const std::string& ge, double w, double h) {
  // The step route to a left-glued end is vertical at the free start when the end lies to the
  // right, so the sign of h picks down or up. With w = 50 and h = 30 the start gets
  // ARROW_TO_BOTTOM, with w = -50 it gets ARROW_TO_LEFT. The other sides follow the same pattern.
  if (ge == K::GLUE_POSITION_LEFT)
    return h > 0 && w > 0 ? K::ARROW_TO_BOTTOM : (h < 0 && w > 0 ? K::ARROW_TO_TOP : K::ARROW_TO_LEFT);
  if (ge == K::GLUE_POSITION_RIGHT)
    return h > 0 && w < 0 ? K::ARROW_TO_BOTTOM : (h < 0 && w < 0 ? K::ARROW_TO_TOP : K::ARROW_TO_RIGHT);
  if (ge == K::GLUE_POSITION_TOP_CENTER)
    return h > 0 && w > 0 ? K::ARROW_TO_RIGHT : (h > 0 && w < 0 ? K::ARROW_TO_LEFT : K::ARROW_TO_TOP);
  if (ge == K::GLUE_POSITION_BOTTOM_CENTER)
    return h < 0 && w > 0 ? K::ARROW_TO_RIGHT : (h < 0 && w < 0 ? K::ARROW_TO_LEFT : K::ARROW_TO_BOTTOM);
  // A free or middle-glued end means the default step route, whose first leg is horizontal, so
  // only the sign of w counts.
  return w < 0 ? K::ARROW_TO_LEFT : K::ARROW_TO_RIGHT;
}

// Direction of a free step end, by the glue position of the start.
const std::string& freeStepEnd(const std::string& gs, double w, double h) {
  // w and h run from start to end, so seen from the free end their signs are reversed: w = -50 and
  // h = -30 make the last leg rise to the end, which gives ARROW_TO_BOTTOM.
  if (gs == K::GLUE_POSITION_LEFT)
    return h < 0 && w < 0 ? K::ARROW_TO_BOTTOM : (h > 0 && w < 0 ? K::ARROW_TO_TOP : K::ARROW_TO_LEFT);
  if (gs == K::GLUE_POSITION_RIGHT)
    return h < 0 && w > 0 ? K::ARROW_TO_BOTTOM : (h > 0 && w > 0 ? K::ARROW_TO_TOP : K::ARROW_TO_RIGHT);
  if (gs == K::GLUE_POSITION_TOP_CENTER)
    return h < 0 && w < 0 ? K::ARROW_TO_RIGHT : (h < 0 && w > 0 ? K::ARROW_TO_LEFT : K::ARROW_TO_TOP);
  if (gs == K::GLUE_POSITION_BOTTOM_CENTER)
    return h > 0 && w > 0 ? K::ARROW_TO_LEFT : (h > 0 && w < 0 ? K::ARROW_TO_RIGHT : K::ARROW_TO_BOTTOM);
  return h < 0 ? K::ARROW_TO_BOTTOM : K::ARROW_TO_TOP;
}

// The direction an end takes from its own glue position and the kind; the free-step rule
// is passed in.
template <typename FreeStep>
void updateDirection(std::string& direction, const std::string& own, const std::string& kind, FreeStep freeStep) {
  // The end's own side wins over the kind, so this also updates the direction of a straight
  // connector, though its head is turned by the angle.
  if (own == K::GLUE_POSITION_LEFT) direction = K::ARROW_TO_LEFT;
  else if (own == K::GLUE_POSITION_RIGHT) direction = K::ARROW_TO_RIGHT;
  else if (own == K::GLUE_POSITION_TOP_CENTER) direction = K::ARROW_TO_TOP;
  else if (own == K::GLUE_POSITION_BOTTOM_CENTER) direction = K::ARROW_TO_BOTTOM;
  else if (own.empty() && kind == KIND_STEP) direction = freeStep();
  else if ((own.empty() || own == K::GLUE_POSITION_MIDDLE_CENTER) && kind == KIND_CURVE) direction = K::ARROW_TO_MIDDLE;
  // Otherwise unchanged: a step end in the middle keeps what the route choice set.
}

pugi::xml_node appendGroup(pugi::xml_node element, bool hollow) {
  static pugi::xml_document templ;
  if (!templ.first_child()) templ.load_string(DEFAULT_ARROW.c_str());
  pugi::xml_node g = element.append_copy(templ.first_child());
  // styleGroup writes no fill for a hollow head on an existing polygon, so the white has to be set
  // here.
  if (hollow) g.first_child().attribute("fill").set_value("#FFFFFF");
  return g;
}

void setAttr(pugi::xml_node n, const char* name, const std::string& value) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) a = n.append_attribute(name);
  a.set_value(value.c_str());
}

void styleGroup(pugi::xml_node g, const ArrowheadEnd& end, const std::string& style, std::uint32_t color, int width) {
  pugi::xml_node polygon = g.first_child();
  while (polygon && polygon.type() != pugi::node_element) polygon = polygon.next_sibling();
  if (!polygon) {
    // A stored group without its polygon gets one, so the head is not lost from the file.
    polygon = g.append_child("polygon");
    setAttr(polygon, "points", "");
    setAttr(polygon, "fill", style == ARROW_HOLLOW ? "#FFFFFF" : "#000000");
  }
  const std::string c = colorText(color);
  setAttr(polygon, "stroke", c);
  setAttr(polygon, "stroke-width", fmt(arrowOutlineWidth(width)));
  setAttr(polygon, "points", arrowPolygonPoints(width));
  // Only a simple head has its fill follow the line colour. Any other style keeps the fill already
  // stored, so a change from simple to hollow needs a rebuild to show.
  if (style == ARROW_SIMPLE) setAttr(polygon, "fill", c);
  setAttr(g, "transform", end.transform);
}

}  // namespace

std::string colorText(std::uint32_t color) {
  static const char* digits = "0123456789abcdef";
  std::string s = "#000000";
  color &= 0xFFFFFF;
  // Digits are filled from the lowest four bits at position 6 back to position 1, so 0x80FF8000
  // gives "#ff8000".
  for (int i = 6; i >= 1; --i) {
    s[static_cast<size_t>(i)] = digits[color & 0xF];
    color >>= 4;
  }
  return s;
}

std::string arrowPolygonPoints(int strokeWidth) {
  if (strokeWidth >= 1 && strokeWidth <= 5) return ARROW_POINTS[strokeWidth - 1];
  // Width 6 puts the base at x = 13 from y = -5.5 to 5.5. n is a double, which keeps the half that
  // integer division would drop.
  const double n = std::max(strokeWidth, 0);
  const double x = n + 7, y = (n + 5) / 2;
  return "0,0 " + fmt(x) + "," + fmt(-y) + " " + fmt(x) + "," + fmt(y);
}

int arrowOutlineWidth(int strokeWidth) { return std::max(strokeWidth - 1, 0); }

std::vector<Point> arrowSpriteTriangle(int strokeWidth) {
  const double s = std::max(strokeWidth, 0);
  return {{0, 0}, {s + 6, -(s + 5) / 2}, {s + 6, (s + 5) / 2}};
}

ArrowheadPlan planArrowheads(const ArrowheadInput& in, std::string& startDirection, std::string& endDirection) {
  ArrowheadPlan plan;
  if (in.arrowStart.empty() || in.arrowEnd.empty()) return plan;
  plan.active = true;
  const double w = in.w, h = in.h;

  double sa = in.startAngle, ea = in.endAngle;
  // Each angle is replaced on its own, so a usable one is kept.
  if (!std::isfinite(sa) || !std::isfinite(ea)) {
    ConnectorRouter straight;
    straight.calculateAngle(w, h);
    if (!std::isfinite(sa)) sa = straight.startAngle;
    if (!std::isfinite(ea)) ea = straight.endAngle;
  }
  const bool straight = in.kind == KIND_STRAIGHT;

  if (in.arrowStart != ARROW_NONE) {
    updateDirection(startDirection, in.gluePositionStart, in.kind,
                    [&]() -> const std::string& { return freeStepStart(in.gluePositionEnd, w, h); });
    ArrowheadEnd& e = plan.start;
    e.tip = {0, 0};
    // A straight head follows the slope of the line, the other kinds turn in quarter steps unless
    // the direction is ARROW_TO_MIDDLE. A direction that matches no branch leaves shown false, and
    // the end gets no group.
    if (straight) {
      e.shown = true;
      e.angle = sa;
    } else if (startDirection == K::ARROW_TO_RIGHT) {
      e.shown = true;
      e.angle = 0;
    } else if (startDirection == K::ARROW_TO_BOTTOM) {
      e.shown = true;
      e.angle = 90;
    } else if (startDirection == K::ARROW_TO_LEFT) {
      e.shown = true;
      e.angle = 180;
    } else if (startDirection == K::ARROW_TO_TOP) {
      e.shown = true;
      e.angle = 270;
    } else if (startDirection == K::ARROW_TO_MIDDLE) {
      e.shown = true;
      e.angle = sa;
    }
    if (e.shown) e.transform = "translate(0,0) rotate(" + fmt(e.angle) + ")";
  }

  if (in.arrowEnd != ARROW_NONE) {
    updateDirection(endDirection, in.gluePositionEnd, in.kind,
                    [&]() -> const std::string& { return freeStepEnd(in.gluePositionStart, w, h); });
    ArrowheadEnd& e = plan.end;
    e.tip = {w, h};
    // Read in the order written (first the translation, then the rotation about the origin,
    // or the other way round), each transform takes the tip (0, 0) to the end point.
    if (straight || endDirection == K::ARROW_TO_MIDDLE) {
      e.shown = true;
      e.angle = ea;
      e.transform = "rotate(" + fmt(e.angle) + ") translate(" + fmt(w) + "," + fmt(h) + ")";
    } else if (endDirection == K::ARROW_TO_RIGHT) {
      e.shown = true;
      e.angle = 0;
      e.transform = "translate(" + fmt(w) + "," + fmt(h) + ") rotate(0)";
    } else if (endDirection == K::ARROW_TO_BOTTOM) {
      e.shown = true;
      e.angle = 90;
      // A turn by 90 takes (x, y) to (-y, x): with w = 100 and h = 50 the tip moves to (50, -100)
      // and the turn brings it to (100, 50).
      e.transform = "translate(" + fmt(h) + "," + fmt(-w) + ") rotate(90)";
    } else if (endDirection == K::ARROW_TO_LEFT) {
      e.shown = true;
      e.angle = 180;
      e.transform = "translate(" + fmt(-w) + "," + fmt(-h) + ") rotate(180)";
    } else if (endDirection == K::ARROW_TO_TOP) {
      e.shown = true;
      e.angle = 270;
      e.transform = "translate(" + fmt(-h) + "," + fmt(w) + ") rotate(270)";
    }
  }
  return plan;
}

std::vector<pugi::xml_node> arrowheadGroups(const pugi::xml_node& element) {
  std::vector<pugi::xml_node> out;
  pugi::xml_node first = element.first_child();
  while (first && first.type() != pugi::node_element) first = first.next_sibling();
  if (!first) return out;
  for (pugi::xml_node n = first.next_sibling(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && !isLabel(n)) out.push_back(n);
  return out;
}

void clearConnectorStyles(pugi::xml_node element) {
  // The nodes are collected into a vector first, so removing one does not break the walk over its
  // siblings.
  for (pugi::xml_node n : arrowheadGroups(element)) element.remove_child(n);
}

void writeArrowheadGroups(pugi::xml_node element, const ArrowheadPlan& plan, const std::string& arrowStart,
                          const std::string& arrowEnd, std::uint32_t strokeColor, int strokeWidth, bool rebuild) {
  if (!element || !plan.active) return;
  const size_t needed = (plan.start.shown ? 1 : 0) + (plan.end.shown ? 1 : 0);
  std::vector<pugi::xml_node> groups = arrowheadGroups(element);
  if (!rebuild && groups.size() != needed) rebuild = true;
  if (rebuild) {
    clearConnectorStyles(element);
    // The old handles refer to removed nodes and must not be used again.
    groups.clear();
    // Appending puts the groups behind any labels. The route group has to be in the element
    // already, because arrowheadGroups takes the first child element for it.
    if (plan.start.shown) groups.push_back(appendGroup(element, arrowStart == ARROW_HOLLOW));
    if (plan.end.shown) groups.push_back(appendGroup(element, arrowEnd == ARROW_HOLLOW));
  }
  // groups now holds exactly `needed` entries, which keeps the indexes below in range; a lone
  // group may belong to either end.
  size_t next = 0;
  if (plan.start.shown) styleGroup(groups[next++], plan.start, arrowStart, strokeColor, strokeWidth);
  if (plan.end.shown) styleGroup(groups[next], plan.end, arrowEnd, strokeColor, strokeWidth);
}

}  // namespace connectors
