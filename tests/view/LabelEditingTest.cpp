// Label editing on the canvas: where the edit box stands, how a typed label is drawn, and
// which view a double tap edits.

#include "support/CanvasFixture.h"

#include "platform/Xml.h"

#include <QImage>

namespace canvastest {

namespace {

const std::string kLabelStyle = "textAlign=\"center\" fontSize=\"16\" color=\"0x000000\" fontFamily=\"Helvetica\"";

// The box of the dark (text or outline) pixels inside `area`.
QRect darkPixels(const QImage& img, QRect area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixelColor(x, y).lightness() < 110) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

class LabelEditingTest : public CanvasTest {
 protected:
  svg::DrawSVG* drawView(const std::string& id) { return viewOf(id); }
  void doubleClick(QPoint p) {
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, p);
    frames();
  }
};

TEST_F(LabelEditingTest, EditBoxCoversTheLabelAreaAndTypedTextIsDrawnAsAfterReopening) {
  // A 160 x 80 shape at (300, 200): its inside, less the outline, is (302..457, 202..277).
  open(shapeElement("a", 300, 200, 160, 80, sideGluePoints(160, 80), kLabelStyle));
  const QRect inside(303, 203, 154, 74);
  tap({380, 240});
  doubleClick({380, 240});
  svg::DrawSVG* view = drawView("a");
  ASSERT_TRUE(view->isTextSelected);
  ASSERT_TRUE(view->labelEditor());
  // The edit box spans the shape's whole width and sits on its vertical centre.
  QRectF box = view->labelEditor()->mapRectToScene(view->labelEditor()->boundingRect());
  EXPECT_EQ(box.left(), 300);
  EXPECT_EQ(box.width(), 160);
  EXPECT_GE(box.height(), 14);
  EXPECT_NEAR(box.center().y(), 240, 1);
  // It has no visible border while edited: the shape's white inside shows along its edges
  // (clear of the glue button at the left and of the text cursor in the middle).
  QImage editing = editor().viewport()->grab().toImage();
  for (int y = static_cast<int>(box.top()) - 1; y <= static_cast<int>(box.bottom()) + 1; ++y)
    for (int x = 312; x < 360; ++x) ASSERT_EQ(editing.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;

  QTest::keyClicks(vp(), "Hello");
  tap({700, 500});
  ASSERT_FALSE(view->isTextSelected);
  ASSERT_STREQ(element("a").child("labeltext").text().get(), "Hello");
  QImage typed = editor().viewport()->grab().toImage();
  if (const char* out = std::getenv("LABEL_PNG")) typed.save(out);
  QRect text = darkPixels(typed, inside);
  ASSERT_FALSE(text.isEmpty());
  // Centred in the shape, clear of its outline.
  EXPECT_NEAR(text.center().x(), 380, 3);
  EXPECT_NEAR(text.center().y(), 240, 3);

  // The same document opened again draws the label in the same place.
  std::string stored = platform::xml::serialize(element("a"));
  open(stored);
  QImage reopened = editor().viewport()->grab().toImage();
  QRect again = darkPixels(reopened, inside);
  EXPECT_NEAR(again.left(), text.left(), 1);
  EXPECT_NEAR(again.top(), text.top(), 1);
  EXPECT_NEAR(again.right(), text.right(), 1);
  EXPECT_NEAR(again.bottom(), text.bottom(), 1);
}

TEST_F(LabelEditingTest, DoubleTapEditsTheViewThatTheTouchReaches) {
  // A free diagonal connector from (100, 100) to (500, 400), stacked above shape s, whose
  // box lies inside the connector's box but away from its line.
  open(shapeElement("s", 350, 120, 100, 80, sideGluePoints(100, 80), kLabelStyle) +
       connectorElement("c", 100, 100, 400, 300));
  struct Case {
    const char* where;
    QPoint point;
    const char* edited;
  };
  const Case cases[] = {
      {"inside the shape", {400, 160}, "s"},
      {"on the connector's line", {300, 250}, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    doubleClick(c.point);
    for (const char* id : {"s", "c"}) EXPECT_EQ(drawView(id)->isTextSelected, std::string(id) == c.edited) << id;
    // A single touch there selects the same view.
    EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{c.edited}));
    tap({800, 600});  // ends the edit
    EXPECT_FALSE(drawView(c.edited)->isTextSelected);
  }
}

}  // namespace canvastest
