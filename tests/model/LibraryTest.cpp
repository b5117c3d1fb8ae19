// The built-in libraries hold together: every palette entry has one drawing of the same
// name in the structure the element views rely on, glue points that read back and name four
// sides, a property row and a registered icon picture; every gesture names an entry.

#include <gtest/gtest.h>

#include <QFile>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/IconDeclaration.h"
#include "model/KVDiagramModel.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/AppPaths.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"

using model::KVDiagramModel;

namespace {

// Called without a name it passes null on, and the tests rely on that to get child elements of
// whatever tag, such as the defs, g and line elements under one group.
std::vector<pugi::xml_node> children(const pugi::xml_node& n, const char* name = nullptr) {
  return platform::xml::elements(n, name);
}

// Names come back in document order with repeats kept, which lets EveryPaletteEntryIsComplete find
// a name used twice by comparing this list with a set. An entry without the attribute adds an
// empty string.
std::vector<std::string> componentNames() {
  std::vector<std::string> names;
  for (const pugi::xml_node& s : children(KVDiagramModel::instance().xmlComponents(), "shape"))
    names.push_back(s.attribute("name").value());
  return names;
}

// A bounding box that starts inside out, at plus and minus infinity, so the first point added sets
// all four sides. A box that got no point stays infinite and therefore fails the nearness checks
// of the drawing test.
struct Box {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(double x, double y) {
    // The kept side is the first argument on purpose: std::min and std::max return their first
    // argument when a comparison with NaN is false, so a NaN coordinate leaves the box as it was.
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
};

// A missing attribute is no crash here: pugixml answers a null attribute with an empty string, and
// that is what parseNumber gets.
double num(const pugi::xml_node& n, const char* a) {
  return platform::parseNumber(n.attribute(a).value());
}

// Splits a coordinate list at commas, blanks and in front of a minus sign, so "10-5,3" gives 10,
// -5 and 3. Separators in a row add nothing, because flush skips an empty piece. The input must be
// plain decimals: a number with a negative exponent would be cut at its minus.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> out;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) out.push_back(platform::parseNumber(cur));
    cur.clear();
  };
  for (char c : text) {
    if (c == ',' || c == ' ') {
      flush();
    } else if (c == '-' && !cur.empty()) {
      // A minus after digits ends the number before it and opens the next one. With "10-5", 10 is
      // stored first and cur then starts again as "-".
      flush();
      cur.push_back(c);
    } else {
      cur.push_back(c);
    }
  }
  // The last number has no separator behind it, so it is still waiting in cur when the loop ends.
  flush();
  return out;
}

