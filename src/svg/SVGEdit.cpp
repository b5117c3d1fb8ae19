/*
 * Scales SVG geometry by one factor per axis. visitChange walks the element tree and picks a
 * rewrite by element kind: single numbers go through scaleAttr, while group transforms, point
 * lists and path data have their own text rewriters. These all end in scaleX and scaleY, which
 * read the four public size fields, so the sizes must be set before any call. The tree is changed
 * in place and nothing records that it was done, so a second walk with the same sizes scales the
 * drawing again.
 */
#include "svg/SVGEdit.h"

#include "model/namespaces/KVNamespace.h"
#include "platform/NumberText.h"
#include "svg/SVGParser.h"
#include "svg/StringUtil.h"

#include <cmath>
#include <limits>
#include <vector>

namespace svg {

namespace {

// Stands for a path operand that is not there; scaling leaves it NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using model::kv::localName;

// Scaling from or to a size of 0 (or no number) would lose the geometry for good.
bool usable(double oldSize, double newSize) {
  // Negative sizes are accepted; if the two differ in sign, the axis is mirrored.
  return std::isfinite(oldSize) && oldSize != 0 && std::isfinite(newSize) && newSize != 0;
}

bool isCommandLetter(char c) {
  switch (c) {
    case 'M': case 'm': case 'Z': case 'z': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v':
    case 'C': case 'c': case 'S': case 's': case 'Q': case 'q': case 'T': case 't': case 'A': case 'a':
      return true;
    default: return false;
  }
}

// The number of operands one use of the command takes. Z and z take none, which changePathData
// uses to recognise them.
int countOf(char c) {
  switch (c) {
    case 'M': case 'm': case 'L': case 'l': case 'T': case 't': return 2;
    case 'H': case 'h': case 'V': case 'v': return 1;
    case 'C': case 'c': return 6;
    case 'S': case 's': case 'Q': case 'q': return 4;
    case 'A': case 'a': return 7;
    default: return 0;
  }
}

// Either one command letter, or the text of a number with its leading minus if it has one.
struct Token {
  bool letter;
  std::string text;
};

std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (isCommandLetter(c)) {
      out.push_back({true, std::string(1, c)});
      ++i;
      continue;
    }
    size_t j = i;
    // A minus can only begin a number, so "10-5" splits into "10" and "-5" without a separator.
    if (c == '-') ++j;
    size_t digits = j;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
    // A minus with no digit or point after it makes no token. Stepping over one character then
    // keeps the loop moving.
    if (j > digits) {
      out.push_back({false, std::string(s.substr(i, j - i))});
      i = j;
    } else {
      ++i;  // blanks, commas, "+", other letters and exponent letters are skipped
    }
  }
  return out;
}

}  // namespace

// A factor without an offset, so absolute and relative coordinates can share it. With an old width
// of 100 and a new one of 250, 40 becomes 100.
double SVGEdit::scaleX(double v) const { return usable(oldWidth, newWidth) ? v / oldWidth * newWidth : v; }
double SVGEdit::scaleY(double v) const { return usable(oldHeight, newHeight) ? v / oldHeight * newHeight : v; }

// The text is parsed and written anew even when the axis keeps its scale, so its spelling may
// change though its value does not.
std::string SVGEdit::scaledX(std::string_view text) const { return platform::formatNumber(scaleX(platform::parseNumber(text))); }
std::string SVGEdit::scaledY(std::string_view text) const { return platform::formatNumber(scaleY(platform::parseNumber(text))); }

void SVGEdit::scaleAttr(pugi::xml_node el, const char* name, bool xAxis) const {
  pugi::xml_attribute a = el.attribute(name);
  std::string out = xAxis ? scaledX(a.value()) : scaledY(a.value());  // missing reads as 0
  // A missing attribute is added here, so the element afterwards states the value explicitly.
  if (!a) a = el.append_attribute(name);
  a.set_value(out.c_str());
}

