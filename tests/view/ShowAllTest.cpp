// Show all on pages whose content fits and on pages whose content is too large to fit even
// at the smallest zoom.

#include "support/CanvasFixture.h"

#include <QImage>

namespace canvastest {

using ShowAllTest = CanvasTest;

TEST_F(ShowAllTest, ContentTooLargeForTheSmallestZoomIsShownAtItCentred) {
  // Content from (90, 90) to (3210, 2810): the fit zoom on 1000 x 700 would be 0.249.
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)) +
       shapeElement("b", 3000, 2600, 200, 200, sideGluePoints(200, 200)));
  tap({150, 150});
  editor().zoomToContent();
  EXPECT_EQ(editor().zoomPage(), 0.25);
  EXPECT_EQ(editor().getCurrentPage()->scale(), 0.25);
  // The content's centre (1650, 1450) goes to the canvas's centre as far as the page bounds
  // allow: the 1023.75-wide page cannot move right of 0; vertically it lands exactly.
  EXPECT_EQ(editor().pagePosition(), (platform::Point{0, -12.5}));
  // The selection is shown again, fitted to the page as it now stands.
  EXPECT_EQ(editor().transformTool()->pos(), QPointF(25, 12.5));
  // The far shape is on screen: its white inside at (3100, 2700) shows at (775, 662.5).
  QImage img = editor().viewport()->grab().toImage();
  EXPECT_EQ(img.pixelColor(775, 662), QColor(Qt::white));

  // A page that fits keeps the rule: zoomed from the origin to the far edges.
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  editor().zoomToContent();
  EXPECT_DOUBLE_EQ(editor().zoomPage(), 700.0 / 210.0);
  EXPECT_EQ(editor().pagePosition(), (platform::Point{0, 0}));
}

}  // namespace canvastest
