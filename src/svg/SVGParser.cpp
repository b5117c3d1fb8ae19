#include "svg/SVGParser.h"

#include "model/namespaces/KVNamespace.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"
#include "svg/PathRenderer.h"
#include "svg/SVGColor.h"
#include "svg/SVGUtil.h"
#include "svg/StringUtil.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace svg {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using model::kv::localName;
using platform::xml::forEachDescendant;

std::size_t countElements(const pugi::xml_node& root) {
  std::size_t total = 1;
  forEachDescendant(root, [&](const pugi::xml_node&) { ++total; });
  return total;
}

pugi::xml_attribute hrefOf(const pugi::xml_node& n) {
  if (pugi::xml_attribute a = n.attribute("xlink:href")) return a;
  for (pugi::xml_attribute a : n.attributes()) {
    std::string_view name = a.name();
    if (name == "href" || (name.size() > 5 && name.substr(name.size() - 5) == ":href")) return a;
  }
  return {};
}

std::string linkOf(const pugi::xml_node& n) { return StringUtil::ltrim(hrefOf(n).value(), '#'); }

std::string charData(const pugi::xml_node& n) {
  std::string out;
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

void setText(SVGNode& node, const pugi::xml_node& el, const char* name) {
  if (pugi::xml_attribute a = el.attribute(name)) node.attrs[name] = a.value();
}

bool readsZero(const SVGNode& node, const std::string& name) {
  auto it = node.attrs.find(name);
  if (it == node.attrs.end()) return true;
  return it->second.empty() || platform::parseNumber(it->second) == 0;
}

}  // namespace

SVGParser::SVGParser(pugi::xml_node element) : element_(element) {}

std::string SVGParser::cleanText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\t' && c != '\n') out += c;
  out = StringUtil::remove(out, "&#xA");
  return StringUtil::replace(out, "&nbsp;", " ");
}

std::vector<double> SVGParser::parseArgsData(std::string_view text) {
  std::string s;
  s.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '-') s += ',';
    s += c == ' ' ? ',' : c;
  }
  std::vector<double> out;
  for (const std::string& piece : StringUtil::split(s, ',')) {
    if (piece.empty()) continue;
    out.push_back(platform::parseNumber(piece));
  }
  return out;
}

std::vector<PathCommand> SVGParser::parsePathData(std::string_view text) {
  std::string s = cleanText(text);
  std::vector<PathCommand> out;
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 65) ++i;  // numbers before a command are dropped
  while (i < s.size()) {
    size_t j = i + 1;
    while (j < s.size() && static_cast<unsigned char>(s[j]) < 65) ++j;
    out.emplace_back(std::string(1, s[i]), parseArgsData(std::string_view(s).substr(i + 1, j - i - 1)));
    i = j;
  }
  return out;
}

std::map<std::string, StyleMap> SVGParser::parseStyles(const pugi::xml_node& element) {
  std::map<std::string, StyleMap> styles;
  forEachDescendant(element, [&](const pugi::xml_node& n) {
    if (localName(n) != "style") return;
    std::string text = cleanText(charData(n));
    for (const std::string& raw : StringUtil::split(text, '}')) {
      std::string piece = StringUtil::trim(raw);
      size_t open = piece.find('{');
      if (open == std::string::npos) continue;
      std::string selector = StringUtil::trim(piece.substr(0, open));
      size_t next = piece.find('{', open + 1);
      std::string body =
          StringUtil::trim(piece.substr(open + 1, next == std::string::npos ? std::string::npos : next - open - 1));
      StyleMap decl = SVGUtil::styleToObject(body);
      for (const std::string& word : StringUtil::split(selector, ' '))
        if (!word.empty()) styles[word] = decl;
    }
  });
  return styles;
}

platform::Matrix SVGParser::parseTransformation(std::string_view text) {
  platform::Matrix m;
  if (text.empty()) return m;
  std::string t = StringUtil::rtrim(text, ')');
  for (const std::string& piece : StringUtil::split(t, ')')) {
    size_t open = piece.find('(');
    if (open == std::string::npos) continue;
    std::string name = StringUtil::toLower(StringUtil::trim(piece.substr(0, open)));
    std::string args = piece.substr(open + 1);
    if (size_t second = args.find('('); second != std::string::npos) args = args.substr(0, second);
    std::vector<double> n = parseArgsData(args);
    auto arg = [&](size_t i) { return i < n.size() ? n[i] : kNaN; };
    if (name == "matrix") return platform::Matrix{arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)};
    if (name == "translate") {
      m = m.concat({1, 0, 0, 1, arg(0), n.size() > 1 ? n[1] : 0});
    } else if (name == "scale") {
      double sx = arg(0);
      m = m.concat({sx, 0, 0, n.size() > 1 ? n[1] : sx, 0, 0});
    } else if (name == "rotate") {
      MatrixTransformer::rotateAroundExternalPoint(m, 0, 0, arg(0));
    } else if (name == "skewx") {
      MatrixTransformer::setSkewX(m, arg(0));
    } else if (name == "skewy") {
      MatrixTransformer::setSkewY(m, arg(0));
    }
  }
  return m;
}

