/*
 * Copies and counts node trees with explicit work lists in place of recursion.
 */
#include "svg/SVGNode.h"

#include <utility>
#include <vector>

namespace svg {

SVGNodePtr SVGNode::clone() const {
  // Iterative, so that a deep tree cannot exhaust the stack.
  auto root = std::make_shared<SVGNode>(*this);
  root->parent = nullptr;
  std::vector<SVGNode*> work{root.get()};
  while (!work.empty()) {
    SVGNode* n = work.back();
    work.pop_back();
    for (auto& child : n->children) {
      // The copied node still shares its children with the source. Replacing each pointer here,
      // before the child is queued, separates the levels one by one and leaves the source
      // unchanged.
      child = std::make_shared<SVGNode>(*child);
      child->parent = n;
      work.push_back(child.get());
    }
  }
  return root;
}

std::size_t SVGNode::count() const {
  std::size_t total = 0;
  std::vector<const SVGNode*> work{this};
  while (!work.empty()) {
    const SVGNode* n = work.back();
    work.pop_back();
    ++total;
    for (auto& child : n->children) work.push_back(child.get());
  }
  return total;
}

}  // namespace svg