// The outline of a path drawn the way the reader draws it, sampled into the box. Only
// absolute M, L, H, V, Q, A and Z are used by the library; anything else fails the test.
void addPath(const std::string& d, Box& box, std::string& problem) {
  // Each command letter with the numbers up to the next letter.
  std::vector<std::pair<char, std::vector<double>>> commands;
  // Leading blanks are allowed, but the first other character must be a letter. Numbers in front
  // of the first command would otherwise be skipped silently by the loop below.
  size_t i = d.find_first_not_of(' ');
  if (i != std::string::npos && !std::isalpha(static_cast<unsigned char>(d[i])))
    problem = "path data before a command";
  for (; i < d.size(); ++i) {
    if (!std::isalpha(static_cast<unsigned char>(d[i]))) continue;
    size_t end = i + 1;
    while (end < d.size() && !std::isalpha(static_cast<unsigned char>(d[end]))) ++end;
    // For "M0,0L10,5Z" the first pass finds M at 0 and the next letter at 4, and stores M with 0
    // and 0. Setting i to 3 lets the loop's own increment land on L. Z ends up with an empty list.
    commands.push_back({d[i], numbers(d.substr(i + 1, end - i - 1))});
    i = end - 1;
  }
  // The current point (px, py) carries over from command to command, as each one starts where the
  // last ended. The start of the subpath (sx, sy) is kept for Z to return to.
  double px = 0, py = 0, sx = 0, sy = 0;
  for (auto& [letter, a] : commands) {
    switch (letter) {
      case 'M':
      case 'L':
        // One letter may carry several pairs, each a further line to a point. The bound i + 1 <
        // a.size() leaves out a last number that has no partner.
        for (size_t i = 0; i + 1 < a.size(); i += 2) {
          px = a[i], py = a[i + 1];
          // Just the first pair of an M opens a subpath. Later pairs of the same M are lines, so
          // they must not move the point that Z goes back to.
          if (letter == 'M' && i == 0) sx = px, sy = py;
          box.add(px, py);
        }
        break;
      case 'H':
        // H changes x and keeps y, and V below does the reverse. Using at() makes a command
        // without a number throw instead of reading past the end of the list.
        px = a.at(0), box.add(px, py);
        break;
      case 'V':
        py = a.at(0), box.add(px, py);
        break;
      case 'Q':
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
          // The curve is sampled at 21 points instead of adding its control point, which usually
          // lies outside the outline. From (0,0) through control (50,100) to (100,0), the sample
          // at t = 0.5 has y = 50, so the box reaches 50 and not 100.
          for (int s = 0; s <= 20; ++s) {
            double t = s / 20.0, u = 1 - t;
            box.add(u * u * px + 2 * u * t * a[i] + t * t * a[i + 2],
                    u * u * py + 2 * u * t * a[i + 1] + t * t * a[i + 3]);
          }
          px = a[i + 2], py = a[i + 3];
        }
        break;
      case 'A': {
        // Accepts one arc per command, with its seven numbers and no rotation, since the formulas
        // below work along the axes. The break leaves the switch with the current point unmoved;
        // the recorded problem fails the test anyway.
        if (a.size() != 7 || a[2] != 0) {
          problem = "arc that is not axis-aligned";
          break;
        }
        double rx = a[0], ry = a[1], x2 = a[5], y2 = a[6];
        bool large = a[3] != 0, sweep = a[4] != 0;
        // From here the end points are turned into a centre and two angles. (dx, dy) is half the
        // vector from the end to the start, which is the start point seen from the middle of the
        // chord.
        double dx = (px - x2) / 2, dy = (py - y2) / 2;
        double lambda = dx * dx / (rx * rx) + dy * dy / (ry * ry);
        // Radii too short to span the two points are enlarged by the same factor until they just
        // fit. For radius 5 from (0,0) to (20,0), dx is -10 and lambda is 4, so both radii double
        // to 10.
        if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
        double q = (rx * rx * ry * ry - rx * rx * dy * dy - ry * ry * dx * dx) /
                   (rx * rx * dy * dy + ry * ry * dx * dx);
        // Two ellipses pass through both end points, and the two flags choose between their
        // centres by the sign of k. When the radii just fit, rounding can push q slightly below
        // zero; the maximum with 0 keeps the square root from giving NaN.
        double k = (large == sweep ? -1 : 1) * std::sqrt(std::max(0.0, q));
        double cxp = k * rx * dy / ry, cyp = -k * ry * dx / rx;
        double cx = (px + x2) / 2 + cxp, cy = (py + y2) / 2 + cyp;
        double t1 = std::atan2((dy - cyp) / ry, (dx - cxp) / rx);
        double t2 = std::atan2((-dy - cyp) / ry, (-dx - cxp) / rx);
        double dt = t2 - t1;
        // The flag fixes the direction, so a difference of the wrong sign is turned by a full
        // circle. For radius 50 from (0,50) to (100,50) with sweep set, the angles are π and 0; dt
        // goes from -π to π, and the arc passes over the top at y = 0.
        if (sweep && dt < 0) dt += 2 * M_PI;
        if (!sweep && dt > 0) dt -= 2 * M_PI;
        // Forty steps keep samples at most 9 degrees apart. On a circle of radius 50 the outermost
        // point is then missed by about 0.15 at worst, well within the tolerance of 1 that the
        // drawing test allows.
        for (int s = 0; s <= 40; ++s) {
          double t = t1 + dt * s / 40.0;
          box.add(cx + rx * std::cos(t), cy + ry * std::sin(t));
        }
        px = x2, py = y2;
        break;
      }
      case 'Z':
      case 'z':
        // Closing adds no point to the box, since the start was already added by M, but a command
        // that follows Z must begin from there.
        px = sx, py = sy;
        break;
      default:
        // The walk goes on after a problem, and a later one overwrites the text. The caller needs
        // just to see that it is not empty.
        problem = std::string("path command ") + letter;
    }
  }
}

