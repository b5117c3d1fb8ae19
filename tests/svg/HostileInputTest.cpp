// Hostile drawings never crash, hang or grow the document: the fuzz corpus and a few
// generated worst cases go through the reader, the rescaler and a shape view.

#include "SvgTestSupport.h"
#include "platform/Clock.h"
#include "svg/DrawSVGShapes.h"
#include "svg/SVGEdit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace svg;

namespace {

// Draws the document's root element as a page element three times; the second and third
// draws must leave the document as the first left it.
void exercise(const std::string& text, const std::string& label) {
  auto doc = platform::xml::parse(text);
  // Input that does not parse is an accepted outcome, but it must come with an error message.
  // There is no root to read then, so the rest is skipped.
  if (!doc) {
    EXPECT_FALSE(doc.error.empty()) << label;
    return;
  }
  pugi::xml_node el = doc.root();
  {
    // The reader runs alone first, so the node limit is checked on its tree before a view touches
    // the same element. A null tree is accepted.
    SVGParser reader(el);
    SVGNodePtr root = reader.parse();
    if (root) {
      EXPECT_LE(root->count(), SVGParser::maxTreeNodes + 1) << label;
    }
  }
  auto view = std::make_unique<DrawSVGShapes>(platform::Record{{"fill", "0xFF0000"}, {"stroke", "0"}, {"stroke-width", "2"}});
  view->setXmlData(el);
  view->setWidth(100);
  view->setHeight(100);
  view->setCoordinates({{"w", 100}, {"h", 100}});
  // The second box changes both sides by different ratios, 100 to 37 across and 100 to 250 down,
  // so the rescaler has to work unevenly before the snapshot is taken.
  view->setCoordinates({{"w", 37}, {"h", 250}});
  // The snapshot comes after the last change of size, because a real rescale may rewrite
  // coordinates. The two calls that follow repeat the same box, so any growth comes from redrawing
  // alone.
  std::string after = platform::xml::serialize(el);
  view->setCoordinates({{"w", 37}, {"h", 250}});
  view->setCoordinates({{"w", 37}, {"h", 250}});
  EXPECT_EQ(platform::xml::serialize(el).size(), after.size()) << label << ": the document grew on redraw";
  // Nothing is expected of these two calls except that they return, whatever items the drawing
  // left behind.
  view->createShapeGluePoints();
  view->removeAllItems();
}

// Depth 2 with "<g>", "</g>" and the core "x" gives "<g><g>x</g></g>"; depth 0 gives the core
// alone.
std::string nested(const std::string& open, const std::string& close, int depth, const std::string& core) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += core;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

}  // namespace

TEST(HostileInput, GeneratedWorstCases) {
  platform::Clock::instance().setManual(true);
  // The label is what a failure message shows. Among the texts, 1e400 lies beyond the range of a
  // double, and the references run from a to b to c and back to a, so following them without a
  // limit would not end.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"deep groups", "<svg>" + nested("<g transform=\"translate(1,1)\">", "</g>", 5000, "<rect width=\"1\" height=\"1\"/>") + "</svg>"},
      {"deep svg", nested("<svg><style>rect{fill:red}</style>", "</svg>", 2000, "")},
      {"deep text", "<svg>" + nested("<text>", "</text>", 3000, "x") + "</svg>"},
      {"huge numbers", R"~(<svg width="1e308" height="-1e308"><g transform="scale(1e308) translate(1e308,-1e308)"><path d="M1e308,1e308 C-1e308 1e308 1e308 -1e308 1e308 1e308 A 1e308 1e-308 90 1 1 -1e308 0"/><rect width="1e400" height="NaN" rx="1e308"/><circle r="1e308"/></g></svg>)~"},
      {"not a number", R"~(<svg><g transform="matrix(NaN,NaN,NaN,NaN,NaN,NaN)"><path d="M NaN NaN L Infinity -Infinity Q NaN 1 2 3 C 1 2 NaN 4 5 6 A NaN NaN NaN 1 1 NaN NaN z"/><polygon points="NaN,NaN 1,1 Infinity,2"/></g></svg>)~"},
      {"reference cycles", R"~(<svg><g id="a"><use xlink:href="#b"/><use xlink:href="#a"/></g><g id="b"><use xlink:href="#c"/></g><g id="c"><use xlink:href="#a"/></g><use xlink:href="#a"/><linearGradient id="x" xlink:href="#y"/><linearGradient id="y" xlink:href="#x"/><rect style="fill:url(#x)"/></svg>)~"},
      {"unknown elements", R"(<svg><foo><bar/></foo><g><script>alert(1)</script><image href="file:///etc/passwd"/><foreignObject><div/></foreignObject><rect width="5" height="5"/></g></svg>)"},
      {"truncated", R"(<svg><g><path d="M 0 0 C 10 10 20)"},
      {"truncated attributes", R"(<svg gluepoints="1,,, ,2 ,"><g transform="translate(,"><path d="A"/><rect rx="" ry=""/></g></svg>)"},
      {"empty", ""},
      {"junk paths", R"(<svg><g><path d="MMMMzzzz--..--,,e1e1e1AAAA 1 1 1 1 1 1 1 1 1 1 1 1 1 1"/><path d="\xff\xfe\xfd M 1 1"/></g></svg>)"},
      {"many arcs", "<svg><g><path d=\"M 0 0" + [] { std::string s; for (int i = 0; i < 5000; ++i) s += " a 5 5 0 1 1 10 0"; return s; }() + "\"/></g></svg>"},
  };
  for (auto& [label, text] : cases) exercise(text, label);
  platform::Clock::instance().reset();
}

TEST(HostileInput, FuzzCorpusReplays) {
  platform::Clock::instance().setManual(true);
  QDir dir(SVG_FUZZ_CORPUS);
  ASSERT_TRUE(dir.exists()) << SVG_FUZZ_CORPUS;
  QStringList files = dir.entryList(QDir::Files);
  // Without a minimum, an empty corpus directory would let the test pass having replayed nothing.
  EXPECT_GE(files.size(), 8);
  for (const QString& f : files) {
    QFile file(dir.filePath(f));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // The length is passed along with the pointer, so a zero byte inside a corpus file does not
    // cut the text short.
    exercise(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), f.toStdString());
  }
  platform::Clock::instance().reset();
}

TEST(HostileInput, NestingIsReadToADepthLimit) {
  auto doc = platform::xml::parse("<svg>" + nested("<g>", "</g>", 500, "<rect width=\"1\"/>") + "</svg>");
  SVGNodePtr root = SVGParser(doc.root()).parse();
  ASSERT_TRUE(root);
  int depth = 0;
  // This counts steps down the first children: svg, g, g with nothing below gives 2. Read whole,
  // the drawing would give 501, the 500 groups and the rect.
  for (const SVGNode* n = root.get(); !n->children.empty(); n = n->children[0].get()) ++depth;
  EXPECT_EQ(depth, SVGParser::maxDepth);
  // Shallow drawings are read whole.
  auto shallow = platform::xml::parse("<svg>" + nested("<g>", "</g>", 20, "<rect width=\"1\"/>") + "</svg>");
  SVGNodePtr s = SVGParser(shallow.root()).parse();
  const SVGNode* n = s.get();
  // Twenty steps from the root end at the innermost group. The checked at(0) throws if a level is
  // missing, instead of reading past the end.
  for (int i = 0; i < 20; ++i) n = n->children.at(0).get();
  ASSERT_EQ(n->children.size(), 1u);
  EXPECT_EQ(n->children[0]->type, "rect");
}
