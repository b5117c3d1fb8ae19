// The selection frame around shapes that carry label flags, and the ghost box of their drag.

#include "CanvasFixture.h"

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

}  // namespace canvastest
