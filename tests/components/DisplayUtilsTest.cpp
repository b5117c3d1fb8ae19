/*
 * Checks the static display helpers: emptying containers, copying arrays, making controls, fitting
 * sizes, drawing, placing tooltips and ordering tab stops. Tests that need a stage or event
 * delivery build on KitTest, while the others are plain tests. Expected positions and sizes are
 * worked out from small fixed rectangles, so a changed rule shows up as a different number.
 */
#include "KitFixture.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"

using namespace components;
using platform::Array;
using platform::Record;
using platform::Value;

TEST_F(KitTest, RemoveAllItemsEmptiesAContainerFirstChildFirst) {
  platform::ui::UIComponent box;
  std::vector<QWidget*> order;
  for (int i = 0; i < 5; ++i) {
    auto* c = new QWidget;
    box.addChild(c);
    QObject::connect(c, &QObject::objectNameChanged, [] {});
  }
  // The pointers are kept because child indices shift as soon as the first child is removed.
  std::vector<QWidget*> before;
  for (int i = 0; i < 5; ++i) before.push_back(box.getChildAt(i));
  // The first child leaves first: watch the parent change of each.
  std::vector<int> leftAt;
  // Records the index of each child as it is destroyed, which stands in for the order of removal.
  for (int i = 0; i < 5; ++i)
    QObject::connect(before[i], &QObject::destroyed, [&, i] { leftAt.push_back(i); });
  KVDisplayUtils::removeAllItems(&box);
  EXPECT_EQ(box.numChildren(), 0);
  // The removed children are deleted later through posted events. Delivering those here runs them
  // in the order they were posted, so the recorded indices match the removal order.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(leftAt, (std::vector<int>{0, 1, 2, 3, 4}));
  KVDisplayUtils::removeAllItems(&box);  // empty: nothing happens
  EXPECT_EQ(box.numChildren(), 0);
}

TEST_F(KitTest, RemoveAllItemsOnASkinnableContainerKeepsItsChrome) {
  SkinnableContainer c;
  c.initialize();
  for (int i = 0; i < 3; ++i) c.addElement(new QWidget);
  // Counted with three elements inside and expected to be the same after they go, so elements do
  // not count as direct children of the container.
  const int chrome = c.numChildren();
  KVDisplayUtils::removeAllItems(&c);
  EXPECT_EQ(c.numElements(), 0);
  EXPECT_EQ(c.numChildren(), chrome);
  EXPECT_NE(c.background(), nullptr);
}

// Changing the copy's record to 0 must leave 255 in the source, which a copy sharing its records
// would not do. An absent array stays absent and does not become an empty one.
TEST(DisplayUtils, CloneArrayCopiesDeeply) {
  std::optional<Array> src = Array{Value(Record{{"prop", "fill"}, {"value", 255}})};
  auto copy = KVDisplayUtils::cloneArray(src);
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->size(), 1u);
  EXPECT_EQ((*copy)[0]["prop"].toText(), "fill");
  EXPECT_EQ((*copy)[0]["value"].toNumber(), 255);
  (*copy)[0].set("value", 0);
  EXPECT_EQ((*src)[0]["value"].toNumber(), 255);
  EXPECT_FALSE(KVDisplayUtils::cloneArray(std::nullopt));
}

TEST(DisplayUtils, FactoryMakesSizedControls) {
  // The factory returns a plain pointer to a control without a parent, so the caller owns it; here
  // unique_ptr takes over.
  std::unique_ptr<Label> l(KVDisplayUtils::createLabel("", KVStyleFactory::STYLE_NORMAL_TITLE, 60, 18));
  EXPECT_EQ(l->text(), "");
  EXPECT_EQ(l->styleName(), "normalTitle");
  EXPECT_EQ(l->size(), QSize(60, 18));
  EXPECT_EQ(l->textFormat(), Qt::PlainText);
  std::unique_ptr<Button> b(KVDisplayUtils::createButton("Cancel", 80, 40));
  EXPECT_EQ(b->label(), "Cancel");
  EXPECT_EQ(b->size(), QSize(80, 40));
  std::unique_ptr<NumericStepper> n(KVDisplayUtils::createNumericStepper(50, 20, 7, 1, 10, 0.5));
  EXPECT_EQ(n->value(), 7);
  EXPECT_EQ(n->minimum(), 1);
  EXPECT_EQ(n->maximum(), 10);
  EXPECT_EQ(n->stepSize(), 0.5);
  EXPECT_EQ(KVStyleFactory::getThemeColor(), 0xFFFFFFu);
  // 200 by 100 has to be halved to fit the width of 100, giving 100 by 50. The 20 by 10 case
  // already fits and must not be enlarged.
  auto r = KVDisplayUtils::calculateAspectRatio(200, 100, 100, 100);
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 50);
  r = KVDisplayUtils::calculateAspectRatio(20, 10, 100, 100);
  EXPECT_EQ(r.width, 20);
}