ViewBox SVGParser::parseViewBox(std::string_view text) {
  if (text.empty()) return {};
  std::vector<std::string> pieces;
  std::string cur;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      pieces.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  pieces.push_back(cur);
  auto num = [&](size_t i) { return i < pieces.size() ? platform::parseNumber(pieces[i]) : kNaN; };
  return ViewBox{num(0), num(1), num(2), num(3)};
}

void SVGParser::expandUses() {
  if (!element_) return;
  std::vector<pugi::xml_node> uses;
  forEachDescendant(element_, [&](const pugi::xml_node& n) {
    if (localName(n) == "use") uses.push_back(n);
  });
  // Nearly every element has none: the ids are gathered only for one that has.
  if (uses.empty()) return;
  std::unordered_map<std::string, pugi::xml_node> firstById;
  forEachDescendant(element_, [&](const pugi::xml_node& n) {
    if (pugi::xml_attribute id = n.attribute("id")) firstById.emplace(id.value(), n);
  });
  std::size_t size = countElements(element_);
  if (size >= maxExpandedNodes) return;  // nothing more may be added

  // A use is refused when following its references (the uses inside its target, theirs,
  // and so on) comes back to a use on the way: expanding it would put a fresh use into the
  // document at every parse, and the page would grow without end.
  std::unordered_map<pugi::xml_node_struct*, pugi::xml_node> target;
  for (const pugi::xml_node& u : uses) {
    auto it = firstById.find(linkOf(u));
    if (it != firstById.end()) target[u.internal_object()] = it->second;
  }
  // The uses inside each target, found once per target (many uses share one).
  std::unordered_map<pugi::xml_node_struct*, std::vector<pugi::xml_node_struct*>> usesInside;
  const std::vector<pugi::xml_node_struct*> none;
  auto successors = [&](pugi::xml_node_struct* u) -> const std::vector<pugi::xml_node_struct*>& {
    auto t = target.find(u);
    if (t == target.end()) return none;
    pugi::xml_node_struct* key = t->second.internal_object();
    auto found = usesInside.find(key);
    if (found != usesInside.end()) return found->second;
    std::vector<pugi::xml_node_struct*> out;
    if (localName(t->second) == "use") out.push_back(key);
    forEachDescendant(t->second, [&](const pugi::xml_node& n) {
      if (localName(n) == "use") out.push_back(n.internal_object());
    });
    return usesInside.emplace(key, std::move(out)).first->second;
  };
  enum State : char { Unseen, Open, Fine, Refused };
  std::unordered_map<pugi::xml_node_struct*, State> state;
  for (const pugi::xml_node& start : uses) {
    if (state[start.internal_object()] != Unseen) continue;
    struct Frame {
      pugi::xml_node_struct* node;
      size_t next;
      bool refused;
    };
    std::vector<Frame> stack{{start.internal_object(), 0, false}};
    state[start.internal_object()] = Open;
    while (!stack.empty()) {
      Frame& f = stack.back();
      const auto& succ = successors(f.node);
      if (f.next < succ.size()) {
        pugi::xml_node_struct* s = succ[f.next++];
        State st = state[s];
        if (st == Unseen) {
          state[s] = Open;
          stack.push_back({s, 0, false});
        } else if (st == Open) {
          // A cycle: everything on the stack from that use up is on it.
          for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            it->refused = true;
            if (it->node == s) break;
          }
        } else if (st == Refused) {
          f.refused = true;
        }
        continue;
      }
      state[f.node] = f.refused ? Refused : Fine;
      bool refused = f.refused;
      stack.pop_back();
      if (refused && !stack.empty()) stack.back().refused = true;
    }
  }

  // Target sizes, counted once until the next expansion changes the document.
  std::unordered_map<pugi::xml_node_struct*, std::size_t> sizes;
  for (pugi::xml_node u : uses) {
    auto t = target.find(u.internal_object());
    if (t == target.end() || state[u.internal_object()] == Refused) continue;
    auto known = sizes.find(t->second.internal_object());
    std::size_t added = known != sizes.end() ? known->second : countElements(t->second);
    sizes[t->second.internal_object()] = added;
    if (size + added > maxExpandedNodes) continue;
    sizes.clear();
    std::string name = u.name();
    size_t colon = name.find(':');
    u.set_name((colon == std::string::npos ? std::string() : name.substr(0, colon + 1)) .append("g").c_str());
    u.remove_attribute(hrefOf(u));
    u.append_copy(t->second);
    size += added;
  }
}

