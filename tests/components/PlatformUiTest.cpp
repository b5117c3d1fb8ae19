// The component life cycle, the pop-up manager and tweens.
#include "platform/Clock.h"
#include "platform/ui/DisplayEffect.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UIComponent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <memory>

using platform::Clock;
using platform::ui::PopUpManager;
using platform::ui::Tween;
using platform::ui::UIComponent;

namespace {

// Puts the shared clock under manual control, so frames and tweens progress when a test calls
// advance. Each test starts from a reset clock, and posted deletions are carried out before the
// final reset.
class ManualClock : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::instance().reset();
    Clock::instance().setManual(true);
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::instance().reset();
  }
};

// Counts the two overridden steps of the component life cycle and keeps the size handed to the
// latest layout. No widget has a size of -1, so these starting values reveal a layout that never
// ran.
class Probe : public UIComponent {
 public:
  int created = 0, layouts = 0;
  double lastW = -1, lastH = -1;

 protected:
  void createChildren() override {
    ++created;
    addChild(new UIComponent);
  }
  void updateDisplayList(double w, double h) override {
    ++layouts;
    lastW = w;
    lastH = h;
  }
};

}  // namespace

TEST_F(ManualClock, ChildrenAreMadeOnceAndLayoutIsDeferredToTheNextFrame) {
  Probe p;
  p.resize(120, 80);
  int done = 0;
  p.addEventListener(UIComponent::EVENT_UPDATE_COMPLETE, [&](platform::Event&) { ++done; });
  p.initialize();
  // The repeated call has to find the children already made; otherwise created would be 2 and the
  // component would hold two children.
  p.initialize();
  p.show();
  EXPECT_EQ(p.created, 1);
  EXPECT_EQ(p.numChildren(), 1);
  EXPECT_EQ(p.layouts, 0);
  // Two requests before the next frame collapse into one layout pass, and the completion event is
  // sent once for that pass.
  p.invalidateDisplayList();
  p.invalidateDisplayList();
  Clock::instance().advance(50);
  EXPECT_EQ(p.layouts, 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(p.lastW, 120);
  // A change of size is enough to request a pass; no explicit invalidation is needed.
  p.resize(200, 90);
  Clock::instance().advance(50);
  EXPECT_EQ(p.layouts, 2);
  EXPECT_EQ(p.lastH, 90);
}

TEST_F(ManualClock, BubblingEventsReachTheContainersAndClicksComeFromRealPresses) {
  UIComponent outer;
  outer.resize(100, 100);
  auto* mid = new QWidget;  // a plain widget between two components
  outer.addChild(mid);
  mid->setGeometry(0, 0, 100, 100);
  // The Qt parent is mid, which is not a component and cannot take part in the bubbling. The event
  // has to pass over it, so parentDispatcher gives outer.
  auto* inner = new UIComponent(mid);
  inner->setGeometry(10, 10, 30, 30);
  outer.show();
  std::vector<std::string> seen;
  // The container's listener still sees the pressed component as the target. The order of the
  // entries in seen shows that the target hears the event before its container does.
  outer.addEventListener("click", [&](platform::Event& e) {
    seen.push_back("outer:" + std::string(e.target() == inner ? "inner" : "other"));
  });
  inner->addEventListener("click", [&](platform::Event&) { seen.push_back("inner"); });
  QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "inner");
  EXPECT_EQ(seen[1], "outer:inner");
  EXPECT_EQ(inner->parentDispatcher(), &outer);
}

TEST_F(ManualClock, RemoveAllItemsDetachesListenersAndEmptiesTheComponent) {
  // Counts calls of the hook that removeAllItems uses for detaching listeners. It runs once for
  // the whole component, not once for each of the five children.
  struct Panel : UIComponent {
    int removed = 0;
    void removeEvents() override { ++removed; }
  } panel;
  for (int i = 0; i < 5; ++i) panel.addChild(new UIComponent);
  panel.removeAllItems();
  EXPECT_EQ(panel.removed, 1);
  EXPECT_EQ(panel.numChildren(), 0);
}

