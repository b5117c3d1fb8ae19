/*
 * Checks the kit's small widgets mainly by the drawing commands they record, which describe()
 * lists as short strings, and by the events they send. The search box tests move real keyboard
 * focus between two fields. The picture frame tests replace the static picture loader with one
 * that keeps its callbacks, so each load finishes or fails when the test says so. Where a widget
 * draws in its deferred layout pass, settle runs before the check.
 */
#include "KitFixture.h"

#include "components/CustomIcon.h"
#include "components/CustomImageLoader.h"
#include "components/KVDisplayUtils.h"
#include "components/PropertyIcon.h"
#include "components/SearchBox.h"
#include "components/framework/Icons.h"

#include <QBuffer>

using namespace components;

namespace {
QImage picture(int w, int h, QColor c = Qt::red) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(c);
  return img;
}

QWidget* graphicOf(int w, int h) {
  auto* g = new QWidget;
  g->resize(w, h);
  return g;
}

// Gives the first bitmap fill, or null when there is none. The pointer leads into the graphics'
// own command list, so use it before anything is redrawn.
const platform::GraphicsCommand* bitmapFill(const platform::Graphics& g) {
  for (const auto& c : g.commands())
    if (c.op == platform::GraphicsCommand::Op::BeginFill && c.fill().kind == platform::FillStyle::Kind::Bitmap) return &c;
  return nullptr;
}
}  // namespace

