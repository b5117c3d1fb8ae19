#include "view/ShapeBoxIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using view::ShapeBoxIndex;

std::vector<int> orders(const std::vector<const ShapeBoxIndex::Entry*>& found) {
  std::vector<int> out;
  for (auto* e : found) out.push_back(e->order);
  return out;
}

// Boxes chosen around cell edges (256) and below zero, where a cell look-up goes wrong first.
class ShapeBoxIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    index.reset();
    index.add(nullptr, 240, 10, 30, 30);      // 0: straddles x = 256
    index.add(nullptr, -40, -40, 20, 20);     // 1: below zero on both axes
    index.add(nullptr, 600, 600, -100, -50);  // 2: negative size, box 500..600 x 550..600
    index.add(nullptr, 250, 12, 5, 5);        // 3: inside the first, added later
    index.add(nullptr, 0, 0, 1e9, 10);        // 4: wider than any cell range
    index.add(nullptr, std::numeric_limits<double>::quiet_NaN(), 0, 10, 10);  // 5: damaged
  }
  ShapeBoxIndex index;
};

TEST_F(ShapeBoxIndexTest, AnswersHoldEveryBoxNearThePointInPageOrder) {
  struct Case {
    double x, y, slack;
    std::vector<int> mustHold;
  };
  const Case cases[] = {
      {262, 20, 0, {0, 3, 4}},     // right of the cell edge, in both stacked boxes
      {250, 20, 0, {0, 3, 4}},     // left of it
      {-30, -30, 10, {1}},         // negative cells
      {-57, -30, 18, {1}},         // within the largest slack of box 1
      {550, 575, 0, {2}},          // inside a box given with a negative size
      {1000, 5, 0, {4}},           // far along the very wide box
  };
  for (const Case& c : cases) {
    auto found = orders(index.near(c.x, c.y, c.slack));
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << c.x << "," << c.y;
    for (int want : c.mustHold)
      EXPECT_NE(std::find(found.begin(), found.end(), want), found.end()) << c.x << "," << c.y << " misses " << want;
  }
  // Far from everything only the boxes that go to every answer come back.
  auto far = orders(index.near(3000, 3000, 10));
  EXPECT_EQ(std::count_if(far.begin(), far.end(), [](int o) { return o <= 3; }), 0);
}

TEST_F(ShapeBoxIndexTest, ASlackAboveTheCellMarginOrAnOddPointGetsEveryBox) {
  EXPECT_EQ(index.near(3000, 3000, ShapeBoxIndex::kMaxSlack + 1).size(), 6u);
  EXPECT_EQ(index.near(std::nan(""), 0, 10).size(), 6u);
  EXPECT_EQ(index.near(1e300, 0, 10).size(), 6u);
}

TEST_F(ShapeBoxIndexTest, ClearedIndexIsInvalidAndEmpty) {
  EXPECT_TRUE(index.valid());
  index.clear();
  EXPECT_FALSE(index.valid());
  EXPECT_TRUE(index.near(250, 20, 0).empty());
}

}  // namespace
