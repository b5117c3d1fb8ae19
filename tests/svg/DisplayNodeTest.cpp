// The display list of a node answers by index from its own list; these cases check that
// the list stays in the scene graph's stacking order through every way children change.

#include "svg/DisplayNode.h"
#include "support/RepaintWatch.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>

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

// ---- Nodes that draw nothing ---------------------------------------------------------------

// A node that counts its paints.
class CountingNode : public DisplayNode {
 public:
  int paints = 0;
  void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override {
    ++paints;
    DisplayNode::paint(p, o, w);
  }
};

using Drawing = std::function<void(platform::Graphics&)>;

void redRect(platform::Graphics& g) {
  g.lineStyle(2, 0x0000FF, 1);
  g.beginFill(0xFF0000, 1);
  g.drawRect(20, 30, 60, 40);
  g.endFill();
}
void touchArea(platform::Graphics& g) {
  g.lineStyle(20, 0xFF0000, 0);
  g.beginFill(0xCCCCCC, 0);
  g.drawRect(20, 30, 60, 40);
  g.endFill();
}
void movedRect(platform::Graphics& g) {
  g.beginFill(0x00FF00, 1);
  g.drawRect(50, 10, 30, 30);
  g.endFill();
}
void nothing(platform::Graphics&) {}

// A scene shown in a view, with one node drawn by `d` under a parent that draws nothing.
struct Shown {
  QGraphicsScene scene{0, 0, 160, 120};
  QGraphicsView view{&scene};
  DisplayNode* parent = new DisplayNode();
  CountingNode* node = new CountingNode();
  explicit Shown(const Drawing& d) {
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(160, 120);
    scene.addItem(parent);
    parent->setPos(10, 5);
    parent->addChild(node);
    draw(d);
    view.show();
    settle();
  }
  void draw(const Drawing& d) {
    node->graphics().clear();
    d(node->graphics());
    node->graphicsChanged();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QImage shot() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST(DisplayNode, ANodeThatDrawsNothingIsLeftOutOfPaintsAndRepaintsWhereItDrew) {
  struct Case {
    const char* name;
    Drawing from, to;
  };
  const std::vector<Case> cases = {
      {"drawn, then cleared", redRect, nothing},
      {"drawn, then only a touch area", redRect, touchArea},
      {"nothing, then drawn", nothing, redRect},
      {"a touch area, then drawn", touchArea, redRect},
      {"drawn, then drawn elsewhere", redRect, movedRect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s(c.from);
    const QImage before = s.shot();
    testsupport::PaintWatch watch;
    s.view.viewport()->installEventFilter(&watch);
    s.draw(c.to);
    s.settle();
    s.view.viewport()->removeEventFilter(&watch);
    const QImage after = s.shot();
    // The screen keeps its old pixels outside what was repainted: every pixel that changed
    // must lie in the repainted area.
    const auto [changed, missed] = testsupport::screenChange(before, after, watch.painted);
    EXPECT_GT(changed, 0);
    EXPECT_EQ(missed, 0);
    // And the view shows what a node made with the final drawing shows.
    Shown fresh(c.to);
    EXPECT_EQ(after, fresh.shot());
    // A node painting no pixel is not painted at all; one that draws is.
    platform::Graphics probe;
    c.to(probe);
    s.node->paints = 0;
    s.shot();
    EXPECT_EQ(s.node->paints > 0, !probe.paintsNothing());
  }
}

TEST(DisplayNode, ATouchAreaThatDrawsNothingStillTakesTouches) {
  Shown s(touchArea);
  s.node->paints = 0;
  s.shot();
  EXPECT_EQ(s.node->paints, 0);
  // In the parent's coordinates the area is at (20, 30) to (80, 70), the parent at (10, 5).
  const QList<QGraphicsItem*> hit = s.scene.items(QPointF(10 + 50, 5 + 50));
  EXPECT_TRUE(hit.contains(s.node));
  EXPECT_FALSE(s.scene.items(QPointF(10 + 5, 5 + 5)).contains(s.node));
  // On the stroke of the touch line, outside the filled box.
  EXPECT_TRUE(s.scene.items(QPointF(10 + 20 - 6, 5 + 50)).contains(s.node));
}

}  // namespace