TEST_F(ManualClock, ModalPopUpSitsOverAnInputEatingCoverAndHearsPressesOutside) {
  QWidget root;
  root.resize(400, 300);
  auto* underneath = new UIComponent(&root);
  underneath->setGeometry(0, 0, 400, 300);
  int underneathClicks = 0;
  underneath->addEventListener("click", [&](platform::Event&) { ++underneathClicks; });
  root.show();
  PopUpManager::setRoot(&root);

  auto* popup = new UIComponent;
  popup->resize(100, 50);
  PopUpManager::addPopUp(popup, &root, true);
  PopUpManager::centerPopUp(popup);
  EXPECT_EQ(popup->parentWidget(), &root);
  // Centred in the 400 by 300 root: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
  EXPECT_EQ(popup->geometry(), QRect(150, 125, 100, 50));
  QWidget* cover = PopUpManager::coverOf(popup);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->geometry(), root.rect());

  QWidget* pressed = nullptr;
  popup->addEventListener(PopUpManager::EVENT_MOUSE_DOWN_OUTSIDE, [&](platform::Event& e) {
    // The widget that was pressed travels in the event's data, so a listener can tell the cover
    // from other targets.
    pressed = e.data()["relatedObject"].as<QWidget*>();
  });
  // A press on the cover, where the widget underneath lies.
  QWidget* hit = root.childAt(10, 10);
  // QTest delivers a click to whatever widget it is given, even one that is covered. The hit test
  // is therefore what proves that the cover lies on top; the click then goes to the widget it
  // found.
  EXPECT_EQ(hit, cover);
  QTest::mouseClick(hit, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(underneathClicks, 0);
  EXPECT_EQ(pressed, cover);
  // Cleared so that the next check can tell a new notification from the old one: a press on the
  // pop-up itself is not an outside press.
  pressed = nullptr;
  QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(pressed, nullptr);

  // A widget added to the root later stays below the pop-up.
  auto* late = new QWidget(&root);
  late->show();
  EXPECT_EQ(root.childAt(200, 150), popup);

  PopUpManager::removePopUp(popup);
  // Carries out any deletions posted by the removal before the next hit test asks what lies at
  // (10, 10).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(PopUpManager::popUps().empty());
  // This widget was never placed, so it sits in the root's top left corner and would take the hit
  // at (10, 10) in place of the component underneath.
  late->hide();
  QTest::mouseClick(root.childAt(10, 10), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(underneathClicks, 1);
  // The root is a local variable, so the manager has to let go of its pointer before the test
  // returns.
  PopUpManager::setRoot(nullptr);
}

TEST_F(ManualClock, NonModalPopUpIsToldOfPressesOutsideWithTheObjectPressed) {
  QWidget root;
  root.resize(300, 300);
  auto* other = new UIComponent(&root);
  other->setGeometry(0, 0, 50, 50);
  root.show();
  auto* menu = new UIComponent;
  menu->resize(80, 80);
  PopUpManager::addPopUp(menu, &root, false);
  menu->move(100, 100);
  QWidget* got = nullptr;
  int count = 0;
  // A handler set here is given the pressed widget directly, without a listener on the pop-up or a
  // look into event data.
  PopUpManager::setOutsidePressHandler(menu, [&](QWidget* w) {
    got = w;
    ++count;
  });
  int otherClicks = 0;
  other->addEventListener("click", [&](platform::Event&) { ++otherClicks; });
  QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(got, other);
  EXPECT_EQ(otherClicks, 1);  // not modal: the press goes on to its target
  PopUpManager::removePopUp(menu);
}

TEST_F(ManualClock, TweenRunsOverItsDurationWithTheEndExactlyOnTime) {
  QWidget w;
  w.setGeometry(0, 100, 10, 10);
  Tween t(&w);
  // The arguments are start and end, so the widget travels up from 100 to 0.
  t.moveY(100, 0);
  t.setDuration(300);
  int ends = 0;
  t.onEnd([&] { ++ends; });
  t.play();
  Clock::instance().advance(150);
  // Halfway through, the position only has to lie between the two ends, which leaves the easing
  // curve open.
  EXPECT_GT(w.y(), 0);
  EXPECT_LT(w.y(), 100);
  // 150 + 149 = 299 ms, one short of the duration. The last millisecond both brings the widget to
  // its exact end position and calls the end function.
  Clock::instance().advance(149);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(t.isPlaying());
  Clock::instance().advance(1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(w.y(), 0);
  EXPECT_FALSE(t.isPlaying());
}

TEST_F(ManualClock, TweenStopHaltsSilentlyAndEndJumpsToTheEnd) {
  QWidget w;
  w.setGeometry(0, 0, 10, 10);
  Tween t(&w);
  EXPECT_EQ(t.duration(), Tween::DEFAULT_DURATION);
  t.moveX(0, 100);
  t.fade(1, 0);
  int ends = 0;
  t.onEnd([&] { ++ends; });
  t.play();
  // This has to stay below DEFAULT_DURATION, or the tween would end by itself before stop is
  // called and ends would already be 1.
  Clock::instance().advance(100);
  t.stop();
  // Read after stop, because the distance covered in 100 ms depends on the easing. What matters is
  // that another second no longer changes it.
  const int x = w.x();
  Clock::instance().advance(1000);
  EXPECT_EQ(w.x(), x);
  EXPECT_EQ(ends, 0);
  t.play();
  // Unlike stop, end takes the move and the fade to their final values and does call the end
  // function. The replay before it shows that a stopped tween can be started again.
  t.end();
  EXPECT_EQ(w.x(), 100);
  EXPECT_EQ(platform::ui::alpha(&w), 0);
  EXPECT_EQ(ends, 1);
}

// The start's picture waits while anything slides: every way a tween stops playing must
// count, or the wait never ends; a replay must not count twice.
TEST_F(ManualClock, AnyPlayingFollowsEveryTweenThroughReplayStopEndAndDestruction) {
  QWidget w;
  w.setGeometry(0, 0, 10, 10);
  EXPECT_FALSE(Tween::anyPlaying());
  Tween a(&w), b(&w);
  a.moveX(0, 100);
  a.setDuration(300);
  b.moveY(0, 100);
  a.play();
  // Were this second play counted separately, the single end at 300 ms would take away only one of
  // two, and anyPlaying would stay true for good.
  a.play();
  b.play();
  EXPECT_TRUE(Tween::anyPlaying());
  // One of two running tweens stops, so the answer has to remain true because of a.
  b.stop();
  EXPECT_TRUE(Tween::anyPlaying());
  Clock::instance().advance(300);  // a ends on time
  EXPECT_FALSE(Tween::anyPlaying());
  b.play();
  b.end();
  EXPECT_FALSE(Tween::anyPlaying());
  {
    // Goes out of scope while still playing, so its destructor is the only thing that can take it
    // off the count.
    Tween gone(&w);
    gone.fade(1, 0);
    gone.play();
    EXPECT_TRUE(Tween::anyPlaying());
  }
  EXPECT_FALSE(Tween::anyPlaying());
}

TEST(DisplayEffect, DropShadowFallsDownwardsAndInnerShadowStaysInside) {
  QImage src(40, 40, QImage::Format_ARGB32_Premultiplied);
  src.fill(Qt::transparent);
  {
    // The braces end the painter before the image is read and copied; QPainter has to be finished
    // with an image before others use it.
    QPainter p(&src);
    p.fillRect(QRect(10, 10, 20, 20), Qt::white);
  }
  // A distance of 4 at 90 degrees moves the shadow straight down. The square covers rows 10 to 29
  // and its shadow rows 14 to 33, so row 32 holds shadow alone, row 20 shows the white square on
  // top and row 8 stays empty.
  auto out = platform::ui::applyFilters(src, {platform::ui::Filter::dropShadow(4, 90, 0x000000, 1, 0, 0, 1, 1)});
  // Below the square: shadow; above it: nothing.
  EXPECT_EQ(qAlpha(out.pixel(20, 32)), 255);
  EXPECT_EQ(qRed(out.pixel(20, 32)), 0);
  EXPECT_EQ(qAlpha(out.pixel(20, 8)), 0);
  EXPECT_EQ(qRed(out.pixel(20, 20)), 255);

  // The final true turns the shadow inwards. Shifted down by 2, it darkens rows 10 and 11 and
  // leaves row 25 white.
  auto inner = platform::ui::applyFilters(src, {platform::ui::Filter::dropShadow(2, 90, 0x000000, 1, 0, 0, 1, 1, true)});
  // Top rows of the square darken, nothing spills outside.
  EXPECT_LT(qRed(inner.pixel(20, 10)), 10);
  EXPECT_EQ(qRed(inner.pixel(20, 25)), 255);
  EXPECT_EQ(qAlpha(inner.pixel(20, 5)), 0);
}

TEST(DisplayEffect, BlurSpreadsAndColourTransformRecolours) {
  QImage src(21, 1, QImage::Format_ARGB32_Premultiplied);
  src.fill(Qt::transparent);
  src.setPixel(10, 0, qRgba(255, 255, 255, 255));
  // A box 5 wide shares one opaque pixel among five: 255 / 5 = 51 for x from 8 to 12, and nothing
  // from 13 on.
  QImage b = platform::ui::blurAlpha(src, 5, 1, 1);
  EXPECT_NEAR(qAlpha(b.pixel(10, 0)), 51, 1);
  EXPECT_NEAR(qAlpha(b.pixel(12, 0)), 51, 1);
  EXPECT_EQ(qAlpha(b.pixel(13, 0)), 0);
  QImage c = platform::ui::applyColorTransform(src, platform::ui::ColorTransform::solid(0x4FBC2F));
  // The mask drops the alpha byte, so only the colour is compared. Alpha is kept by the transform:
  // the empty pixel at 3 does not turn green.
  EXPECT_EQ(c.pixel(10, 0) & 0xFFFFFF, 0x4FBC2Fu);
  EXPECT_EQ(qAlpha(c.pixel(3, 0)), 0);
}

TEST_F(ManualClock, InARunningApplicationPendingLayoutRunsBeforeTheWindowPaints) {
  Probe p;
  p.resize(50, 50);
  p.show();
  QCoreApplication::sendPostedEvents();
  // From here on nothing calls advance, so the layout has to be brought about by the posted events
  // themselves.
  Clock::instance().setManual(false);
  // A relative baseline, since showing the component may already have caused passes of its own.
  const int before = p.layouts;
  p.resize(60, 60);
  p.update();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(p.layouts, before + 1);
  EXPECT_EQ(p.lastW, 60);
  Clock::instance().setManual(true);
}

// Turning mouseChildren off and on again gives the pointer back to the children it took it
// from, including ones added while it was off, and leaves a child that is transparent of its
// own accord transparent.
TEST_F(ManualClock, MouseChildrenBackOnReturnsThePointerToTheChildren) {
  UIComponent parent;
  parent.resize(300, 100);
  auto* before = new QWidget(&parent);
  // The three children stand side by side, each 100 wide: before at 0, during at 100 and layer at
  // 200. The hit tests below probe the middle of each.
  before->setGeometry(0, 0, 100, 100);
  auto* layer = new QWidget(&parent);
  layer->setGeometry(200, 0, 100, 100);
  layer->setAttribute(Qt::WA_TransparentForMouseEvents);
  parent.setMouseChildren(false);
  auto* during = new QWidget(&parent);
  during->setGeometry(100, 0, 100, 100);
  // The new child was given its parent directly and not through addChild, so events posted for it
  // are delivered before the hit tests.
  QCoreApplication::sendPostedEvents();
  // childAt passes over widgets that are transparent for mouse events, so null here means that the
  // child does not take the pointer.
  EXPECT_EQ(parent.childAt(50, 50), nullptr);
  EXPECT_EQ(parent.childAt(150, 50), nullptr);

  parent.setMouseChildren(true);
  EXPECT_EQ(parent.childAt(50, 50), before);
  EXPECT_EQ(parent.childAt(150, 50), during);
  EXPECT_EQ(parent.childAt(250, 50), nullptr) << "a layer transparent of its own accord stays so";
}