SVGNodePtr SVGParser::parse() {
  if (!element_) return nullptr;
  expandUses();
  nodes_ = 0;
  SVGNodePtr root = visit(element_, 0);
  if (!root) return nullptr;
  root->defs = defs_;
  root->gradColor = gradColor_;
  readGradients(*root);
  return root;
}

SVGNodePtr SVGParser::visitChildren(const pugi::xml_node& element, SVGNodePtr node, int depth) {
  for (pugi::xml_node c : element.children()) {
    if (c.type() != pugi::node_element) continue;
    SVGNodePtr child = visit(c, depth + 1);
    if (!child) continue;
    child->parent = node.get();
    node->children.push_back(std::move(child));
  }
  return node;
}

void SVGParser::visitDefs(const pugi::xml_node& element, int depth) {
  for (pugi::xml_node c : element.children()) {
    if (c.type() != pugi::node_element) continue;
    SVGNodePtr child = visit(c, depth + 1);
    if (localName(c) == "filter") gradColor_ = StringUtil::split(c.attribute("id").value(), '-');
    if (child) defs_[child->id] = child;
  }
}

SVGNodePtr SVGParser::visit(const pugi::xml_node& el, int depth) {
  if (!el || depth > maxDepth || nodes_ >= maxTreeNodes) return nullptr;
  std::string_view kind = localName(el);
  SVGNodePtr node;
  auto make = [&] {
    ++nodes_;
    node = std::make_shared<SVGNode>();
  };

  if (kind == "svg") {
    make();
    node->viewBox = parseViewBox(el.attribute("viewBox").value());
    node->styles = parseStyles(el);
    visitChildren(el, node, depth);
  } else if (kind == "g" || kind == "symbol") {
    make();
    visitChildren(el, node, depth);
  } else if (kind == "rect") {
    make();
    for (const char* a : {"width", "height", "rx", "ry"}) setText(*node, el, a);
    node->isRound = el.attribute("rx") || el.attribute("ry");
    bool rxZero = readsZero(*node, "rx"), ryZero = readsZero(*node, "ry");
    if (node->has("rx") && rxZero && !ryZero) node->attrs["rx"] = node->attrs["ry"];
    else if (node->has("ry") && ryZero && !rxZero) node->attrs["ry"] = node->attrs["rx"];
  } else if (kind == "path") {
    make();
    node->d = parsePathData(el.attribute("d").value());
  } else if (kind == "polygon" || kind == "polyline") {
    make();
    node->points = parseArgsData(el.attribute("points").value());
  } else if (kind == "line") {
    make();
    for (const char* a : {"x1", "y1", "x2", "y2"}) setText(*node, el, a);
  } else if (kind == "circle") {
    make();
    for (const char* a : {"cx", "cy", "r"}) setText(*node, el, a);
  } else if (kind == "ellipse") {
    make();
    for (const char* a : {"cx", "cy", "rx", "ry"}) setText(*node, el, a);
  } else if (kind == "text") {
    make();
    node->attrs["x"] = el.attribute("x") ? el.attribute("x").value() : "0";
    node->attrs["y"] = el.attribute("y") ? el.attribute("y").value() : "0";
    for (pugi::xml_node c : el.children()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        auto piece = std::make_shared<SVGNode>();
        ++nodes_;
        piece->type = "#text";
        piece->text = c.value();
        piece->parent = node.get();
        node->children.push_back(std::move(piece));
      } else if (c.type() == pugi::node_element) {
        SVGNodePtr child = visit(c, depth + 1);
        if (!child) continue;
        child->parent = node.get();
        node->children.push_back(std::move(child));
      }
    }
  } else if (kind == "tspan" || kind == "filter") {
    make();
  } else if (kind == "use") {
    auto it = defs_.find(linkOf(el));
    if (it == defs_.end()) return nullptr;
    auto known = defSizes_.find(it->second.get());
    std::size_t size = known != defSizes_.end() ? known->second : (defSizes_[it->second.get()] = it->second->count());
    if (nodes_ + size > maxTreeNodes) return nullptr;
    nodes_ += size;
    node = it->second->clone();
    node->id = el.attribute("id").value();
    node->style = SVGUtil::mergeObjectStyles(SVGUtil::presentationStyleToObject(el),
                                             SVGUtil::styleToObject(el.attribute("style").value()));
    if (pugi::xml_attribute c = el.attribute("class")) node->cls = c.value();
    if (pugi::xml_attribute t = el.attribute("transform")) node->transform = parseTransformation(t.value());
    return node;
  } else if (kind == "defs") {
    visitDefs(el, depth);
    return nullptr;
  } else if (kind == "clipPath") {
    for (pugi::xml_node c : el.children())
      if (c.type() == pugi::node_element) visit(c, depth + 1);
    return nullptr;
  } else {
    return nullptr;
  }

  node->type = std::string(kind);
  node->id = el.attribute("id").value();
  node->style = SVGUtil::mergeObjectStyles(SVGUtil::presentationStyleToObject(el),
                                           SVGUtil::styleToObject(el.attribute("style").value()));
  if (pugi::xml_attribute c = el.attribute("class")) node->cls = c.value();
  if (pugi::xml_attribute t = el.attribute("transform")) node->transform = parseTransformation(t.value());
  return node;
}