// The box a drawing's primitives cover, drawn as the element renderer draws them: a rect
// from its group's origin, an ellipse in the box from (cx - rx, cy - ry) rx wide, ry high.
Box drawnBox(const pugi::xml_node& drawing, std::string& problem) {
  Box box;
  // Walks the tree in document order without recursion; the steps at the end of the body choose
  // the next node. Transforms of groups are not applied, so the box is right because the drawing
  // test requires zero translation and rotation on the two groups around the primitives.
  for (pugi::xml_node n = drawing.first_child(); n;) {
    std::string kind = n.name();
    if (kind == "rect") {
      box.add(0, 0);
      box.add(num(n, "width"), num(n, "height"));
    } else if (kind == "ellipse") {
      // Here cx and cy give the right and bottom edge, not the centre. With cx = 100 and rx = 100
      // the box runs from 0 to 100 in x, where plain SVG would cover 0 to 200.
      double cx = num(n, "cx"), cy = num(n, "cy"), rx = num(n, "rx"), ry = num(n, "ry");
      box.add(cx - rx, cy - ry);
      box.add(cx - rx + rx, cy - ry + ry);
    } else if (kind == "circle") {
      double cx = num(n, "cx"), cy = num(n, "cy"), r = num(n, "r");
      box.add(cx - r, cy - r);
      box.add(cx + r, cy + r);
    } else if (kind == "polygon" || kind == "polyline") {
      std::vector<double> p = numbers(n.attribute("points").value());
      // Six numbers are three corners, the least that encloses an area, and an odd count means a
      // broken pair. A polyline is held to the same rule.
      if (p.size() < 6 || p.size() % 2) problem = "polygon with too few points";
      for (size_t i = 0; i + 1 < p.size(); i += 2) box.add(p[i], p[i + 1]);
    } else if (kind == "line") {
      box.add(num(n, "x1"), num(n, "y1"));
      box.add(num(n, "x2"), num(n, "y2"));
    } else if (kind == "path") {
      addPath(n.attribute("d").value(), box, problem);
    } else if (kind != "g" && kind != "svg" && kind != "defs" && kind != "linearGradient" && kind != "stop") {
      problem = "element " + kind + " the reader does not draw";
    }
    // Moves on to what follows defs without entering it. If nothing follows at this level, the
    // walk climbs until an ancestor has a next sibling.
    if (kind == "defs") {  // gradients place nothing
      while (n && n != drawing && !n.next_sibling()) n = n.parent();
      if (!n || n == drawing) break;
      n = n.next_sibling();
      continue;
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != drawing && !n.next_sibling()) n = n.parent();
    // Climbing stops at the drawing itself. Without that check the walk would go on to the
    // drawing's next sibling, which is another drawing of the library, and mix its points into
    // this box.
    if (!n || n == drawing) break;
    n = n.next_sibling();
  }
  return box;
}

// The side the canvas names for each glue point.
std::vector<std::string> glueSides(const std::vector<std::pair<double, double>>& points) {
  // The extremes are taken over the glue points themselves and not the drawing's size, so a side
  // is named relative to the other points.
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (auto [x, y] : points) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  std::vector<std::string> sides;
  for (auto [x, y] : points) {
    // The top needs exact equality with the smallest y, while the bottom is compared after
    // rounding. The top is tested first, so points that share one y are named top. The same order
    // holds for left and right below.
    std::string v =
        y == minY ? "top" : (platform::roundHalfUp(y) == platform::roundHalfUp(maxY) ? "bottom" : "middle");
    std::string h =
        x == minX ? "left" : (platform::roundHalfUp(x) == platform::roundHalfUp(maxX) ? "right" : "center");
    std::string side = v + h;
    // On the outer left and right the vertical part is dropped. For the points (50,0), (100,50),
    // (50,100) and (0,50) the names become topcenter, right, bottomcenter and left.
    if (h == "left") side = "left";
    if (h == "right") side = "right";
    sides.push_back(side);
  }
  // Sorting lets the caller compare with one fixed list, whatever order a drawing gives its points
  // in.
  std::sort(sides.begin(), sides.end());
  return sides;
}

}  // namespace