std::string SVGEdit::parseTransform(std::string_view piece) const {
  // Zero scales to zero (a negative zero is written "0"): the inner groups of nearly every
  // shape stand at the origin.
  if (piece == "translate(0,0)") return std::string(piece);
  constexpr std::string_view head = "translate(";
  // The length test also protects the subtraction below: a piece longer than the head has room for
  // the closing parenthesis, so the inner length cannot fall below zero.
  if (piece.size() <= head.size() || piece.substr(0, head.size()) != head || piece.back() != ')')
    return std::string(piece);
  std::string_view inner = piece.substr(head.size(), piece.size() - head.size() - 1);
  // The first two comma-separated values; a missing second one reads as 0.
  const size_t comma = inner.find(',');
  std::string_view first = inner.substr(0, comma), second = "0";
  // Without a second comma, find gives npos and the count stays huge, so substr runs to the end.
  // With factors 2 and 3, "translate(10,20)" becomes "translate(20,60)".
  if (comma != std::string_view::npos) second = inner.substr(comma + 1, inner.find(',', comma + 1) - comma - 1);
  std::string out = "translate(";
  out += scaledX(first);
  out += ',';
  out += scaledY(second);
  out += ')';
  return out;
}

std::string SVGEdit::changeTransformList(std::string_view text) const {
  // Every inner group of every shape has one: the pieces are read in place.
  std::string out;
  size_t from = 0;
  while (true) {
    const size_t at = text.find(' ', from);
    // Doubled blanks produce empty pieces, which come back unchanged, so the spacing of the list
    // is preserved.
    out += parseTransform(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    out += ' ';
    from = at + 1;
  }
  return out;
}

std::string SVGEdit::changePoints(std::string_view text) const {
  std::string clean = SVGParser::cleanText(text);
  std::string out;
  bool firstPair = true;
  for (const std::string& pair : StringUtil::split(clean, ' ')) {
    if (!firstPair) out += ' ';
    firstPair = false;
    std::vector<std::string> pieces = StringUtil::split(pair, ',');
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) out += ',';
      const std::string& p = pieces[i];
      double v = platform::parseNumber(p);
      // A zero keeps its original text, since scaling cannot change it, and pieces after the
      // second are copied. With factors 2 and 3, "10,20" becomes "20,60".
      if (i < 2 && v != 0) out += platform::formatNumber(i == 0 ? scaleX(v) : scaleY(v));
      else out += p;
    }
  }
  return out;
}

// Works on tokens, and writes a letter for every group of operands even where the input left it
// out. With factors 2 and 3, "M1 1 2 2" becomes "M2,3L4,6".
std::string SVGEdit::changePathData(std::string_view text) const {
  std::vector<Token> tokens = tokenize(text);
  std::string out;
  size_t i = 0;
  while (i < tokens.size() && !tokens[i].letter) ++i;  // numbers before the first command are dropped
  char current = 0;
  auto value = [&](size_t k) {
    if (k >= tokens.size() || tokens[k].letter) return kNaN;
    return platform::parseNumber(tokens[k].text);
  };
  // For arc flags: the original text is kept, as a flag must not be scaled.
  auto raw = [&](size_t k) -> std::string {
    if (k >= tokens.size() || tokens[k].letter) return "NaN";
    double v = platform::parseNumber(tokens[k].text);
    return std::isnan(v) ? "NaN" : tokens[k].text;
  };
  while (i < tokens.size()) {
    bool further = !tokens[i].letter;
    if (!further) {
      // Stays in force for later groups of numbers that have no letter of their own.
      current = tokens[i].text[0];
      ++i;
    }
    int n = countOf(current);
    if (n == 0) {
      if (further) {
        ++i;  // numbers after Z are dropped
        continue;
      }
      out += current;
      continue;
    }
    size_t s = i;  // the command's tokens are s .. s+n-1, whatever they are
    char letter = current;
    // Further pairs after a move are lines by the SVG path rules. Only the written letter changes;
    // current stays a move, which takes the same two operands.
    if (further && letter == 'M') letter = 'L';
    if (further && letter == 'm') letter = 'l';
    auto X = [&](size_t k) { return platform::formatNumber(scaleX(value(s + k))); };
    auto Y = [&](size_t k) { return platform::formatNumber(scaleY(value(s + k))); };
    out += letter;
    switch (current) {
      case 'M': case 'm': case 'L': case 'l': out += X(0) + "," + Y(1); break;
      case 'T': case 't': out += X(0) + " " + Y(1); break;
      case 'H': case 'h': out += X(0); break;
      case 'V': case 'v': out += Y(0); break;
      case 'C': case 'c': out += X(0) + " " + Y(1) + " " + X(2) + " " + Y(3) + " " + X(4) + " " + Y(5); break;
      case 'S': case 's': case 'Q': case 'q': out += X(0) + " " + Y(1) + " " + X(2) + " " + Y(3); break;
      case 'A': case 'a':
        // Radii and end point are scaled, but the rotation is an angle and is only reformatted.
        out += X(0) + " " + Y(1) + " " + platform::formatNumber(value(s + 2)) + " " + raw(s + 3) + " " + raw(s + 4) +
               " " + X(5) + " " + Y(6);
        break;
      default: break;
    }
    // May pass the end of the tokens when operands are missing; the lambdas check the bound and
    // the loop then stops.
    i = s + static_cast<size_t>(n);
  }
  return out;
}