TEST_F(KitTest, CustomIconTakesTheGraphicsSizeOrCentresIt) {
  CustomIcon a;
  a.setIcon(graphicOf(16, 12));
  EXPECT_EQ(a.size(), QSize(16, 12));
  CustomIcon b(stage.get());
  // With this off the component keeps the size it was given and centres the graphic in it, instead
  // of taking over the graphic's size.
  b.setIsDefaultIconWidth(false);
  b.resize(30, 40);
  QWidget* g = graphicOf(16, 12);
  b.setIcon(g);
  b.show();
  settle();
  EXPECT_EQ(b.size(), QSize(30, 40));
  // (30 - 16) / 2 = 7 and (40 - 12) / 2 = 14.
  EXPECT_EQ(g->pos(), QPoint(7, 14));
  // Without background: invisible, but the whole rectangle is drawn (and takes touches).
  EXPECT_EQ(b.graphics().describe(), (std::vector<std::string>{"F #2d2d2d 0", "R 0 0 30 40", "E"}));
  // The graphic lies over the icon, so without this attribute it would receive the taps meant for
  // the icon.
  EXPECT_TRUE(g->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(KitTest, CustomIconBackgroundStyles) {
  struct Case {
    std::string style;
    std::vector<std::string> cmds;
  };
  // All numbers follow from the 20 by 20 icon, not from the 10 by 10 graphic: the rounded style
  // uses half the side, 10, and the other two the full rectangle. The styles "none" and "outlined"
  // differ only in the leading S command.
  const std::vector<Case> cases = {
      {"rounded", {"S 1 #444444 1", "F #2d2d2d 1", "O 10 10 10", "E"}},
      {"none", {"F #2d2d2d 1", "R 0 0 20 20", "E"}},
      {"outlined", {"S 1 #444444 1", "F #2d2d2d 1", "R 0 0 20 20", "E"}},
  };
  for (const Case& c : cases) {
    CustomIcon i(stage.get());
    i.setIsDefaultIconWidth(false);
    i.resize(20, 20);
    i.setIsBG(true);
    i.setIconStyle(c.style);
    i.setIcon(graphicOf(10, 10));
    i.show();
    settle();
    EXPECT_EQ(i.graphics().describe(), c.cmds) << c.style;
  }
}

TEST_F(KitTest, DisabledCustomIconIsDimmedAndIgnoresTaps) {
  CustomIcon i(stage.get());
  i.setIcon(graphicOf(20, 20));
  i.show();
  int taps = 0;
  i.addEventListener("click", [&](platform::Event&) { ++taps; });
  i.setEnabled(false);
  EXPECT_DOUBLE_EQ(i.alpha(), 0.6);
  QTest::mouseClick(&i, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(taps, 0);
  i.setEnabled(true);
  EXPECT_DOUBLE_EQ(i.alpha(), 1);
  QTest::mouseClick(&i, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(taps, 1);
}

TEST_F(KitTest, PropertyIconShrinksPicturesToFitAndNeverEnlarges) {
  struct Case {
    int bw, bh;
    std::string rect;
    double sx, sy;
  };
  // The scale is the smaller of 21 / width and 21 / height, but at most 1. For 100 by 50 that is
  // 0.21, giving 21 by 10.5 at y = (21 - 10.5) / 2 = 5.25. For 10 by 10 it would be 2.1, so it is
  // held at 1 and the picture sits at (21 - 10) / 2 = 5.5.
  const std::vector<Case> cases = {{100, 50, "R 0 5.25 21 10.5", 0.21, 0.21}, {10, 10, "R 5.5 5.5 10 10", 1, 1}};
  for (const Case& c : cases) {
    // The factory returns a plain pointer to an icon that the caller owns here, hence the
    // unique_ptr.
    std::unique_ptr<PropertyIcon> p(KVDisplayUtils::createPropertyIcon(picture(c.bw, c.bh), 21, 21));
    const auto cmds = p->graphics().describe();
    EXPECT_TRUE(contains(cmds, c.rect)) << c.rect;
    const auto* fill = bitmapFill(p->graphics());
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->fill().bitmapMatrix.a, c.sx, 1e-9);
    EXPECT_NEAR(fill->fill().bitmapMatrix.d, c.sy, 1e-9);
    EXPECT_FALSE(fill->fill().repeat);
    EXPECT_FALSE(fill->fill().smooth);
  }
}

TEST_F(KitTest, PropertyIconBackgroundFollowsSelectionAndRepaintsOnlyOnChange) {
  PropertyIcon p;
  p.resize(30, 30);
  p.drawBG();
  EXPECT_EQ(p.graphics().describe(), (std::vector<std::string>{"S 1 #666666 1", "F #333333 1", "R 0 0 30 30", "E", "S none"}));
  const int paints = p.paintCount();
  // An icon starts out unselected, so this is no change and paints nothing. The switch to true
  // below repaints exactly once and at once, without waiting for a layout pass.
  p.setSelected(false);
  EXPECT_EQ(p.paintCount(), paints);
  p.setSelected(true);
  EXPECT_EQ(p.paintCount(), paints + 1);
  EXPECT_TRUE(contains(p.graphics().describe(), "F #cccccc 1"));
  p.setHasBorder(false);
  p.drawBG();
  EXPECT_FALSE(contains(p.graphics().describe(), "S 1 #666666 1"));
}

namespace {
class SearchBoxTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Qt hands keyboard focus only to widgets of the active window. Without this the fields would
    // get no focus events, and neither the prompt nor the commits would react.
    QApplication::setActiveWindow(stage.get());
    box = new SearchBox(stage.get());
    box->resize(200, 25);
    // A second field, needed only to take the focus away from the search box.
    other = new QLineEdit(stage.get());
    other->move(0, 100);
    box->show();
    other->show();
    settle();
    box->addEventListener(SearchBox::EVENT_SEARCH_CONTACTS, [this](platform::Event& e) {
      // The event does not bubble, so the listener has to sit on the box itself. The text is read
      // from the box at the moment the event arrives.
      EXPECT_FALSE(e.bubbles());
      searches.push_back(box->searchText());
    });
  }
  QLineEdit* field() { return box->tiSearch()->textDisplay(); }
  SearchBox* box = nullptr;
  QLineEdit* other = nullptr;
  std::vector<std::string> searches;
};
}  // namespace

TEST_F(SearchBoxTest, PromptClearsOnFocusAndReturnsWhenLeftEmpty) {
  EXPECT_EQ(box->tiSearch()->text(), "Search Contact");
  field()->setFocus();
  EXPECT_EQ(box->tiSearch()->text(), "");
  other->setFocus();
  // Entering the field and leaving it untouched only swaps the prompt out and in; it is not a
  // search.
  EXPECT_TRUE(searches.empty());
  EXPECT_EQ(box->tiSearch()->text(), "Search Contact");
  // The icon stands 4 short of the right edge of the 200 wide box, and the field is 2 narrower
  // than the icon's left edge.
  EXPECT_EQ(box->imgIcon()->x(), 200 - box->imgIcon()->width() - 4);
  EXPECT_EQ(box->tiSearch()->width(), box->imgIcon()->x() - 2);
}

TEST_F(SearchBoxTest, CommitsOnLeavingEnterAndTheIcon) {
  field()->setFocus();
  QTest::keyClicks(field(), "ann");
  other->setFocus();
  EXPECT_EQ(searches, (std::vector<std::string>{"ann"}));
  field()->setFocus();
  // Enter commits each time, even when the text has not changed: one search from leaving the field
  // and two from here make three.
  QTest::keyClick(field(), Qt::Key_Return);
  QTest::keyClick(field(), Qt::Key_Return);
  EXPECT_EQ(searches.size(), 3u);
  // After the searches for "ann", leaving the emptied field does commit, with an empty text,
  // unlike the untouched field in the test before. The prompt comes back only after that.
  field()->clear();
  other->setFocus();
  ASSERT_EQ(searches.size(), 4u);
  EXPECT_EQ(searches.back(), "");
  EXPECT_EQ(box->tiSearch()->text(), "Search Contact");
  // The icon commits the field's text as it stands, which at this point is the prompt.
  QTest::mouseClick(box->imgIcon(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(searches.back(), "Search Contact");
  box->setDefaultText("Find");
  EXPECT_EQ(box->tiSearch()->text(), "Find");
  EXPECT_TRUE(contains(box->graphics().describe(), "F #ffffff 1"));
  // The fill command is still recorded without a background, but with 0 as its last value, and
  // only after the next layout pass.
  box->setHasBG(false);
  settle();
  EXPECT_TRUE(contains(box->graphics().describe(), "F #ffffff 0"));
}

namespace {
// A picture loader that completes when told to.
struct FakeLoads {
  struct Pending {
    std::string url;
    std::function<void(const QByteArray&)> done;
    std::function<void()> failed;
    std::weak_ptr<int> handle;
  };
  std::vector<Pending> pending;
  // The returned function captures this object by pointer, so it may not be called after the
  // FakeLoads is gone.
  PictureLoader loader() {
    return [this](const std::string& url, std::function<void(const QByteArray&)> done, std::function<void()> failed) {
      // Pending keeps only a weak reference, so after the return the caller's handle is the sole
      // owner. As soon as the component drops it, handle expires, and that is how a test sees that
      // a load was abandoned.
      auto h = std::make_shared<int>(0);
      pending.push_back({url, std::move(done), std::move(failed), h});
      return std::shared_ptr<void>(h);
    };
  }
};

// Makes real PNG data, so the component's own decoding takes part in the test.
QByteArray png(int w, int h, QColor c) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  picture(w, h, c).save(&buf, "PNG");
  return bytes;
}

class ImageLoaderTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The loader is static and shared by every frame, so the previous one is kept and put back in
    // TearDown.
    saved = CustomImageLoader::pictureLoader();
    CustomImageLoader::setPictureLoader(loads.loader());
    frame = new CustomImageLoader(stage.get());
    frame->resize(50, 50);
    frame->show();
    settle();
  }
  void TearDown() override {
    // The installed function points into the loads member, so it has to be replaced before this
    // fixture object is destroyed.
    CustomImageLoader::setPictureLoader(saved);
    KitTest::TearDown();
  }
  PictureLoader saved;
  FakeLoads loads;
  CustomImageLoader* frame = nullptr;
};
}  // namespace