// The position of the first entries is part of what is checked, so inserting a shape among them
// fails here. Icon names are compared letter by letter, basic_pantagon included.
TEST(Library, PaletteOpensWithTheTenBasicShapes) {
  const std::vector<std::pair<std::string, std::string>> first{
      {"Triangle", "basic_triangle"},   {"Ellipse", "basic_oval"},
      {"Rectangle", "basic_rectangle"}, {"Pentagon", "basic_pantagon"},
      {"Hexagon", "basic_hexagon"},     {"Octagon", "basic_octagon"},
      {"Star", "basic_star"},           {"RoundedRectangle", "basic_rounded_rectangle"},
      {"Cross", "basic_cross"},         {"LeftArrow", "basic_arrow"}};
  std::vector<pugi::xml_node> shapes = children(KVDiagramModel::instance().xmlComponents(), "shape");
  // Must stop the test and not just report, because the loop below indexes shapes without a bounds
  // check.
  ASSERT_GE(shapes.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(shapes[i].attribute("name").value(), first[i].first);
    EXPECT_EQ(shapes[i].attribute("icon").value(), first[i].second);
  }
  std::vector<pugi::xml_node> drawings = children(KVDiagramModel::instance().xmlSVGComponents(), "svg");
  const char* firstDrawings[] = {"Decision",   "Document",        "Data",          "PredefinedProcess",
                                 "StoredData", "InternalStorage", "SequentialData"};
  // The wanted name is wrapped in a std::string because EXPECT_EQ on two char pointers would
  // compare addresses and not text.
  for (size_t i = 0; i < std::size(firstDrawings); ++i)
    EXPECT_EQ(drawings.at(i).attribute("name").value(), std::string(firstDrawings[i]));
}

TEST(Library, EveryPaletteEntryIsComplete) {
  KVDiagramModel& m = KVDiagramModel::instance();
  std::vector<std::string> names = componentNames();
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size()) << "a component name is used twice";
  std::set<std::string> icons;
  for (const pugi::xml_node& shape : children(m.xmlComponents(), "shape")) {
    const std::string name = shape.attribute("name").value();
    SCOPED_TRACE(name);
    // The four children travel with every entry.
    EXPECT_TRUE(shape.child("data"));
    // A missing child is safe to ask: pugixml returns a null node whose attribute reads as an
    // empty string, so the comparison fails instead of crashing.
    EXPECT_STREQ(shape.child("transform").attribute("width").value(), "100");
    EXPECT_STREQ(shape.child("text").attribute("fontSize").value(), "12");
    EXPECT_STREQ(shape.child("style").attribute("backgroundColor").value(), "0xFFFFFF");

    // Exactly one is wanted: none would leave the entry without a drawing, and two would make the
    // lookup by name ambiguous.
    EXPECT_EQ(m.getSVGComponentXML(name).size(), 1u);
    EXPECT_TRUE(m.getAvailableProperty(name, "hasTextProp"));
    EXPECT_TRUE(m.getAvailableProperty(name, "hasShapeProp"));
    EXPECT_TRUE(m.getAvailableProperty(name, "hasStrokeProp"));
    EXPECT_FALSE(m.getAvailableProperty(name, "hasConnectorProp"));

    const std::string icon = shape.attribute("icon").value();
    // Shared icons count once in this set. As each icon is also checked to be registered, equal
    // sizes after the loop mean that no registered icon is left without an entry.
    icons.insert(icon);
    EXPECT_TRUE(model::IconDeclaration::has(icon)) << icon;
    QSvgRenderer picture(model::IconDeclaration::iconPath(icon));
    EXPECT_TRUE(picture.isValid()) << icon;
    EXPECT_FALSE(model::IconDeclaration::picture(icon).isNull()) << icon;
  }
  // Every registered icon shows one palette entry.
  EXPECT_EQ(icons.size(), model::IconDeclaration::names().size());
  // Fixes the number of icons, so adding or removing one means changing this count together with
  // the palette.
  EXPECT_EQ(model::IconDeclaration::names().size(), 31u);
  EXPECT_FALSE(model::IconDeclaration::has("basic_unknown"));
  EXPECT_TRUE(model::IconDeclaration::picture("basic_unknown").isNull());
}