void SVGEdit::visitChange(pugi::xml_node el) {
  if (!el) return;
  // Iterative walk: hostile documents may nest far deeper than the stack allows.
  std::vector<pugi::xml_node> work{el};
  while (!work.empty()) {
    pugi::xml_node n = work.back();
    work.pop_back();
    std::string_view kind = localName(n);
    bool children = false;
    if (kind == "svg" || kind == "defs" || kind == "symbol") {
      children = true;
    } else if (kind == "g") {
      pugi::xml_attribute t = n.attribute("transform");
      if (t && *t.value()) t.set_value(changeTransformList(t.value()).c_str());
      children = true;
    } else if (kind == "rect") {
      scaleAttr(n, "width", true);
      scaleAttr(n, "height", false);
      // In SVG an absent corner radius follows the other one, so writing 0 for it would make the
      // corners square.
      if (*n.attribute("rx").value()) scaleAttr(n, "rx", true);
      if (*n.attribute("ry").value()) scaleAttr(n, "ry", false);
    } else if (kind == "path") {
      pugi::xml_attribute d = n.attribute("d");
      if (!d) d = n.append_attribute("d");
      d.set_value(changePathData(d.value()).c_str());
    } else if (kind == "polygon" || kind == "polyline") {
      pugi::xml_attribute p = n.attribute("points");
      if (p) p.set_value(changePoints(p.value()).c_str());
    } else if (kind == "line") {
      scaleAttr(n, "x1", true);
      scaleAttr(n, "x2", true);
      scaleAttr(n, "y1", false);
      scaleAttr(n, "y2", false);
    } else if (kind == "circle") {
      scaleAttr(n, "cx", true);
      scaleAttr(n, "cy", false);
      // One radius cannot follow two factors, so the width's is used and the circle stays a
      // circle.
      scaleAttr(n, "r", true);
    } else if (kind == "ellipse") {
      scaleAttr(n, "cx", true);
      scaleAttr(n, "rx", true);
      scaleAttr(n, "cy", false);
      scaleAttr(n, "ry", false);
    } else if (kind == "text" || kind == "tspan") {
      scaleAttr(n, "x", true);
      scaleAttr(n, "y", false);
      children = kind == "text";
    }
    // Kinds not named above also stop here, with their whole subtree left as it was.
    if (!children) continue;
    // Pushed in reverse so that children are rewritten in document order.
    for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
      if (c.type() == pugi::node_element) work.push_back(c);
  }
}

}  // namespace svg
