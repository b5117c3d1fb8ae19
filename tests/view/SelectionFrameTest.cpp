// The selection frame around shapes that carry label flags, and the ghost box of their drag.

#include "support/CanvasFixture.h"

#include "model/GluePoints.h"
#include "svg/DrawSVGShapes.h"
#include "view/ViewAccess.h"

#include <QImage>

namespace canvastest {

using SelectionFrameTest = CanvasTest;

TEST_F(SelectionFrameTest, SurroundsTheShapeWhateverItsLabelFlag) {
  const QColor outline(0x94, 0xE7, 0x74);
  for (const char* flag : {"", "hasText=\"true\"", "hasText=\"false\""}) {
    SCOPED_TRACE(flag);
    open(shapeElement("a", 200, 150, 100, 50, sideGluePoints(100, 50), flag));
    tap({250, 175});
    auto* frame = editor().transformTool();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->pos(), QPointF(200, 150));
    EXPECT_EQ(frame->frameWidth(), 100);
    EXPECT_EQ(frame->frameHeight(), 50);
    // The outline runs 5 units outside the shape: left edge at x 195, top edge at y 145
    // (sampled away from the glue buttons at the edges' middles).
    QImage img = editor().viewport()->grab().toImage();
    EXPECT_EQ(img.pixelColor(195, 160), outline);
    EXPECT_EQ(img.pixelColor(220, 145), outline);
    EXPECT_EQ(img.pixelColor(304, 160), outline);
    EXPECT_NE(img.pixelColor(2, 2), outline);  // nothing at the page origin

    // A drag shows a ghost box of the shape's size from its first move on.
    press({250, 175});
    move({250, 175});
    move({290, 195});
    frames(1);
    auto* ghost = editor().transformOps()->ghostBox();
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->pos(), QPointF(240, 170));
    EXPECT_EQ(ghost->boundingRect().size().toSize(), QSize(101, 51));  // the outline adds one unit
    release({290, 195});
    frames();
    EXPECT_EQ(num("a", "x"), 240);
  }
}

// The shape view, the frame of a tapped shape and the document check read the same glue
// points: no text makes more buttons than the check counted.
TEST_F(SelectionFrameTest, GlueButtonsAreTheGluePointsTheDocumentCheckCounts) {
  struct Case {
    const char* name;
    std::string text;
    size_t points;
  };
  const std::vector<Case> cases = {
      {"points", "0,40 60,0 120,40 60,80", 4},
      {"commas without numbers", ", , , ,", 4},
      {"x and y as items of their own", "0 40 60,0", 2},
      {"blanks only", std::string(2000, ' '), 0},
      {"a point of no numbers", "a,b 60,0", 2},
      {"double blanks", "0,40  60,0", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(shapeElement("a", 200, 150, 120, 80, c.text));
    ASSERT_EQ(model::countGluePoints(c.text), c.points);
    tap({260, 190});
    auto* frame = editor().transformTool();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->glueButtons().size(), c.points);
    auto* v = qgraphicsitem_cast<svg::DrawSVGShapes*>(viewOf("a"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(view::va::glueDots(v).size(), c.points);
    view::va::showShapeGluePoints(v, true);
    EXPECT_EQ(v->arrGlueButtons().size(), c.points);
  }
  // The frame's buttons stand on the points, at the page's zoom.
  auto buttons = editor().transformTool()->glueButtons();
  ASSERT_EQ(buttons.size(), 2u);
  const double z = editor().zoomPage();
  EXPECT_EQ(buttons[0]->pos(), QPointF(0, 40 * z));
  EXPECT_EQ(buttons[1]->pos(), QPointF(60 * z, 0));
}

}  // namespace canvastest
