// The light label against the editor it stands in for: for a table of label texts and styles
// both are laid out and drawn, at several zooms and offsets, and must give the same measured
// size, the same text and the same pixels.

#include "svg/LabelItem.h"
#include "svg/LabelTextArea.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

using namespace svg;

namespace {

using Styles = std::map<std::string, std::string>;

// One row of the table. The name also becomes part of the test's name, the key by which other
// tests look the row up, and part of the file names of saved pictures, so it must be unique and
// hold only letters, digits and underscores.
struct LabelCase {
  const char* name;
  std::string text;
  Styles styles;
  double width;  // 0: no width, lines break only at line feeds (the connector's label)
};

// GoogleTest finds this by argument type and prints the case's name; without it, it would fall
// back to dumping the object's bytes.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

// Entries in extra replace the defaults of the same name and leave the others: a fontSize of 36
// still gives centred black Helvetica. An empty value is stored as an empty string, not removed,
// which is how the cases without a size, family or colour are made.
Styles base(Styles extra = {}) {
  Styles s{{"fontFamily", "Helvetica"}, {"fontSize", "12"}, {"color", "0x0"}, {"textAlign", "center"}};
  for (auto& [k, v] : extra) s[k] = v;
  return s;
}

const LabelCase kCases[] = {
    {"centred", "Step 1", base(), 120},
    {"left", "Left aligned label", base({{"textAlign", "left"}}), 120},
    {"right", "Right aligned label", base({{"textAlign", "right"}}), 120},
    {"unknown_alignment", "Justify?", base({{"textAlign", "justify"}}), 120},
    {"bold", "Bold text", base({{"fontWeight", "bold"}}), 100},
    {"italic", "Italic fjord", base({{"fontStyle", "italic"}}), 100},
    {"underline", "Underlined gyp", base({{"textDecoration", "underline"}}), 100},
    {"bold_italic_underline", "All three at once", base({{"fontWeight", "bold"}, {"fontStyle", "italic"}, {"textDecoration", "underline"}}), 90},
    {"colour", "Red label", base({{"color", "0xff0000"}}), 100},
    {"colour_number", "Blue label", base({{"color", "255"}}), 100},
    {"colour_none", "No colour", base({{"color", ""}}), 100},
    {"big", "Big", base({{"fontSize", "36"}}), 200},
    {"small", "tiny text here", base({{"fontSize", "7"}}), 60},
    {"fractional_size", "Size 13.6", base({{"fontSize", "13.6"}}), 100},
    {"no_size", "Default size", base({{"fontSize", ""}}), 100},
    {"serif", "Serif family", base({{"fontFamily", "DejaVu Serif"}}), 100},
    {"mono", "Mono family", base({{"fontFamily", "Courier"}}), 100},
    {"no_family", "No family", base({{"fontFamily", ""}}), 100},
    {"wrapping", "A longer label that wraps over several lines of the shape", base(), 100},
    {"wrapping_left", "A longer label that wraps over several lines of the shape", base({{"textAlign", "left"}}), 100},
    {"long_word", "Supercalifragilisticexpialidocious and more", base(), 60},
    {"very_long_word", "Pneumonoultramicroscopicsilicovolcanoconiosis", base({{"fontSize", "20"}}), 40},
    {"narrow", "ab cd", base(), 3},
    {"fractional_width", "Width of a third and more words", base(), 73.3333},
    {"empty", "", base(), 100},
    {"empty_no_width", "", base(), 0},
    {"multi_line", "First line\nSecond line\nThird", base(), 120},
    {"blank_lines", "\n\nafter two blank lines\n", base(), 120},
    {"carriage_returns", "one\r\ntwo\rthree", base(), 120},
    {"line_separator", "one\u2028two", base(), 120},
    {"no_break_space", "no\u00a0break\u00a0spaces\u00a0here at all", base(), 80},
    {"tabs", "a\tb\tc", base({{"textAlign", "left"}}), 200},
    {"trailing_spaces", "spaces after     ", base(), 100},
    {"hebrew", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", base({{"textAlign", "left"}}), 120},
    {"mixed_direction", "abc \u05e9\u05dc\u05d5\u05dd def", base(), 120},
    {"markup_is_text", "<b>not bold</b> & <i>", base(), 120},
    {"emoji_and_accents", "Caf\u00e9 na\u00efve \u00e5 \U0001F600", base(), 120},
    {"connector_label", "Yes", base(), 0},
    {"connector_multi_line", "first\nsecond, longer\nthird", base(), 0},
    {"connector_italic", "slanted f", base({{"fontStyle", "italic"}, {"fontSize", "18"}}), 0},
};

// What the element views do: styles at creation, a height of 20, then width and text.
std::unique_ptr<LabelTextArea> makeEditor(const LabelCase& c) {
  auto e = std::make_unique<LabelTextArea>(c.styles);
  e->setHeight(20);
  e->setWidth(c.width);
  e->setText(c.text);
  return e;
}

// The calls and their order mirror makeEditor. Change the two together, or the comparison is
// between different histories.
std::unique_ptr<LabelItem> makeLabel(const LabelCase& c) {
  auto l = std::make_unique<LabelItem>(c.styles);
  l->setHeight(20);
  l->setWidth(c.width);
  l->setText(c.text);
  return l;
}

// A zoom and the item's position in scene units, before the zoom is applied.
struct View {
  double scale;
  QPointF at;
};
// The fractional positions put glyphs between whole pixels, where differences in rounding show.
// Other tests pick the second entry by its index.
const View kViews[] = {{1, {4, 3}}, {1, {4.5, 3.25}}, {2.5, {2, 2}}, {0.25, {1.3, 0.7}}, {0.7, {0.5, 1.5}}};

// The item alone in a scene, drawn into an image with the canvas's hints.
QImage draw(QGraphicsItem* item, const View& v, QSize size) {
  QGraphicsScene scene;
  // The scene owns the item from here on. It is taken out again before the scene is destroyed,
  // since the callers hold it in a unique_ptr and it would otherwise be deleted twice.
  scene.addItem(item);
  item->setPos(v.at);
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QRectF target(0, 0, size.width(), size.height());
    // The source area is the image size divided by the zoom: at 2.5, an image 250 pixels wide
    // shows 100 scene units.
    scene.render(&p, target, QRectF(0, 0, size.width() / v.scale, size.height() / v.scale), Qt::IgnoreAspectRatio);
  }
  scene.removeItem(item);
  return img;
}

// Called only for pictures that differ. The directory is made under the current working directory.
void save(const QImage& img, const std::string& name) {
  QDir().mkpath("label-diff");
  img.save(QString::fromStdString("label-diff/" + name + ".png"));
}

class LabelLooks : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelLooks, MeasuresReadsAndDrawsAsTheEditor) {
  const LabelCase& c = GetParam();
  auto editor = makeEditor(c);
  auto label = makeLabel(c);

