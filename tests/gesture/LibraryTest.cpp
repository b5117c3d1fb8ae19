// The built-in gesture library and the gesture-to-component map, and the rules by which a
// library's templates are registered.

#include "GestureTestSupport.h"

#include "model/KVDiagramModel.h"
#include "model/library/GestureTemplates.h"

#include <pugixml.hpp>

#include <map>
#include <sstream>

using view::MouseGesture;

namespace {

// Splits on runs of whitespace, so an empty string gives an empty list. The lists below are built
// from adjacent literals, and the space that ends each piece keeps its last code string apart from
// the first of the next piece.
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Turns stored codes back into the notation the templates are written in, so 0,6,4,2 reads "0642"
// and a tap template reads ".". This lets the tests compare templates as strings.
std::string text(const MouseGesture::Codes& c) {
  std::string s;
  for (auto v : c) s += v == MouseGesture::TAP_MARK ? '.' : char('0' + v);
  return s;
}

// Every list in registration order. "CONNECTOR" no longer holds the rectangle outlines
// "641210" to "64230" that it once began with; everything else is as it always was.
const std::pair<const char*, const char*> kLibrary[] = {
    {"CONNECTOR",
     "7 0 4 010 1 01 4545 43 32 565 701 3210 67012 4310 5432 67012 12107602 01234 4321 323 01010 1232 123 321012 "
     "1073 23451 2345 23456 234345 210 21010 41 401 410 4101 21 61 76 676 6 67 2 2323 10121 1071 107071 01071 "
     "071 56701"},
    {"RECTANGLE",
     "0642 4602 6420 2460 0246 4206 2064 6024 64206 206432 2064 20654 60124 601246 60246 641210 023467 234560 "
     "456012 601324 4210656 06742 64230 423056 1560241"},
    {"ELLIPSE",
     "456701234 45601234 456701234 21076532 43210765432 4567012345 123456701 231210765432 321076543 3546701234 "
     "67013456 5701"},
    {"TRIANGLE",
     "67671214 621214 40712 4072121 676214 32305 305 213467 1467 1476 4761 476761 47621212 476762121 6014 6124 "
     "232014565 124767 471 67124 62134 601341"},
    {"DIAMOND",
     "545456760231 56761031 570101031 7123451 71351 67123451 35676761 676713451 7676132351 71451 6712351 713251 "
     "61351 7135 71345 71356 7671035 57131 13571 713451 567131 57010231 6712345651 7454321 5670131 601235651 "
     "3107451 3101741 3126751 3106751"},
    {"Z",
     "0301 03101 70232071 712071 702071 7021071 70271 01301 023201 702301 013201 0301 70151701 670123101 "
     "67012301 707023201 702301 01 702071 0232071 023201 702321 15702301 7023071 71232071 723201 7023071"},
};

// Order is checked as well as content, because between templates at equal distance the one
// registered first wins. "01" stands under both "CONNECTOR" and "Z" and is reported as the former
// for that reason.
TEST(GestureLibrary, BuiltInTemplatesRegisterInLibraryOrder) {
  gesture_test::Zone zone;
  MouseGesture g(zone);
  std::vector<std::pair<std::string, std::string>> expected;
  // Repeats are kept: "67012" is listed twice under "CONNECTOR" and must be registered twice.
  for (auto [label, list] : kLibrary)
    for (const std::string& w : words(list)) expected.emplace_back(label, w);
  ASSERT_EQ(view::addBuiltInGestures(g), int(expected.size()));
  // Has to stop the test on a mismatch, since the loop below indexes both lists with the same k.
  ASSERT_EQ(g.gestures().size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(g.gestures()[k].datas.toText(), expected[k].first) << k;
    EXPECT_EQ(text(g.gestures()[k].moves), expected[k].second) << k;
  }
  // Counted from the registered templates by label, repeats included; the six counts add up to
  // 165.
  std::map<std::string, int> count;
  for (const auto& t : g.gestures()) ++count[t.datas.toText()];
  EXPECT_EQ(count, (std::map<std::string, int>{{"CONNECTOR", 49}, {"RECTANGLE", 25}, {"ELLIPSE", 12},
                                                {"TRIANGLE", 22}, {"DIAMOND", 30}, {"Z", 27}}));
}

// Looks only at kLibrary; the registration test above is what ties that table to the recogniser's
// templates. The comparison is by whole string, so a connector code that merely begins like a
// rectangle outline is allowed.
TEST(GestureLibrary, NoRectangleOutlineStandsUnderConnector) {
  // Rows 0 and 1 must stay "CONNECTOR" and "RECTANGLE", as the lists are picked by position.
  const auto connector = words(kLibrary[0].second);
  for (const std::string& r : words(kLibrary[1].second))
    EXPECT_EQ(std::count(connector.begin(), connector.end(), r), 0) << r;
}

TEST(GestureLibrary, ModelHoldsBothLibraries) {
  auto& m = model::KVDiagramModel::instance();
  pugi::xml_node gestures = m.xmlGestures();
  ASSERT_STREQ(gestures.name(), "tarvex");
  int n = 0;
  // Visits children of whatever name, so a stray element fails the name check and also upsets the
  // count of six.
  for (pugi::xml_node ge : gestures.children()) {
    ++n;
    EXPECT_STREQ(ge.name(), "gesture");
    EXPECT_STREQ(ge.attribute("multipleaction").value(), "false");
    for (pugi::xml_node t : ge.children()) EXPECT_STREQ(t.name(), ge.attribute("name").value());
  }
  EXPECT_EQ(n, 6);

  pugi::xml_node map = m.xmlComponentGestures();
  ASSERT_STREQ(map.name(), "tarvex");
  // Each mapping becomes label/name/component/defaultcontrol, so one comparison covers values,
  // number and order. A missing attribute reads as empty text and shows up as a gap between
  // slashes.
  std::vector<std::string> rows;
  for (pugi::xml_node ge : map.children("gesture"))
    for (pugi::xml_node c : ge.children("component"))
      rows.push_back(std::string(ge.attribute("label").value()) + "/" + ge.attribute("name").value() + "/" +
                     c.attribute("name").value() + "/" + c.attribute("defaultcontrol").value());
  // "CONNECTOR" and "Z" have no row here, although the recogniser reports both labels.
  EXPECT_EQ(rows, (std::vector<std::string>{"RECTANGLE/rectangle/Rectangle/true", "ELLIPSE/ellipse/Ellipse/true",
                                            "TRIANGLE/triangle/Triangle/true", "DIAMOND/diamond/Decision/true"}));
  // Every mapped component is one of the library's shapes, once.
  for (const char* name : {"Rectangle", "Ellipse", "Triangle", "Decision"})
    EXPECT_EQ(m.getComponentXML(name).size(), 1u) << name;
}

// A and H enter through multipleaction "false"; C and D, where it is empty or absent, enter
// through allaction "true". F shows that allaction does not override multipleaction "true".
TEST(GestureLibrary, WhichGesturesTakePart) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<tarvex>
      <gesture label="A" name="a" multipleaction="false"><a id="0"/><a id="2"/></gesture>
      <gesture label="B" name="b" multipleaction="true"><b id="4"/></gesture>
      <gesture label="C" name="c" multipleaction="" allaction="true"><c id="6"/></gesture>
      <gesture label="D" name="d" allaction="true"><d id="1"/></gesture>
      <gesture label="E" name="e" multipleaction="maybe" allaction="false"><e id="3"/></gesture>
      <gesture label="F" name="f" multipleaction="true" allaction="true"><f id="5"/></gesture>
      <other label="G" multipleaction="false"><g id="7"/></other>
      <gesture label="H" name="h" multipleaction="false"><h id="7"/><h/><h id="x9"/><!-- note --><h id="."/></gesture>
    </tarvex>)"));
  gesture_test::Zone zone;
  MouseGesture g(zone);
  // The result counts templates, not gestures: two from A, one each from C and D, and two from H,
  // whose entries without an id or with "x9" are skipped while the rest still register.
  EXPECT_EQ(view::addGestureLibrary(g, doc.document_element()), 6);
  std::vector<std::string> got;
  for (const auto& t : g.gestures()) got.push_back(t.datas.toText() + text(t.moves));
  EXPECT_EQ(got, (std::vector<std::string>{"A0", "A2", "C6", "D1", "H7", "H."}));
  // A null node adds nothing and returns 0.
  EXPECT_EQ(view::addGestureLibrary(g, pugi::xml_node()), 0);
}

}  // namespace
