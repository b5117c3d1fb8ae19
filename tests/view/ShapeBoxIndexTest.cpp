#include "view/ShapeBoxIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using view::ShapeBoxIndex;

std::vector<int> orders(const std::vector<int>& found) { return found; }

// Boxes chosen around cell edges (256) and below zero, where a cell look-up goes wrong first.
class ShapeBoxIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    index.place(0, 240, 10, 30, 30);      // straddles x = 256
    index.place(1, -40, -40, 20, 20);     // below zero on both axes
    index.place(2, 600, 600, -100, -50);  // negative size, box 500..600 x 550..600
    index.place(3, 250, 12, 5, 5);        // inside the first
    index.place(4, 0, 0, 1e9, 10);        // wider than any cell range
    index.place(5, std::numeric_limits<double>::quiet_NaN(), 0, 10, 10);  // damaged
  }
  ShapeBoxIndex index;
};

TEST_F(ShapeBoxIndexTest, AnswersHoldEveryBoxNearThePointAscending) {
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

TEST_F(ShapeBoxIndexTest, APlacedAgainOrRemovedBoxLeavesItsOldCells) {
  auto has = [&](double x, double y, int key) {
    auto found = index.near(x, y, 0);
    return std::find(found.begin(), found.end(), key) != found.end();
  };
  index.place(1, 2000, 2000, 20, 20);  // moved far away
  EXPECT_FALSE(has(-30, -30, 1));
  EXPECT_TRUE(has(2010, 2010, 1));
  index.place(5, 700, 700, 10, 10);  // mended: now in cells like any other box
  EXPECT_FALSE(has(3000, 3000, 5));
  EXPECT_TRUE(has(705, 705, 5));
  index.remove(0);
  index.remove(0);  // twice is harmless
  EXPECT_FALSE(has(262, 20, 0));
  EXPECT_TRUE(has(252, 14, 3));
  EXPECT_EQ(index.size(), 5u);
  EXPECT_FALSE(index.holds(0));
  index.clear();
  EXPECT_EQ(index.size(), 0u);
  EXPECT_TRUE(index.near(250, 20, 0).empty());
}

}  // namespace
