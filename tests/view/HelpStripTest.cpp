// The help strip drawn along the bottom of the canvas while a component is picked.

#include "support/CanvasFixture.h"

#include "view/components/EditorHelpBubble.h"

#include <QGraphicsSimpleTextItem>
#include <QImage>

namespace canvastest {

using HelpStripTest = CanvasTest;

namespace {

// The box of the pixels in `area` that `match` accepts (empty when none does).
template <typename Match>
QRect pixelsWhere(const QImage& img, QRect area, Match match) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (match(img.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

TEST_F(HelpStripTest, DarkStripWithGreenTitleAndMessageOnOneLine) {
  open("");
  editor().setXmlSelectedControl(
      model::KVDiagramModel::instance().xmlComponents().find_child_by_attribute("shape", "name", "Ellipse"));
  frames();
  QImage img = editor().viewport()->grab().toImage();
  if (const char* out = std::getenv("HELP_STRIP_PNG")) img.save(out);
  const QColor strip(0x38, 0x38, 0x38);
  // 45 high along the bottom of the 700-high canvas, the stage width less 40 wide.
  EXPECT_EQ(img.pixelColor(3, 655), strip);
  EXPECT_EQ(img.pixelColor(3, 699), strip);
  EXPECT_EQ(img.pixelColor(996, 699), strip);
  EXPECT_NE(img.pixelColor(3, 654), strip);

  const QRect area(0, 655, 1000, 45);
  QRect title = pixelsWhere(img, area, [](QColor c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; });
  QRect message = pixelsWhere(img, area, [](QColor c) {
    return c.red() > 150 && std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12;
  });
  ASSERT_FALSE(title.isEmpty());
  ASSERT_FALSE(message.isEmpty());
  // The title starts at x 10; the message 10 units right of the title.
  EXPECT_GE(title.left(), 10);
  EXPECT_LE(title.left(), 12);
  EXPECT_GE(message.left(), title.right() + 9);
  EXPECT_LE(message.left(), title.right() + 14);
  // Both on the strip's vertical centre (y 677.5), side by side rather than stacked.
  EXPECT_NEAR((title.top() + title.bottom()) / 2.0, 677.5, 3);
  EXPECT_NEAR((message.top() + message.bottom()) / 2.0, 677.5, 3);

  auto* bubble = editor().helpBubble();
  EXPECT_TRUE(bubble->titleLabel()->font().bold());
  EXPECT_EQ(bubble->titleLabel()->font().pixelSize(), 14);
  EXPECT_EQ(bubble->messageLabel()->font().pixelSize(), 14);
  EXPECT_EQ(bubble->messageLabel()->text().toStdString(), editor().helpMessage());

  // A tap on the strip reaches the canvas and inserts there.
  tap({500, 680});
  EXPECT_EQ(pageIds().size(), 1u);
  EXPECT_FALSE(editor().isHelpBubbleVisible());
}

}  // namespace canvastest