TEST(Library, DrawingsShareOneStructureAndFillTheirBox) {
  KVDiagramModel& m = KVDiagramModel::instance();
  std::vector<std::string> names = componentNames();
  // Added by hand because componentNames reads just the palette's shape entries. The text drawing
  // shares the structure, with its own branches below for primitives and box.
  names.push_back("TextField");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::vector<pugi::xml_node> found = m.getSVGComponentXML(name);
    // Guards found[0]. As an ASSERT it ends the whole test, so the names after a failing one are
    // not looked at in that run.
    ASSERT_EQ(found.size(), 1u);
    pugi::xml_node d = found[0];
    EXPECT_STREQ(d.attribute("x").value(), "0");
    EXPECT_STREQ(d.attribute("y").value(), "0");
    // Neither attribute may be present at all, not even empty. pugixml treats the prefix as part
    // of the name, so "kv:id" is looked up as written.
    EXPECT_FALSE(d.attribute("kv:id"));
    EXPECT_FALSE(d.attribute("type"));
    const double w = num(d, "width"), h = num(d, "height");
    ASSERT_TRUE(w > 0 && h > 0);

    std::vector<pugi::xml_node> outer = children(d, "g");
    ASSERT_EQ(outer.size(), 1u);
    // Compared as text, so even an equal transform written differently, such as translate(0,0),
    // fails. The zero values are also what lets drawnBox ignore transforms.
    EXPECT_STREQ(outer[0].attribute("transform").value(), "translate(0.0,0.0) rotate(0)");
    std::vector<pugi::xml_node> parts = children(outer[0]);
    // The parts are told apart by position: defs first, the group of primitives second, and from
    // index 2 on just lines.
    ASSERT_GE(parts.size(), 2u);
    ASSERT_STREQ(parts[0].name(), "defs");
    pugi::xml_node gradient = parts[0].child("linearGradient");
    // The id must stay in step with the primitives below, which take their fill as url(#g0).
    EXPECT_STREQ(gradient.attribute("id").value(), "g0");
    EXPECT_STREQ(gradient.attribute("x1").value(), "50%");
    EXPECT_STREQ(gradient.attribute("y1").value(), "-25%");
    EXPECT_STREQ(gradient.attribute("x2").value(), "50%");
    EXPECT_STREQ(gradient.attribute("y2").value(), "100%");
    std::vector<pugi::xml_node> stops = children(gradient, "stop");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_STREQ(stops[0].attribute("stop-color").value(), "white");
    EXPECT_STREQ(stops[0].attribute("offset").value(), "0%");
    EXPECT_STREQ(stops[1].attribute("stop-color").value(), "#d1d1d1");
    EXPECT_STREQ(stops[1].attribute("offset").value(), "100%");
    ASSERT_STREQ(parts[1].name(), "g");
    EXPECT_STREQ(parts[1].attribute("transform").value(), "translate(0.0,0.0)");
    std::vector<pugi::xml_node> primitives = children(parts[1]);
    ASSERT_FALSE(primitives.empty());
    for (const pugi::xml_node& p : primitives)
      if (name == "TextField")
        EXPECT_STREQ(p.name(), "text");  // text alone: nothing drawn, no fill taken
      else
        EXPECT_STREQ(p.attribute("style").value(), "fill:url(#g0)");
    for (size_t i = 2; i < parts.size(); ++i) {
      EXPECT_STREQ(parts[i].name(), "line");
      // A list of allowed names: a line may carry its four coordinates and nothing else, so a
      // style or stroke set in the library fails here.
      for (const pugi::xml_attribute& a : parts[i].attributes())
        EXPECT_TRUE(std::set<std::string>({"x1", "y1", "x2", "y2"}).count(a.name())) << a.name();
    }

    // The text drawing is left out because drawnBox reports a text element as one it does not
    // draw.
    if (name != "TextField") {
      std::string problem;
      Box box = drawnBox(d, problem);
      EXPECT_EQ(problem, "");
      // One unit of slack covers curve sampling and small insets. Larger gaps fail on either side,
      // whether the outline stays short of the declared size or runs past it.
      EXPECT_NEAR(box.x0, 0, 1.0);
      EXPECT_NEAR(box.y0, 0, 1.0);
      EXPECT_NEAR(box.x1, w, 1.0);
      EXPECT_NEAR(box.y1, h, 1.0);
    }

    // Glue points: "x,y" pieces joined by single blanks, inside the box, naming four sides.
    std::vector<std::pair<double, double>> points;
    std::string text = d.attribute("gluepoints").value();
    size_t start = 0;
    while (true) {
      // In "50.0,0 100.0,50.0" the first blank is at 6, so the piece is "50.0,0" and the next
      // search starts at 7. When no blank is left, the rest of the text is the last piece.
      size_t blank = text.find(' ', start);
      std::string piece = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
      size_t comma = piece.find(',');
      // This also catches an empty attribute and two blanks in a row, since both give an empty
      // piece without a comma.
      ASSERT_NE(comma, std::string::npos) << piece;
      double x = platform::parseNumber(piece.substr(0, comma));
      double y = platform::parseNumber(piece.substr(comma + 1));
      ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << piece;
      EXPECT_TRUE(x >= 0 && x <= w && y >= 0 && y <= h) << piece;
      points.push_back({x, y});
      if (blank == std::string::npos) break;
      start = blank + 1;
    }
    // Comparing the full list demands exactly four points, one for each side: a fifth point or a
    // doubled side fails as well.
    EXPECT_EQ(glueSides(points), (std::vector<std::string>{"bottomcenter", "left", "right", "topcenter"}));
  }
  std::vector<pugi::xml_node> decision = m.getSVGComponentXML("Decision");
  EXPECT_STREQ(decision[0].attribute("gluepoints").value(), "50.0,0 100.0,50.0 50.0,100.0 0,50.0");
  // An empty or unknown name gives an empty list, not an error or a default drawing.
  EXPECT_TRUE(m.getSVGComponentXML("").empty());
  EXPECT_TRUE(m.getSVGComponentXML("Nothing").empty());
}