  EXPECT_EQ(label->text(), editor->text());
  EXPECT_EQ(label->measuredSize(), editor->document()->size());
  EXPECT_EQ(label->measuredHeight(), editor->measuredHeight());
  EXPECT_EQ(label->boundingRect(), editor->boundingRect());
  EXPECT_EQ(label->width(), editor->width());
  EXPECT_EQ(label->font(), editor->font());
  EXPECT_EQ(label->textColor(), editor->defaultTextColor());

  QSizeF s = editor->boundingRect().size();
  for (const View& v : kViews) {
    // The extra 12 units leave room for the view's offset, at most 4.5, and for ink outside the
    // box. A box of 100 by 20 at zoom 2.5 gives an image of 280 by 80 pixels.
    QSize size(static_cast<int>(std::ceil((s.width() + 12) * v.scale)), static_cast<int>(std::ceil((s.height() + 12) * v.scale)));
    QImage a = draw(editor.get(), v, size), b = draw(label.get(), v, size);
    bool same = a == b;
    EXPECT_TRUE(same) << c.name << " at zoom " << v.scale;
    if (!same) {
      save(a, std::string(c.name) + "-editor-" + std::to_string(v.scale));
      save(b, std::string(c.name) + "-label-" + std::to_string(v.scale));
    }
  }
}