TEST_F(ImageLoaderTest, SameAddressLoadsOnceAndAFailureLeavesTheFrameAsItWas) {
  frame->setUrl("http://example.invalid/a.png");
  frame->setUrl("http://example.invalid/a.png");
  ASSERT_EQ(loads.pending.size(), 1u);
  loads.pending[0].failed();
  EXPECT_EQ(frame->icon(), nullptr);
  // The address is remembered even after its load failed, so asking for it again starts no second
  // attempt.
  frame->setUrl("http://example.invalid/a.png");
  EXPECT_EQ(loads.pending.size(), 1u);
  // The frame: the gradient and the black inner area inset by 3.
  const auto cmds = frame->graphics().describe();
  EXPECT_TRUE(contains(cmds, "G linear #595959 #959595 #555555 #2e2e2e #484848 #2b2b2b"));
  EXPECT_TRUE(contains(cmds, "R 3 3 44 44"));
}

TEST_F(ImageLoaderTest, AFailedLoadShowsTheDefaultUserPictureWhenAsked) {
  frame->setUseDefaultUserIcon(true);
  frame->setUrl("u1");
  loads.pending[0].failed();
  ASSERT_NE(frame->icon(), nullptr);
  frame->setUrl("u2");
  // The load itself succeeds here, but its bytes do not decode; the frame still ends up with a
  // picture, as after a failure.
  loads.pending[1].done(QByteArray("not a picture"));
  ASSERT_NE(frame->icon(), nullptr);
}

