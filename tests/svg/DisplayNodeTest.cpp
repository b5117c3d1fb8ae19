// The display list of a node answers by index from its own list; these cases check that
// the list stays in the scene graph's stacking order through every way children change.

#include "svg/DisplayNode.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using svg::DisplayNode;

struct Family {
  QGraphicsScene scene;
  DisplayNode* parent = new DisplayNode();
  std::vector<DisplayNode*> kids;
  Family() {
    scene.addItem(parent);
    for (int i = 0; i < 4; ++i) {
      auto* k = new DisplayNode();
      k->setName("k" + std::to_string(i));
      parent->addChild(k);
      kids.push_back(k);
    }
  }
};

// The node's answers by index and by child, next to the scene graph's own order.
void expectInStep(const DisplayNode& node) {
  const QList<QGraphicsItem*> truth = node.childItems();
  ASSERT_EQ(node.numChildren(), truth.size());
  for (int i = 0; i < truth.size(); ++i) {
    EXPECT_EQ(node.childAt(i), truth[i]) << "at " << i;
    EXPECT_EQ(node.childIndex(truth[i]), i);
  }
  EXPECT_EQ(node.childAt(-1), nullptr);
  EXPECT_EQ(node.childAt(static_cast<int>(truth.size())), nullptr);
}

struct Change {
  const char* name;
  std::function<void(Family&)> apply;
  std::vector<std::string> order;  // names from lowest to highest
};

std::vector<std::string> names(const DisplayNode& node) {
  std::vector<std::string> out;
  for (int i = 0; i < node.numChildren(); ++i) out.push_back(static_cast<DisplayNode*>(node.childAt(i))->name());
  return out;
}

TEST(DisplayNode, IndexAccessFollowsEveryKindOfChange) {
  const std::vector<Change> changes = {
      {"appended in order", [](Family&) {}, {"k0", "k1", "k2", "k3"}},
      {"removed from the middle", [](Family& f) { f.parent->removeChild(f.kids[1]); delete f.kids[1]; },
       {"k0", "k2", "k3"}},
      {"removed from the top", [](Family& f) { f.parent->removeChild(f.kids[3]); delete f.kids[3]; },
       {"k0", "k1", "k2"}},
      {"deleted without removal", [](Family& f) { delete f.kids[0]; }, {"k1", "k2", "k3"}},
      {"reparented elsewhere", [](Family& f) { f.kids[2]->setParentItem(nullptr); f.scene.addItem(f.kids[2]); },
       {"k0", "k1", "k3"}},
      {"swapped", [](Family& f) { f.parent->swapChildren(f.kids[0], f.kids[2]); }, {"k2", "k1", "k0", "k3"}},
      {"raised", [](Family& f) { f.parent->raiseChild(f.kids[1]); }, {"k0", "k2", "k3", "k1"}},
      {"added again raises", [](Family& f) { f.parent->addChild(f.kids[0]); }, {"k1", "k2", "k3", "k0"}},
      {"z value of a child raised", [](Family& f) { f.kids[0]->setZValue(5); }, {"k1", "k2", "k3", "k0"}},
      {"a new child under a raised z value",
       [](Family& f) {
         f.kids[3]->setZValue(2);
         auto* n = new DisplayNode();
         n->setName("n");
         f.parent->addChild(n);
       },
       {"k0", "k1", "k2", "n", "k3"}},
      {"a child that stacks behind its parent",
       [](Family& f) {
         auto* n = new DisplayNode();
         n->setName("n");
         n->setFlag(QGraphicsItem::ItemStacksBehindParent);
         f.parent->addChild(n);
       },
       {"n", "k0", "k1", "k2", "k3"}},
      {"a child made by its constructor",
       [](Family& f) { (new DisplayNode(f.parent))->setName("n"); }, {"k0", "k1", "k2", "k3", "n"}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    Family f;
    f.parent->numChildren();  // the list is in use before the change
    c.apply(f);
    expectInStep(*f.parent);
    EXPECT_EQ(names(*f.parent), c.order);
  }
}

TEST(DisplayNode, ManyChildrenAddedBetweenReadsStayInOrder) {
  // Glue buttons are added one by one with a read by index between the additions.
  QGraphicsScene scene;
  auto* node = new DisplayNode();
  scene.addItem(node);
  std::vector<QGraphicsItem*> made;
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(node->childAt(i), nullptr);
    auto* k = new DisplayNode();
    node->addChild(k);
    made.push_back(k);
    ASSERT_EQ(node->childAt(i), k);
  }
  expectInStep(*node);
  while (node->numChildren() > 100) delete node->childAt(node->numChildren() - 1);
  expectInStep(*node);
  EXPECT_EQ(node->childAt(99), made[99]);
}

}  // namespace