TEST(Library, PropertyRowsForConnectorsAndText) {
  KVDiagramModel& m = KVDiagramModel::instance();
  for (const char* kind : {"Step", "Curve", "Straight"}) {
    EXPECT_TRUE(m.getAvailableProperty(kind, "hasConnectorProp")) << kind;
    EXPECT_TRUE(m.getAvailableProperty(kind, "hasStrokeProp")) << kind;
    EXPECT_FALSE(m.getAvailableProperty(kind, "hasShapeProp")) << kind;
    EXPECT_EQ(m.getXMLConnector(kind).size(), 1u);
  }
  EXPECT_TRUE(m.getAvailableProperty("TextField", "hasTextProp"));
  EXPECT_FALSE(m.getAvailableProperty("TextField", "hasShapeProp"));
  // An unknown component and an unknown property both answer false, so asking needs no check
  // beforehand.
  EXPECT_FALSE(m.getAvailableProperty("Nothing", "hasTextProp"));
  EXPECT_FALSE(m.getAvailableProperty("Rectangle", "fontFamilyX"));
  // Every row names a palette entry, a connector kind or the text drawing, once.
  std::vector<std::string> names = componentNames();
  std::set<std::string> known(names.begin(), names.end());
  known.insert({"Step", "Curve", "Straight", "TextField"});
  // A multiset keeps repeated rows, which the count of 1 for each name then exposes; a plain set
  // would hide them.
  std::multiset<std::string> rows;
  for (const pugi::xml_node& row : children(m.xmlComponentProperties(), "svg"))
    rows.insert(row.attribute("name").value());
  for (const std::string& r : rows) {
    EXPECT_TRUE(known.count(r)) << r;
    EXPECT_EQ(rows.count(r), 1u) << r;
  }
  // Each row is known and occurs once by now, so equal sizes also prove the other direction: no
  // known name lacks its row.
  EXPECT_EQ(rows.size(), known.size());
}