TEST(DisplayUtils, DrawLineOrCurveTo) {
  platform::Graphics g;
  // With true, the first point is the control point of a curve ending at the second. With false,
  // both points are joined by straight lines.
  KVDisplayUtils::drawLineOrCurveTo(true, g, 1, 2, 3, 4);
  KVDisplayUtils::drawLineOrCurveTo(false, g, 5, 6, 7, 8);
  EXPECT_EQ(g.describe(), (std::vector<std::string>{"Q 1 2 3 4", "L 5 6", "L 7 8"}));
}

TEST_F(KitTest, TooltipGoesBelowItsTargetOrAboveWhenThereIsNoRoom) {
  auto* target = new QWidget(stage.get());
  target->setGeometry(100, 100, 40, 20);
  auto* tip = new QWidget(stage.get());
  tip->resize(80, 30);
  auto* label = new QWidget(tip);
  label->setObjectName("label");
  label->resize(70, 20);
  // The tip goes under the target's middle: x is 100 + 40 / 2 = 120 and y is 100 + 20 = 120. It is
  // 30 high and ends at 150, which fits in 600 but not in the 130 given next, so that call places
  // it above.
  KVDisplayUtils::positionCustomTooltip(tip, target, 600, 800);
  EXPECT_EQ(tip->pos(), QPoint(120, 120));
  EXPECT_EQ(tip->property("tooltipStyle").toString(), "bottom");
  // Cleared so the next call chooses afresh; a style that is already set can steer the placement,
  // as the rightPointed case shows.
  tip->setProperty("tooltipStyle", QVariant());
  KVDisplayUtils::positionCustomTooltip(tip, target, 130, 800);
  EXPECT_EQ(tip->property("tooltipStyle").toString(), "top");
  EXPECT_EQ(tip->pos(), QPoint(120, 100 - 20 - 10));
  tip->setProperty("tooltipStyle", "rightPointed");
  KVDisplayUtils::positionCustomTooltip(tip, target, 600, 800);
  EXPECT_EQ(tip->pos(), QPoint(155, 100));
}

TEST_F(KitTest, TabPropertiesOrderTheControls) {
  std::vector<TextInput*> fields;
  for (int i = 0; i < 3; ++i) {
    auto* t = new TextInput(stage.get());
    t->show();
    fields.push_back(t);
  }
  // Numbered out of creation order.
  KVDisplayUtils::setTabProperties(fields[2], true, true, 0);
  KVDisplayUtils::setTabProperties(fields[0], true, true, 1);
  KVDisplayUtils::setTabProperties(fields[1], false, false, 2);
  // Follows Qt's circular focus chain from w, skipping widgets that are hidden or do not accept
  // Tab. Coming back to w means there is no other stop, and the result is null.
  auto nextTabStop = [](QWidget* w) {
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
      if ((n->focusPolicy() & Qt::TabFocus) && n->isVisible()) return n;
    return static_cast<QWidget*>(nullptr);
  };
  // Field 0 follows field 2 although it was created earlier, so the given numbers win over
  // creation order. The settings must reach the inner text display, where focus really sits.
  EXPECT_EQ(nextTabStop(fields[2]->textDisplay()), fields[0]->textDisplay());
  EXPECT_EQ(fields[1]->textDisplay()->focusPolicy(), Qt::NoFocus);
}
