#pragma once

// Reads the SVG subset of the shape drawings and documents into an object tree.
//
// The reader works on the element it is given, not on a copy: `use` elements are expanded
// in the document itself (each becomes a `g` holding a copy of its target), so the next
// parse of the same element finds plain groups and the change is saved with the document.
// Self-referencing and mutually referencing `use` elements are refused, and the document
// cannot grow past a bound through expansion; the walk has a depth limit.

#include "platform/Matrix.h"
#include "svg/PathCommand.h"
#include "svg/SVGNode.h"

#include <pugixml.hpp>

#include <set>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace svg {

class SVGParser {
 public:
  // Elements nested deeper than this below the element given are not read.
  static constexpr int maxDepth = 64;
  // A parse expands `use` elements only while the element holds fewer nodes than this.
  static constexpr std::size_t maxExpandedNodes = 10000;
  // The object tree holds at most this many nodes; the walk stops adding beyond it.
  static constexpr std::size_t maxTreeNodes = 20000;

  explicit SVGParser(pugi::xml_node element);

  // Expands uses, walks the element, attaches the definitions and gradients to the root.
  // Null when the element yields no node.
  SVGNodePtr parse();

  static std::vector<double> parseArgsData(std::string_view text);
  static std::vector<PathCommand> parsePathData(std::string_view text);
  static std::map<std::string, StyleMap> parseStyles(const pugi::xml_node& element);
  static platform::Matrix parseTransformation(std::string_view text);
  static ViewBox parseViewBox(std::string_view text);
  // Removes carriage returns, tabs and line feeds and "&#xA", turns "&nbsp;" into a blank.
  static std::string cleanText(std::string_view text);

  // The `use` expansion alone (the first step of parse).
  void expandUses();
  SVGNodePtr visit(const pugi::xml_node& element, int depth = 0);
  const std::map<std::string, SVGNodePtr>& definitions() const { return defs_; }

 private:
  SVGNodePtr visitChildren(const pugi::xml_node& element, SVGNodePtr node, int depth);
  void visitDefs(const pugi::xml_node& element, int depth);
  void readGradients(SVGNode& root);
  const GradientRecord* readGradient(SVGNode& root, const std::string& id, std::set<std::string>& reading);
  pugi::xml_node findById(const std::string& id) const;

  pugi::xml_node element_;
  std::map<std::string, SVGNodePtr> defs_;
  std::optional<std::vector<std::string>> gradColor_;
  std::size_t nodes_ = 0;
  std::unordered_map<std::string, pugi::xml_node> idIndex_;
  std::unordered_map<const SVGNode*, std::size_t> defSizes_;
};

}  // namespace svg