// The generator puts the case's name in the test's name in place of an index, so a single row can
// be run by a filter.
INSTANTIATE_TEST_SUITE_P(Table, LabelLooks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// Restyling and rewording a label that has been laid out already gives what an editor with
// the same history shows, including a size that no longer reads as a number (the font keeps
// the size it had).
TEST(LabelLooks, FollowsRestylesAsTheEditorDoes) {
  LabelCase c{"restyled", "Restyled label text", base(), 100};
  auto editor = makeEditor(c);
  auto label = makeLabel(c);
  // The steps build on each other. After "abc" the font must still have size 20 from the first
  // step, and the later steps are laid out with that size.
  const std::pair<const char*, const char*> steps[] = {
      {"fontSize", "20"}, {"fontWeight", "bold"}, {"fontSize", "abc"}, {"color", "0x00ff00"},
      {"textAlign", "left"}, {"fontFamily", "DejaVu Serif"}, {"fontWeight", ""}, {"textDecoration", "underline"}};
  for (auto [name, value] : steps) {
    editor->setStyle(name, value);
    label->setStyle(name, value);
    // A mismatch stops the test here, because every later step would start from labels that
    // already differ.
    ASSERT_EQ(label->measuredSize(), editor->document()->size()) << name << "=" << value;
    ASSERT_EQ(label->font(), editor->font()) << name << "=" << value;
  }
  editor->setText("Now other words, longer than before");
  label->setText("Now other words, longer than before");
  editor->setWidth(70);
  label->setWidth(70);
  EXPECT_EQ(label->measuredSize(), editor->document()->size());
  // At zoom 1 and offset 4.5, a box 70 wide fits into the 90 pixels.
  QSize size(90, 120);
  EXPECT_TRUE(draw(editor.get(), kViews[1], size) == draw(label.get(), kViews[1], size));
  // The style reads back as it was given, although the font did not take it. The next two lines
  // read a style this test never set, which has a default, and an unknown one, which reads as
  // empty.
  EXPECT_EQ(label->getStyle("fontSize"), "abc");
  EXPECT_EQ(label->getStyle("verticalAlign"), "middle");
  EXPECT_EQ(label->getStyle("noSuchStyle"), "");
}

// Part of a label repainted (a drag uncovers a strip of it): its text is clipped to the exposed
// area exactly as the editor clips it, whether the clip cuts through glyphs, passes just
// beside slanted ones or leaves the whole text inside.
TEST(LabelLooks, ClipsToTheExposedAreaAsTheEditorDoes) {
  // Each name must exist in kCases, because the search result below is used without a check for
  // the end.
  const char* names[] = {"centred", "italic", "connector_italic", "big", "wrapping", "emoji_and_accents", "very_long_word"};
  struct Part {
    const char* name;
    QRectF of;  // fractions of the label's box
  };
  const Part parts[] = {
      {"all", {0, 0, 1, 1}},           {"left half", {0, 0, 0.5, 1}},   {"right third", {0.67, 0, 0.33, 1}},
      {"middle strip", {0, 0.4, 1, 0.2}}, {"top rows", {0, 0, 1, 0.1}}, {"all but the edges", {0.02, 0.05, 0.96, 0.9}},
  };
  for (const char* name : names) {
    const LabelCase& c = *std::find_if(std::begin(kCases), std::end(kCases), [&](const LabelCase& k) { return std::string(k.name) == name; });
    auto editor = makeEditor(c);
    auto label = makeLabel(c);
    const QRectF box = label->boundingRect();
    // Both items are given one exposed area computed from the label's box, so the boxes must agree
    // before the pictures can be compared.
    ASSERT_EQ(box, editor->boundingRect()) << name;
    for (const Part& part : parts) {
      // Fractions become item coordinates, counted from the box's own corner. On a box 120 wide
      // starting at 0, the right third begins at 80.4 and is 39.6 wide.
      const QRectF exposed(box.x() + part.of.x() * box.width(), box.y() + part.of.y() * box.height(),
                           part.of.width() * box.width(), part.of.height() * box.height());
      for (const View& v : kViews) {
        const QSize size(static_cast<int>(std::ceil((box.width() + 12) * v.scale)),
                         static_cast<int>(std::ceil((box.height() + 12) * v.scale)));
        // The item is painted directly, not through a scene, so that the test itself decides the
        // exposed area the item is told about.
        auto paint = [&](QGraphicsItem* item) {
          QImage img(size, QImage::Format_ARGB32_Premultiplied);
          img.fill(Qt::white);
          QPainter p(&img);
          p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
          // The offset is applied first and the zoom second: with zoom 2.5 and offset (2, 2) the
          // item's origin lands on pixel (5, 5), as it does when a scene renders it.
          p.setWorldTransform(QTransform::fromScale(v.scale, v.scale).translate(v.at.x(), v.at.y()));
          QStyleOptionGraphicsItem option;
          option.exposedRect = exposed;
          item->paint(&p, &option, nullptr);
          return img;
        };
        const QImage a = paint(editor.get()), b = paint(label.get());
        const bool same = a == b;
        EXPECT_TRUE(same) << name << ", " << part.name << ", zoom " << v.scale;
        if (!same) {
          save(a, std::string(name) + "-exposed-editor-" + std::to_string(v.scale));
          save(b, std::string(name) + "-exposed-label-" + std::to_string(v.scale));
        }
      }
    }
  }
}

// While edited, the label's editor holds the text; the label takes it back when editing ends.
TEST(LabelEditor, IsMadeForEditingAndGoesAfterwards) {
  // The size is unreadable from the start, so there is no earlier one to keep. The label and its
  // later editor must still settle on the same font.
  LabelItem label(base({{"fontSize", "abc"}}));
  label.setWidth(100);
  label.setText("before");
  EXPECT_EQ(label.editor(), nullptr);
  EXPECT_TRUE(label.childItems().isEmpty());
  // Remembered because editing switches the label's mouse buttons off, and ending it must bring
  // back exactly these.
  const Qt::MouseButtons buttons = label.acceptedMouseButtons();

  LabelTextArea* e = label.beginEditing();
  ASSERT_NE(e, nullptr);
  // Asking again while editing returns the open editor, not a second one.
  EXPECT_EQ(label.beginEditing(), e);
  EXPECT_EQ(e->parentItem(), &label);
  EXPECT_EQ(e->text(), "before");
  EXPECT_EQ(e->width(), 100);
  EXPECT_EQ(e->font(), label.font());
  EXPECT_EQ(label.acceptedMouseButtons(), Qt::NoButton);

  int changed = 0;
  label.onChanged = [&] { ++changed; };
  QTextCursor cur(e->document());
  cur.movePosition(QTextCursor::End);
  // The cursor changes the document itself, as typing does, without passing through setText. One
  // insertion must be reported once, and the label must read the new text straight away.
  cur.insertText(" and after");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(label.text(), "before and after");
  EXPECT_EQ(label.measuredHeight(), e->measuredHeight());

  // Styles, sizes and texts given to the label meanwhile reach its editor, as they reached
  // the editor that every label used to be.
  label.setStyle("fontSize", "20");
  label.setWidth(80);
  EXPECT_EQ(e->getStyle("fontSize"), "20");
  EXPECT_EQ(e->font().pixelSize(), 20);
  EXPECT_EQ(e->width(), 80);
  EXPECT_EQ(label.measuredSize(), e->document()->size());
  label.setText("from elsewhere");
  EXPECT_EQ(e->text(), "from elsewhere");
  // A new cursor is taken because the whole text has just been replaced; it then starts from the
  // end of the new text.
  cur = QTextCursor(e->document());
  cur.movePosition(QTextCursor::End);
  cur.insertText(" and after");

  // The pointer turns null when the editor is destroyed, so its end can be checked without
  // touching freed memory.
  QPointer<LabelTextArea> gone(e);
  label.endEditing();
  // The label lets go of its editor at once, keeping the text typed last and the size set
  // meanwhile, before the editor object itself has to be gone.
  EXPECT_EQ(label.editor(), nullptr);
  EXPECT_EQ(label.text(), "from elsewhere and after");
  EXPECT_EQ(label.font().pixelSize(), 20);
  EXPECT_EQ(label.acceptedMouseButtons(), buttons);
  // No event loop runs in this test, so a deletion that was put off with deleteLater has to be
  // carried out by hand before the checks below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  EXPECT_TRUE(label.childItems().isEmpty());
}

}  // namespace