pugi::xml_node SVGParser::findById(const std::string& id) const {
  auto it = idIndex_.find(id);
  return it == idIndex_.end() ? pugi::xml_node() : it->second;
}

void SVGParser::readGradients(SVGNode& root) {
  std::vector<std::string> ids;
  idIndex_.clear();
  forEachDescendant(element_, [&](const pugi::xml_node& n) {
    if (pugi::xml_attribute id = n.attribute("id")) idIndex_.emplace(id.value(), n);
    std::string name = StringUtil::toLower(localName(n));
    if (name != "lineargradient" && name != "radialgradient") return;
    pugi::xml_attribute id = n.attribute("id");
    if (id) ids.push_back(id.value());
  });
  for (const std::string& id : ids) {
    std::set<std::string> reading;
    readGradient(root, id, reading);
  }
}

const GradientRecord* SVGParser::readGradient(SVGNode& root, const std::string& rawId, std::set<std::string>& reading) {
  std::string id = StringUtil::ltrim(rawId, '#');
  if (auto it = root.gradients.find(id); it != root.gradients.end()) return &it->second;
  if (id.empty() || reading.count(id)) return nullptr;
  pugi::xml_node el = findById(id);
  if (!el) return nullptr;
  std::string kind = StringUtil::toLower(localName(el));
  if (kind != "lineargradient" && kind != "radialgradient") return nullptr;
  reading.insert(id);

  GradientRecord rec;
  if (pugi::xml_attribute href = hrefOf(el)) {
    if (const GradientRecord* base = readGradient(root, href.value(), reading)) rec = *base;
  }
  rec.type = kind == "lineargradient" ? "linear" : "radial";
  auto coord = [&](const char* name, const std::string& fallback) {
    if (pugi::xml_attribute a = el.attribute(name)) rec.coords[name] = a.value();
    else if (!rec.coords.count(name)) rec.coords[name] = fallback;
  };
  if (rec.type == "linear") {
    coord("x1", "0%");
    coord("y1", "0%");
    coord("x2", "100%");
    coord("y2", "0%");
  } else {
    coord("cx", "50%");
    coord("cy", "50%");
    coord("r", "50%");
    coord("fx", rec.coords["cx"]);
    coord("fy", rec.coords["cy"]);
  }
  std::string spread = el.attribute("spreadMethod").value();
  rec.spreadMethod = spread == "reflect" || spread == "repeat" ? spread : "pad";

  std::vector<std::uint32_t> colors;
  std::vector<double> alphas, ratios;
  for (pugi::xml_node s : el.children()) {
    if (s.type() != pugi::node_element || localName(s) != "stop") continue;
    StyleMap st;
    if (pugi::xml_attribute a = s.attribute("stop-opacity")) st["stop-opacity"] = a.value();
    if (pugi::xml_attribute a = s.attribute("stop-color")) st["stop-color"] = a.value();
    st = SVGUtil::mergeObjectStyles(st, SVGUtil::styleToObject(s.attribute("style").value()));
    auto c = st.find("stop-color");
    colors.push_back(c == st.end() ? 0 : SVGColor::parseToInt(c->second));
    auto o = st.find("stop-opacity");
    alphas.push_back(o == st.end() ? 1 : platform::parseNumber(o->second));
    double ratio = 0;
    if (pugi::xml_attribute off = s.attribute("offset")) {
      std::string text = off.value();
      ratio = platform::parseNumber(StringUtil::rtrim(text, '%'));
      if (text.find('%') != std::string::npos) ratio /= 100;
    }
    ratios.push_back(ratio * 255);
  }
  if (!colors.empty()) {
    rec.colors = std::move(colors);
    rec.alphas = std::move(alphas);
    rec.ratios = std::move(ratios);
  }
  reading.erase(id);
  return &(root.gradients[id] = std::move(rec));
}

}  // namespace svg