TEST_F(ImageLoaderTest, LoadedPictureFillsTheInnerAreaWithoutKeepingItsProportions) {
  frame->setUrl("u");
  loads.pending[0].done(png(100, 80, Qt::blue));
  ASSERT_NE(frame->shBmpImage(), nullptr);
  const auto* fill = bitmapFill(frame->shBmpImage()->graphics());
  ASSERT_NE(fill, nullptr);
  // Each axis is scaled by itself: 44 / 100 = 0.44 across and 44 / 80 = 0.55 down. The picture is
  // stretched to the 44 by 44 that remain of 50 after an inset of 3 on each side.
  EXPECT_NEAR(fill->fill().bitmapMatrix.a, 44.0 / 100, 1e-9);
  EXPECT_NEAR(fill->fill().bitmapMatrix.d, 44.0 / 80, 1e-9);
  EXPECT_EQ(fill->fill().bitmapMatrix.tx, 3);
  EXPECT_TRUE(fill->fill().smooth);
  EXPECT_TRUE(contains(frame->shBmpImage()->graphics().describe(), "R 3 3 44 44"));
  // Without the border there is no inset, so after the next layout pass the picture covers the
  // full 50 by 50.
  frame->setBorderFrame(false);
  settle();
  EXPECT_TRUE(contains(frame->shBmpImage()->graphics().describe(), "R 0 0 50 50"));
  EXPECT_TRUE(contains(frame->graphics().describe(), "R 0 0 50 50"));
}

TEST_F(ImageLoaderTest, OnlyTheLatestAddressIsShown) {
  frame->setUrl("first");
  frame->setUrl("second");
  ASSERT_EQ(loads.pending.size(), 2u);
  EXPECT_TRUE(loads.pending[0].handle.expired());  // the earlier load is abandoned
  loads.pending[1].done(png(10, 10, Qt::green));
  // The abandoned load answers anyway, and after the newer one. Its red picture must not replace
  // the green one.
  loads.pending[0].done(png(10, 10, Qt::red));
  EXPECT_EQ(frame->bmpdImage().pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(ImageLoaderTest, BytePictureAndIconReplaceEachOther) {
  frame->setBaSource(png(20, 10, Qt::yellow));
  ASSERT_NE(frame->baImage(), nullptr);
  EXPECT_EQ(frame->baImage()->size(), QSize(44, 44));
  settle();
  EXPECT_EQ(frame->baImage()->pos(), QPoint(3, 3));
  // Unlike a loaded picture, one given as bytes keeps its proportions. 20 by 10 is scaled by 44 /
  // 20 = 2.2 to 44 by 22 and centred at (44 - 22) / 2 = 11.
  EXPECT_EQ(frame->baImage()->pictureRect(), QRectF(0, 11, 44, 22));
  // The frame shows one kind of content at a time: the icon removes the byte picture here, and the
  // loaded picture below removes the icon.
  frame->setIcon(Icons::get(Icons::CONTACTS_USER_DEFAULT));
  EXPECT_EQ(frame->baImage(), nullptr);
  frame->setUrl("later");
  loads.pending.back().done(png(10, 10, Qt::green));
  EXPECT_EQ(frame->icon(), nullptr);
  EXPECT_NE(frame->shBmpImage(), nullptr);
}