TEST(Library, RootsDeclareTheDocumentNamespace) {
  KVDiagramModel& m = KVDiagramModel::instance();
  for (pugi::xml_node root : {m.xmlComponents(), m.xmlSVGComponents(), m.xmlComponentProperties()}) {
    // Turned into a std::string so that the URIs are compared by content and not by pointer.
    EXPECT_EQ(std::string(root.attribute("xmlns:kv").value()), model::kv::URI) << root.name();
    EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.w3.org/2000/svg");
    EXPECT_STREQ(root.attribute("xmlns:xlink").value(), "http://www.w3.org/1999/xlink");
  }
  EXPECT_STREQ(m.xmlComponents().name(), "vexaDiagramComponents");
  EXPECT_STREQ(m.xmlSVGComponents().name(), "tarvex");
  EXPECT_STREQ(m.xmlComponentProperties().name(), "tarvex");
  // The configuration file shipped beside the application binds the same URI.
  QFile config(platform::paths::applicationFolder() + "/config/config.xml");
  ASSERT_TRUE(config.open(QIODevice::ReadOnly));
  platform::xml::ParseResult parsed = platform::xml::parse(config.readAll().toStdString());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(std::string(parsed.root().attribute("xmlns:kv").value()), model::kv::URI);
  std::string url = parsed.root().child_value("appurl");
  // rfind with position 0 looks just at the start, which makes it a prefix test that https passes
  // too. An empty text fails that test first, so back() is not called on it.
  EXPECT_TRUE(url.rfind("http", 0) == 0 && url.back() == '/') << url;
}

TEST(Library, EveryGestureMapsToOneExistingComponent) {
  KVDiagramModel& m = KVDiagramModel::instance();
  std::vector<pugi::xml_node> gestures = children(m.xmlComponentGestures(), "gesture");
  ASSERT_FALSE(gestures.empty()) << "the gesture-to-component map is missing";
  // Maps a gesture label to its default component. Should a label have two defaults, the later one
  // replaces the earlier and the comparison below shows which one won.
  std::map<std::string, std::string> defaults;
  for (const pugi::xml_node& g : gestures) {
    for (const pugi::xml_node& c : children(g, "component")) {
      std::string name = c.attribute("name").value();
      // A gesture's component needs both the palette entry and the drawing, and exactly one of
      // each.
      EXPECT_EQ(m.getComponentXML(name).size(), 1u) << name;
      EXPECT_EQ(m.getSVGComponentXML(name).size(), 1u) << name;
      if (std::string_view(c.attribute("defaultcontrol").value()) == "true")
        defaults[g.attribute("label").value()] = name;
    }
  }
  // The whole map is compared, so an additional default fails just like a missing or changed one.
  EXPECT_EQ(defaults, (std::map<std::string, std::string>{{"DIAMOND", "Decision"},
                                                          {"ELLIPSE", "Ellipse"},
                                                          {"RECTANGLE", "Rectangle"},
                                                          {"TRIANGLE", "Triangle"}}));
  // Every template of the gesture library is a string of direction digits.
  std::vector<pugi::xml_node> templates = children(m.xmlGestures(), "gesture");
  ASSERT_EQ(templates.size(), 6u);
  for (const pugi::xml_node& g : templates) {
    for (const pugi::xml_node& t : children(g)) {
      EXPECT_STREQ(t.name(), g.attribute("name").value());
      std::string id = t.attribute("id").value();
      // Checked separately because the digit test below finds nothing wrong with an empty string.
      EXPECT_FALSE(id.empty());
      EXPECT_EQ(id.find_first_not_of("01234567"), std::string::npos) << id;
    }
  }
}

TEST(Library, UserAlertTableHasATextForEveryKey) {
  pugi::xml_node alerts = KVDiagramModel::xmlUserAlerts();
  ASSERT_STREQ(alerts.name(), "useralerts");
  std::vector<pugi::xml_node> rows = children(alerts);
  EXPECT_EQ(rows.size(), 68u);
  std::set<std::string> keys;
  for (const pugi::xml_node& r : rows) {
    keys.insert(r.name());
    // The title must be present but may be empty, as it is for tapeditoradd. The message must have
    // text.
    EXPECT_TRUE(r.attribute("title"));
    EXPECT_STRNE(r.attribute("message").value(), "") << r.name();
  }
  // Keys have to be unique because looking up a child by name, as done below, returns the first
  // match and would hide a second row.
  EXPECT_EQ(keys.size(), rows.size());
  struct {
    const char* key;
    const char* title;
    const char* message;
  } shown[] = {
      {"emailempty", "Enter email ID", "Please enter your email address"},
      {"passwordempty", "Enter password", "Please enter password"},
      {"confirmpasswordempty", "Confirm password", "Please confirm your password"},
      {"passwordmatch", "Password check", "Passwords do not match"},
      {"invalidemail", "Invalid email ID", ". Please enter a valid email ID"},
      {"nointernetconnection", "Connection failure", "Please check your internet connection"},
      {"exportsuccess", "Export", "File exported successfully"},
      {"exportfailure", "Export failure", "File export failed. Please try again."},
      {"selectdoc", "Select a document", "Please select a document to perform this action"},
      {"deletesuccess", "Delete confirmation", "File has been deleted successfully"},
      {"deletefailed", "Failure", "File could not be deleted"},
      {"renamesuccess", "File rename", "File has been renamed successfully"},
      {"renamefailure", "File rename", "Error renaming file. Please try again."},
      {"tapeditoradd", "",
       "Tap on editor and lift finger to insert component. Tap and drag to draw component in preferred size"},
  };
  // The texts are compared exactly, including the full stop and blank that open the invalidemail
  // message.
  for (const auto& s : shown) {
    pugi::xml_node row = alerts.child(s.key);
    ASSERT_TRUE(row) << s.key;
    EXPECT_STREQ(row.attribute("title").value(), s.title);
    EXPECT_STREQ(row.attribute("message").value(), s.message);
  }
}

TEST(Library, InterfaceIconsAreReadablePictures) {
  const char* names[] = {"shape_icon",
                         "connector_icon",
                         "text_icon",
                         "sketchmode_icon",
                         "save_icon",
                         "export_icon",
                         "doclist_icon",
                         "prop_menu",
                         "prop_edit_undo",
                         "prop_edit_redo",
                         "prop_edit_cut",
                         "prop_edit_copy",
                         "prop_edit_paste",
                         "prop_edit_duplicate",
                         "prop_edit_delete",
                         "prop_edit_lock",
                         "prop_edit_unlock",
                         "icon_align_middle",
                         "icon_zoom_reset",
                         "icon_zoom_showall",
                         "icon_step_connector",
                         "icon_curve_connector",
                         "icon_straight_connector",
                         "prop_arrow_none",
                         "prop_arrow_start_simple",
                         "prop_arrow_start_hollow",
                         "prop_arrow_end_simple",
                         "prop_arrow_end_hollow",
                         "sliderThumb_icon",
                         "btn_connector_selector",
                         "btn_scale_bottomright",
                         "contact_add_icon",
                         "email_icon",
                         "facebook_icon",
                         "twitter_icon"};
  for (const char* name : names) {
    QString path = model::IconDeclaration::uiIconPath(name);
    ASSERT_FALSE(path.isEmpty()) << name;
    QSvgRenderer picture(path);
    EXPECT_TRUE(picture.isValid()) << name;
    // The size comes from the picture file itself, so a new interface icon has to be drawn at 40
    // by 40 to pass.
    EXPECT_EQ(picture.defaultSize(), QSize(40, 40)) << name;
  }
  EXPECT_TRUE(model::IconDeclaration::uiIconPath("no_such_icon").isEmpty());
  // A name is not treated as a relative path: stepping over to the shapes folder gives nothing,
  // even though basic_oval is a palette icon.
  EXPECT_TRUE(model::IconDeclaration::uiIconPath("../shapes/basic_oval").isEmpty());
}
