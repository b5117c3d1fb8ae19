// A page larger than the window, opened from the document list: shapes out of sight are
// drawn when a pan brings them in, the export draws every one of them, and a document saved
// before anything below the window was painted is the document the editor always wrote.
#include "support/ProgramFixture.h"
#include "support/DocumentFile.h"

#include "components/framework/Controls.h"
#include "components/CustomAlert.h"
#include "control/MainMenu.h"
#include "control/Notices.h"
#include "control/export/RQExport.h"
#include "model/KVDiagramModel.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/NumberText.h"
#include "view/Editor.h"
#include "view/PageDisposal.h"

#include <QApplication>
#include <QFile>
#include <QPointer>

#include <string>

namespace {


// Builds the text of one 160 by 80 shape element. The colour the probes look for comes from the
// rectangle inside, since the outer fill attribute is the same 0xFFFFFF for every shape. When
// inner is given it replaces that rectangle and fill is ignored, which is why "used" passes an
// empty fill. The id and label go in unescaped, so they must hold no XML special characters.
std::string shape(const std::string& id, double x, double y, const std::string& fill, const std::string& label,
                  const std::string& inner = "") {
  // Coordinates go through the program's own number formatter; std::to_string on a double would
  // write 100 as 100.000000.
  auto n = [](double v) { return platform::formatNumber(v); };
  std::string body = inner.empty() ? "<g transform=\"translate(0.0,0.0)\"><rect width=\"160\" height=\"80\" fill=\"" +
                                         fill + "\" stroke=\"#000000\" stroke-width=\"2\"/></g>"
                                   : inner;
  // The four gluepoints are the middles of the left, top, right and bottom sides, and connectors
  // name them by index from 0, so 3 is the bottom (80,80) and 1 the top (80,0). The input says
  // translate(0.0,0.0) and hasText="true", while the saved text expected further down has
  // translate(0,0) and hasText="false", so an unchanged copy of the input fails that comparison.
  return "<svg kv:id=\"" + id + "\" type=\"shape\" name=\"Rectangle\" x=\"" + n(x) + "\" y=\"" + n(y) +
         "\" width=\"160\" height=\"80\" gluepoints=\"0,40 80,0 160,40 80,80\" fill=\"0xFFFFFF\" stroke=\"0\" "
         "stroke-width=\"2\" hasText=\"true\" fontFamily=\"Helvetica\" fontSize=\"14\" color=\"0x000000\" "
         "textAlign=\"center\"><g transform=\"translate(0.0,0.0) rotate(0)\">" +
         body + "</g><labeltext>" + label + "</labeltext></svg>";
}

// One shape in sight, the rest far below the window; one of them is drawn through a `use`
// that its first drawing expands, and a connector joins the first to one far below.
std::string pageText() {
  // near covers y 100 to 180, while far starts at 2400 and used at 2600. The probe points in the
  // tests are worked out from these numbers, so moving a shape means moving its probes too.
  std::string els = shape("near", 100, 100, "#CC2222", "Near") + shape("far", 300, 2400, "#2244CC", "Far") +
                    shape("used", 700, 2600, "", "Used",
                          "<defs><rect id=\"box\" width=\"160\" height=\"80\" fill=\"#22AA44\"/></defs>"
                          "<g transform=\"translate(0.0,0.0)\"><use xlink:href=\"#box\"/></g>");
  // A column at x 1000 with a step of 400: col0 is at y 300, col1 at 700, col4 at 1900 and col7 at
  // 3100. Labels count from 1, so col7 reads "Step 8".
  for (int i = 0; i < 8; ++i)
    els += shape("col" + std::to_string(i), 1000, 300 + i * 400, "#AA8800", "Step " + std::to_string(i + 1));
  // The geometry agrees with the glue. The bottom centre of near is (100+80, 100+80) = (180,180)
  // and the top centre of far is (300+80, 2400) = (380,2400), hence width 200 and height 2220.
  els += "<svg kv:id=\"c1\" type=\"connector\" name=\"Straight\" x=\"180\" y=\"180\" width=\"200\" height=\"2220\" "
         "startShapeID=\"near\" endShapeID=\"far\" gluePositionStart=\"bottomcenter\" gluePositionEnd=\"topcenter\" "
         "glueStartPoint=\"3\" glueEndPoint=\"1\" arrowStart=\"none\" arrowEnd=\"simple\" stroke=\"0\" "
         "stroke-width=\"2\"><g transform=\"translate(0,0)\"><path d=\"M0,0 L200,2220\" stroke=\"#404040\" "
         "stroke-width=\"2\"/></g></svg>";
  // A step and a curve far below: their routes, drawn boxes and arrowhead groups are written
  // when they enter the page.
  els += "<svg kv:id=\"c2\" type=\"connector\" name=\"Step\" x=\"1080\" y=\"380\" width=\"0\" height=\"320\" "
         "startShapeID=\"col0\" endShapeID=\"col1\" gluePositionStart=\"bottomcenter\" gluePositionEnd=\"topcenter\" "
         "glueStartPoint=\"3\" glueEndPoint=\"1\" arrowStart=\"simple\" arrowEnd=\"hollow\" stroke=\"0x336699\" "
         "stroke-width=\"3\"><g transform=\"translate(0,0)\"><path d=\"M0,0\"/></g><labeltext>Next</labeltext></svg>";
  // Runs from the right side of col1, (1160,740), to the right side of col4, (1160,1940), hence
  // width 0 and height 1200. Its path is only "M0,0" here, so the curve in the saved text must
  // have been worked out by the program.
  els += "<svg kv:id=\"c3\" type=\"connector\" name=\"Curve\" x=\"1160\" y=\"740\" width=\"0\" height=\"1200\" "
         "startShapeID=\"col1\" endShapeID=\"col4\" gluePositionStart=\"right\" gluePositionEnd=\"right\" "
         "glueStartPoint=\"2\" glueEndPoint=\"2\" arrowStart=\"none\" arrowEnd=\"simple\" stroke=\"0\" "
         "stroke-width=\"2\"><g transform=\"translate(0,0)\"><path d=\"M0,0\"/></g></svg>";
  // The elements follow the page group as its siblings, shapes first and connectors last.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style type=\"text/css\"/><defs id=\"Patterns_And_Gradients\"/>"
         "<g kv:id=\"0\" kv:name=\"page\"/>" +
         els + "</svg>";
}

// Compares channel by channel and ignores alpha; the slack is inclusive. With the default of 24, a
// red of 0xCC (204) matches 180 but not 179.
bool near(QRgb a, QRgb b, int slack = 24) {
  return std::abs(qRed(a) - qRed(b)) <= slack && std::abs(qGreen(a) - qGreen(b)) <= slack &&
         std::abs(qBlue(a) - qBlue(b)) <= slack;
}

// Each test starts from a freshly written Tall.kvg and a program not yet running, so a test can
// add files of its own before it calls start() or openTall().
class LargePageProgram : public apptest::ProgramTest {
 protected:
  // The base fixture is set up first, then the folder is made and the document written, so the
  // file is in place before any test starts the program and looks for its row in the list.
  void SetUp() override {
    ProgramTest::SetUp();
    QDir().mkpath(apptest::docsFolder());
    testsupport::writeDocumentFile(path(), QByteArray::fromStdString(pageText()));
  }
  QString path() { return QDir(apptest::docsFolder()).filePath("Tall.kvg"); }
  // The editor is a singleton that does not belong to the fixture, which lets the last test still
  // question it after stop().
  view::Editor& ed() { return view::Editor::instance(); }
  // Must stay void, because the ASSERT macros return without a value.
  void openTall() {
    start();
    ASSERT_NE(row("Tall.kvg"), nullptr);
    clickOn(row("Tall.kvg")->openButton());
    // The rendered flag can be set while views are still waiting to be built, as the drag-at-once
    // test asserts. The settle after it gives the rest time to be built, and the tests then use
    // the views of far shapes directly.
    ASSERT_TRUE(ui->waitUntil([this] { return docOpen() && model::KVDiagramModel::instance().isDocumentRendered; }));
    ui->settle(400);
  }
  // Gives null when the editor has no view for the id, as after a close, so callers that use the
  // result directly need an open page with that element built.
  view::ElementView* viewOf(const char* id) { return ed().viewById(id); }
  // A page point in window coordinates.
  QPoint win(QPointF page) {
    // Goes from page to scene to viewport to window under the current scroll position. The result
    // is out of date after a pan, so the tests call this again for each probe; it also needs a
    // current page.
    QPoint vp = ed().mapFromScene(ed().getCurrentPage()->mapToScene(page));
    return ui->at(ed().viewport(), QPointF(vp));
  }
  bool inWindow(QPointF page) {
    QPoint vp = ed().mapFromScene(ed().getCurrentPage()->mapToScene(page));
    // The lowest 60 pixels of the viewport count as out of sight, so the pan loops go on until the
    // point stands clear of the bottom edge. A false result therefore does not prove that the
    // point is outside the viewport.
    return ed().viewport()->rect().adjusted(0, 0, 0, -60).contains(vp);
  }
};

// Checks the pending flag and the pixels together: far must be pending before the pan, and painted
// and no longer pending after it.
TEST_F(LargePageProgram, AShapeBelowTheWindowIsDrawnWhenAPanBringsItIn) {
  openTall();
  ASSERT_TRUE(inWindow({180, 140}));
  EXPECT_FALSE(viewOf("near")->isDrawPending());
  // The point lies 10 inside the top left corner of far. Without this check a very tall window
  // would show far from the start and the test would prove nothing.
  ASSERT_FALSE(inWindow({310, 2410}));
  EXPECT_TRUE(viewOf("far")->isDrawPending()) << "a shape far out of sight was drawn on opening";
  QImage before = ui->grab();
  // A point 10 in from the corner is clear of the 2 wide border and of the centred label, so it
  // shows plain fill. Most fill probes here use the same offset.
  EXPECT_TRUE(near(before.pixel(win({110, 110})), qRgb(0xCC, 0x22, 0x22))) << std::hex << before.pixel(win({110, 110}));

  // Wheel turns over the page pan it, as a finger would, until the far shape is in sight.
  QPoint over = win({600, 300});
  // Minus 120 is one wheel notch towards the user, which moves the view down the page. The loop
  // waits for (470,2490), which is 10 beyond the bottom right corner of far at (460,2480), so that
  // the whole shape is in sight. The limit of 200 turns ends the test if the page does not move.
  for (int i = 0; i < 200 && !inWindow({470, 2490}); ++i) {
    ui->wheel(over, -120);
    ui->settle(20);
  }
  // Both corners are checked, because the loop may have ended on its count, or the pan may have
  // carried the top of the shape out of sight.
  ASSERT_TRUE(inWindow({310, 2410}) && inWindow({470, 2490})) << "the wheel did not pan the page";
  ui->settle(200);
  QImage after = ui->grab();
  // Its fill, its border and its label are there, where it stands.
  EXPECT_TRUE(near(after.pixel(win({320, 2420})), qRgb(0x22, 0x44, 0xCC))) << std::hex << after.pixel(win({320, 2420}));
  // The point is on the left edge, x 300, where the 2 wide black border is centred. The slack of
  // 90 allows for a border pixel blended with its neighbours.
  EXPECT_TRUE(near(after.pixel(win({300, 2440})), qRgb(0, 0, 0), 90)) << std::hex << after.pixel(win({300, 2440}));
  int dark = 0;
  for (int x = 360; x < 420; ++x)
    for (int y = 2432; y < 2448; ++y)
      if (qGray(after.pixel(win({double(x), double(y)}))) < 100) ++dark;
  EXPECT_GT(dark, 10) << "no label text drawn over the far shape";
  EXPECT_FALSE(viewOf("far")->isDrawPending());
  // What was painted before stays as it was (the near shape is now out of sight, above).
  EXPECT_FALSE(inWindow({110, 110}));
}

// A page of hundreds of shapes (many of the page's runs of views): what the window shows stacks
// in document order, pans bring rows never painted into sight, a drag there moves the shape
// where the pointer goes, and the export still draws all of it.
TEST_F(LargePageProgram, APageOfHundredsOfShapesStacksPansAndDragsAsItsDocumentSays) {
  // under covers 100 to 260 by 100 to 180 and over covers 180 to 340 by 140 to 220. They overlap
  // in 180 to 260 by 140 to 180, so (200,150) lies in both and (110,110) in under alone.
  std::string els = shape("under", 100, 100, "#CC2222", "Under");
  // 24 rows of 16 make 384 shapes between the two overlapping ones. Steps of 200 and 140 leave
  // gaps of 40 across and 60 down; row 20 starts at y 3200 and row 23 ends at 3700.
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 16; ++c)
      els += shape("s" + std::to_string(r) + "_" + std::to_string(c), 100 + c * 200, 400 + r * 140, "#AA8800",
                   std::to_string(r) + "/" + std::to_string(c));
  // The last element lies over the first, hundreds of views later.
  els += shape("over", 180, 140, "#2244CC", "Over");
  testsupport::writeDocumentFile(
      QDir(apptest::docsFolder()).filePath("Many.kvg"),
      QByteArray::fromStdString("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                "xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style type=\"text/css\"/>"
                                "<defs id=\"Patterns_And_Gradients\"/><g kv:id=\"0\" kv:name=\"page\"/>" +
                                els + "</svg>"));
  start();
  ASSERT_NE(row("Many.kvg"), nullptr);
  clickOn(row("Many.kvg")->openButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen() && model::KVDiagramModel::instance().isDocumentRendered; }));
  ui->settle(400);

  QImage seen = ui->grab();
  EXPECT_TRUE(near(seen.pixel(win({110, 110})), qRgb(0xCC, 0x22, 0x22))) << std::hex << seen.pixel(win({110, 110}));
  // Blue here means that the later element is painted on top, although hundreds of views were made
  // between the two.
  EXPECT_TRUE(near(seen.pixel(win({200, 150})), qRgb(0x22, 0x44, 0xCC))) << std::hex << seen.pixel(win({200, 150}));
  ui->click(win({200, 150}));
  ui->settle(100);
  // Picking must follow the same order as painting: a click in the overlap selects the upper
  // shape.
  EXPECT_EQ(ed().getSelectedShapeID(), view::Ids{"over"});

  // Wheel turns down the page to row 20, never painted.
  const QPointF target(110, 400 + 20 * 140 + 10);
  // The target is (110,3210), 10 inside the corner of s20_0. It has to be out of sight and pending
  // now for the later paint to mean anything.
  ASSERT_FALSE(inWindow(target));
  EXPECT_TRUE(viewOf("s20_0")->isDrawPending());
  // An empty spot of page, to the right of over and above the first row. It is worked out once in
  // window coordinates and stays under the pointer while the page moves beneath it.
  QPoint over = win({700, 300});
  // Also waits for the point 300 below the target, so that there is room in the window for the
  // drag down.
  for (int i = 0; i < 200 && !(inWindow(target) && inWindow(target + QPointF(0, 300))); ++i) {
    ui->wheel(over, -120);
    ui->settle(20);
  }
  ASSERT_TRUE(inWindow(target)) << "the wheel did not pan the page";
  ui->settle(200);
  seen = ui->grab();
  EXPECT_TRUE(near(seen.pixel(win(target)), qRgb(0xAA, 0x88, 0x00))) << std::hex << seen.pixel(win(target));
  EXPECT_FALSE(viewOf("s20_0")->isDrawPending());

  // s20_0 dragged down between the rows: drawn where it went, gone from where it was.
  ui->click(win(target + QPointF(40, 30)));
  ui->settle(100);
  // Confirms that the press lands on s20_0 before it is dragged, so a failure further down
  // concerns the move and not the picking.
  ASSERT_EQ(ed().getSelectedShapeID(), view::Ids{"s20_0"});
  // A drag of 60 down. If the shape follows exactly, it goes from y 3200 to 3260 and its bottom
  // reaches 3340, where row 21 begins.
  ui->drag(win(target + QPointF(40, 30)), win(target + QPointF(40, 90)));
  ui->settle(200);
  // Read from the document, so the move must have reached the XML as well as the view. The pixel
  // probes use this value instead of assuming that the shape moved by exactly 60.
  const double movedY = model::kv::childById(ed().xmlPage(), "s20_0").attribute("y").as_double();
  // The limit is 3210 + 30 = 3240, so the old top strip, probed at y 3210, is certain to be
  // uncovered.
  ASSERT_GT(movedY, target.y() + 30) << "the drag did not move the shape down";
  seen = ui->grab();
  // 10 above the new bottom edge. For a move to 3260 that is y 3330, which lay in the gap between
  // rows 20 and 21 before the drag.
  EXPECT_TRUE(near(seen.pixel(win({110, movedY + 70})), qRgb(0xAA, 0x88, 0x00)))
      << std::hex << seen.pixel(win({110, movedY + 70}));
  // The old place must show the bare page colour again. The slack is 8 because white is only 13
  // away from 0xF2 and would pass with the default of 24.
  EXPECT_TRUE(near(seen.pixel(win(target + QPointF(0, 0))), qRgb(0xF2, 0xF2, 0xF2), 8))
      << std::hex << seen.pixel(win(target));

  // Back up: the overlap is as it was.
  for (int i = 0; i < 200 && !inWindow({110, 110}); ++i) {
    ui->wheel(over, 120);
    ui->settle(20);
  }
  ASSERT_TRUE(inWindow({110, 110}));
  ui->settle(200);
  seen = ui->grab();
  EXPECT_TRUE(near(seen.pixel(win({200, 150})), qRgb(0x22, 0x44, 0xCC))) << std::hex << seen.pixel(win({200, 150}));
  EXPECT_TRUE(near(seen.pixel(win({110, 110})), qRgb(0xCC, 0x22, 0x22))) << std::hex << seen.pixel(win({110, 110}));
  // The export draws the moved shape and the rows never painted.
  QImage page = control::RQExport::snapshot(QRectF(0, 0, 1300, 3710));
  // The snapshot covers x 0 to 1300 and y 0 to 3710, enough for columns 0 to 5 and for the last
  // row, which ends at 3700. It starts at the page origin at one pixel a unit, so the probes below
  // use page coordinates without win().
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(near(page.pixel(QPointF(110, movedY + 70).toPoint()), qRgb(0xAA, 0x88, 0x00)));
  EXPECT_TRUE(near(page.pixel(QPoint(110, 400 + 20 * 140 + 10)), qRgb(0xF2, 0xF2, 0xF2), 8));
  // Row 23, column 5: x is 100 + 5*200 + 10 = 1110 and y is 400 + 23*140 + 10 = 3630.
  EXPECT_TRUE(near(page.pixel(QPoint(1110, 400 + 23 * 140 + 10)), qRgb(0xAA, 0x88, 0x00)));
  EXPECT_TRUE(near(page.pixel(QPoint(200, 150)), qRgb(0x22, 0x44, 0xCC)));
}

// Pressed at once after the open, while the views far below are still to be built: a drag of
// the near shape takes its connector to a far shape along, and the save writes every element.
TEST_F(LargePageProgram, ADragAtOnceAfterTheOpenTakesAlongTheConnectorToAShapeNotBuiltYet) {
  // Does not use openTall(), whose settling would give the waiting views time to be built.
  start();
  ASSERT_NE(row("Tall.kvg"), nullptr);
  ui->click(ui->at(row("Tall.kvg")->openButton()));
  platform::Clock& clock = platform::Clock::instance();
  // Moves the clock on one step at a time and stops as soon as the document counts as rendered,
  // which keeps the far views unbuilt. The limit of 2000 rounds stops a failed open from hanging
  // the test.
  for (int i = 0; i < 2000 && !(docOpen() && model::KVDiagramModel::instance().isDocumentRendered); ++i) {
    QApplication::processEvents();
    if (!model::KVDiagramModel::instance().isDocumentRendered) clock.advance(1);
  }
  ASSERT_TRUE(model::KVDiagramModel::instance().isDocumentRendered);
  // The precondition of the whole test: with no views waiting, the drag would meet a finished page
  // and prove nothing.
  ASSERT_GT(ed().viewsWaiting(), 0u) << "the page was built whole before its first paint";
  ui->drag(win({180, 140}), win({280, 140}));
  ui->settle(200);
  // By the end of the drag and the settle, every view must have been built.
  EXPECT_TRUE(ed().isPageWhole());
  pugi::xml_node page = ed().xmlPage();
  const double nearX = model::kv::childById(page, "near").attribute("x").as_double();
  ASSERT_GT(nearX, 150) << "the drag did not move the near shape";
  // The connector starts at the bottom centre of near, 80 to the right of its left edge. A move of
  // exactly 100 gives nearX 200 and a connector x of 280.
  const std::string connectorX = platform::formatNumber(nearX + 80);
  EXPECT_EQ(model::kv::childById(page, "c1").attribute("x").as_string(), connectorX) << "the glued connector stayed behind";
  // The std::string on one side makes this compare text; two plain char pointers would be compared
  // by address.
  EXPECT_EQ(model::kv::childById(page, "c1").attribute("endShapeID").as_string(), std::string("far"));
  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr);
  clickOn(shell().viewMenu()->button("Save"));
  ui->settle(400);
  // Read back from the saved file, so this checks what was written and not the document in memory.
  const std::string saved = apptest::archivedContent(path());
  for (const char* id : {"near", "far", "used", "col0", "col7", "c1", "c2", "c3"})
    EXPECT_NE(saved.find(std::string("kv:id=\"") + id + "\""), std::string::npos) << id;
  // Matches the start of the element as text, so it also relies on id, type, name and x being
  // written in that order.
  EXPECT_NE(saved.find("<svg kv:id=\"c1\" type=\"connector\" name=\"Straight\" x=\"" + connectorX + "\""), std::string::npos);
}

TEST_F(LargePageProgram, TheExportDrawsShapesThatWereNeverPainted) {
  openTall();
  // col7 is the lowest shape on the page, and it must still be undrawn when the export is asked
  // for.
  ASSERT_TRUE(viewOf("col7")->isDrawPending());
  QImage page = control::RQExport::snapshot(QRectF(0, 0, 1300, 3300));
  ASSERT_FALSE(page.isNull());
  // Each point is 10 in from the corner of its shape. The green of used comes only from the
  // rectangle its `use` refers to, so that probe also checks that the reference is resolved in an
  // export.
  struct Probe {
    const char* id;
    QPointF at;
    QRgb colour;
  } probes[] = {{"near", {110, 110}, qRgb(0xCC, 0x22, 0x22)}, {"far", {310, 2410}, qRgb(0x22, 0x44, 0xCC)},
                {"used", {710, 2610}, qRgb(0x22, 0xAA, 0x44)}, {"col0", {1010, 310}, qRgb(0xAA, 0x88, 0x00)},
                {"col7", {1010, 3110}, qRgb(0xAA, 0x88, 0x00)}};
  for (const Probe& p : probes) {
    QRgb got = page.pixel(p.at.toPoint());
    EXPECT_TRUE(near(got, p.colour)) << p.id << " " << std::hex << got;
  }
  // The connector's line crosses the export half-way between its ends.
  int line = 0;
  // c1 runs from (180,180) to (380,2400), so its middle is (280,1290). One dark pixel in the 30
  // across is enough: the line is thin and slanted, and the bare page has a grey of 242, well
  // above 160.
  for (int x = 270; x < 300; ++x)
    if (qGray(page.pixel(x, 1290)) < 160) ++line;
  EXPECT_GT(line, 0) << "no connector drawn";
}

TEST_F(LargePageProgram, SavedBeforeAnythingBelowWasPaintedTheDocumentIsAsTheEditorAlwaysWroteIt) {
  openTall();
  // Has to hold before the save, or the comparison would only cover shapes that had already been
  // drawn.
  ASSERT_TRUE(viewOf("used")->isDrawPending());
  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr);
  clickOn(shell().viewMenu()->button("Save"));
  ui->settle(400);
  // Saving must produce the finished markup without drawing the views, so used is still pending
  // afterwards.
  ASSERT_TRUE(viewOf("used")->isDrawPending()) << "the save drew the page";
  std::string saved = apptest::archivedContent(path());
  // Written by the editor that drew every shape as it entered the page: the inner drawings
  // rewritten at their size, the `use` expanded, hasText cleared.
  const std::string expected =
      R"XML(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:kv="http://www.vexa.com/diagrams/kv"><style type="text/css"/><defs id="Patterns_And_Gradients"/><g kv:id="0" kv:name="page"/>)XML"
      R"XML(<svg kv:id="near" type="shape" name="Rectangle" x="100" y="100" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#CC2222" stroke="#000000" stroke-width="2"/></g></g><labeltext>Near</labeltext></svg>)XML"
      R"XML(<svg kv:id="far" type="shape" name="Rectangle" x="300" y="2400" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#2244CC" stroke="#000000" stroke-width="2"/></g></g><labeltext>Far</labeltext></svg>)XML"
      R"XML(<svg kv:id="used" type="shape" name="Rectangle" x="700" y="2600" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><defs><rect id="box" width="160" height="80" fill="#22AA44"/></defs><g transform="translate(0,0)"><g><rect id="box" width="160" height="80" fill="#22AA44"/></g></g></g><labeltext>Used</labeltext></svg>)XML"
      R"XML(<svg kv:id="col0" type="shape" name="Rectangle" x="1000" y="300" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#AA8800" stroke="#000000" stroke-width="2"/></g></g><labeltext>Step 1</labeltext></svg>)XML"
      R"XML(<svg kv:id="col1" type="shape" name="Rectangle" x="1000" y="700" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#AA8800" stroke="#000000" stroke-width="2"/></g></g><labeltext>Step 2</labeltext></svg>)XML"
      R"XML(<svg kv:id="col2" type="shape" name="Rectangle" x="1000" y="1100" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#AA8800" stroke="#000000" stroke-width="2"/></g></g><labeltext>Step 3</labeltext></svg>)XML"
      R"XML(<svg kv:id="col3" type="shape" name="Rectangle" x="1000" y="1500" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#AA8800" stroke="#000000" stroke-width="2"/></g></g><labeltext>Step 4</labeltext></svg>)XML"
      R"XML(<svg kv:id="col4" type="shape" name="Rectangle" x="1000" y="1900" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#AA8800" stroke="#000000" stroke-width="2"/></g></g><labeltext>Step 5</labeltext></svg>)XML"
      R"XML(<svg kv:id="col5" type="shape" name="Rectangle" x="1000" y="2300" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#AA8800" stroke="#000000" stroke-width="2"/></g></g><labeltext>Step 6</labeltext></svg>)XML"
      R"XML(<svg kv:id="col6" type="shape" name="Rectangle" x="1000" y="2700" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#AA8800" stroke="#000000" stroke-width="2"/></g></g><labeltext>Step 7</labeltext></svg>)XML"
      R"XML(<svg kv:id="col7" type="shape" name="Rectangle" x="1000" y="3100" width="160" height="80" gluepoints="0,40 80,0 160,40 80,80" fill="0xFFFFFF" stroke="0" stroke-width="2" hasText="false" fontFamily="Helvetica" fontSize="14" color="0x000000" textAlign="center" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0) rotate(0)"><g transform="translate(0,0)"><rect width="160" height="80" fill="#AA8800" stroke="#000000" stroke-width="2"/></g></g><labeltext>Step 8</labeltext></svg>)XML"
      R"XML(<svg kv:id="c1" type="connector" name="Straight" x="180" y="180" width="200" height="2220" startShapeID="near" endShapeID="far" gluePositionStart="bottomcenter" gluePositionEnd="topcenter" glueStartPoint="3" glueEndPoint="1" arrowStart="none" arrowEnd="simple" stroke="0" stroke-width="2" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0)"><path d="M 0 0 L 200 2220" stroke="#000000" stroke-width="2"/></g><g transform="rotate(264.8521151758637) translate(200,2220)"><polygon points="0,0 9,-3.5 9,3.5" fill="#000000" stroke="#000000" stroke-width="1"/></g></svg>)XML"
      R"XML(<svg kv:id="c2" type="connector" name="Step" x="1080" y="380" width="0" height="320" startShapeID="col0" endShapeID="col1" gluePositionStart="bottomcenter" gluePositionEnd="topcenter" glueStartPoint="3" glueEndPoint="1" arrowStart="simple" arrowEnd="hollow" stroke="0x336699" stroke-width="3" xmlns:kv="http://www.vexa.com/diagrams/kv"><g transform="translate(0,0)"><path d="M 0 320 L 0 160 L 0 160 L 0 0" stroke="#336699" stroke-width="3"/></g><labeltext>Next</labeltext><g transform="translate(0,0) rotate(90)"><polygon points="0,0 10,-4 10,4" fill="#336699" stroke="#336699" stroke-width="2"/></g><g transform="translate(-320,0) rotate(270)"><polygon points="0,0 10,-4 10,4" fill="#FFFFFF" stroke="#336699" stroke-width="2"/></g></svg>)XML"
      R"XML(<svg kv:id="c3" type="connector" name="Curve" x="1160" y="740" width="0" height="1200" startShapeID="col1" endShapeID="col4" gluePositionStart="right" gluePositionEnd="right" glueStartPoint="2" glueEndPoint="2" arrowStart="none" arrowEnd="simple" stroke="0" stroke-width="2" xmlns:kv="http://www.vexa.com/diagrams/kv" actualW="360"><g transform="translate(0,0)"><path d="M 0 0 C 480 0 480 1200 0 1200" stroke="#000000" stroke-width="2"/></g><g transform="translate(0,1200) rotate(0)"><polygon points="0,0 9,-3.5 9,3.5" fill="#000000" stroke="#000000" stroke-width="1"/></g></svg></svg>)XML";
  // An exact comparison of the whole file: attribute order, number format and element order all
  // count, and a change in shape() or pageText() needs the same change in the expected text. Two
  // numbers can be checked by hand. The arrowhead of c1 turns by 264.85, the line's angle of
  // atan2(2220,200) = 84.85 plus 180. The curve of c3 has its control points 480 out, so it bulges
  // by three quarters of that, the 360 in actualW.
  EXPECT_EQ(saved, expected);
}


// Back to the document list: the canvas lets go of the page at once and frees its views on
// later turns. The document opened again meanwhile is drawn and edited as usual, and the
// program may end while a page is still to be freed.
TEST_F(LargePageProgram, TheListShowsAtOnceAndThePageIsFreedWhileTheNextIsOpenedAndEdited) {
  openTall();
  // A QPointer turns null when its object is destroyed, so these show when the old views are freed
  // without keeping them alive.
  QPointer<QGraphicsObject> oldShape = viewOf("near"), oldConnector = viewOf("c1");
  // The list's command from the view menu; with changes, "No" to saving them.
  auto backToTheList = [this] {
    ui->key(Qt::Key_Menu);
    ui->settle(100);
    ASSERT_NE(shell().viewMenu(), nullptr);
    ui->click(ui->at(shell().viewMenu()->button("Doc List")));
    // The question is optional, so the same helper serves the first trip, straight after opening,
    // and the second, after a drag has changed the document.
    if (!control::notices().currentQuestion().empty()) {
      ui->settle(100);
      components::Button* no = nullptr;
      // The search covers the whole object tree and may find alerts that are not showing, so only
      // the button of a visible one is taken.
      for (auto* alert : program->root().findChildren<components::CustomAlert*>())
        if (alert->isVisible())
          for (components::Button* b : alert->buttons())
            if (b->label() == "No") no = b;
      ASSERT_NE(no, nullptr);
      ui->click(ui->at(no));
    }
    ui->settle(20);  // one turn of the event loop
  };
  backToTheList();
  ASSERT_FALSE(docOpen());
  ASSERT_NE(row("Tall.kvg"), nullptr);
  // Must come first: oldShape is used directly a few checks below, and the test is about views
  // that outlive the close.
  ASSERT_TRUE(oldShape && oldConnector) << "the page was freed in the close itself";
  EXPECT_GT(ed().pageDisposal().viewsLeft(), 0u);
  // The editor has already let go of the page: no current page, no view found by id, and the old
  // shape is out of the canvas scene, although the object itself still exists.
  EXPECT_EQ(ed().getCurrentPage(), nullptr);
  EXPECT_EQ(ed().viewById("near"), nullptr);
  EXPECT_NE(oldShape->scene(), ed().canvasScene());

  // Opened again before the old page is freed.
  ui->click(ui->at(row("Tall.kvg")->openButton()));
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen() && model::KVDiagramModel::instance().isDocumentRendered; }));
  ui->settle(400);
  // By now the old views are gone and the queue is empty, while the new page has its own view for
  // the same id. Freeing the old page must not take the new views with it.
  EXPECT_FALSE(oldShape);
  EXPECT_FALSE(oldConnector);
  EXPECT_TRUE(ed().pageDisposal().isEmpty());
  ASSERT_NE(viewOf("near"), nullptr);
  QImage page = ui->grab();
  EXPECT_TRUE(near(page.pixel(win({110, 110})), qRgb(0xCC, 0x22, 0x22))) << std::hex << page.pixel(win({110, 110}));

  // A drag of the shape takes its glued connector along.
  pugi::xml_node c1 = model::kv::childById(ed().xmlPage(), "c1");
  // c1 is a handle to the node in the document and not a copy, so reading it again after the drag
  // gives the new x.
  const double connectorX = c1.attribute("x").as_double();
  ui->click(win({180, 140}));
  ui->settle(200);
  ui->drag(win({180, 140}), win({380, 140}));
  ui->settle(300);
  // near starts at x 100, so taking that off leaves the distance moved, about 200 for this drag.
  const double moved = model::kv::childById(ed().xmlPage(), "near").attribute("x").as_double() - 100;
  EXPECT_GT(moved, 100);
  // Compared with the distance actually moved and not with 200, so the connector must follow the
  // shape exactly wherever it came to rest.
  EXPECT_EQ(c1.attribute("x").as_double(), connectorX + moved);

  // Back to the list once more, and the program ends before the page is freed.
  ui->click(win({600, 250}));
  // The click before this was on bare page, clear of near, which now ends at about x 460, and of
  // the column at 1000.
  ui->settle(200);
  backToTheList();
  ASSERT_FALSE(docOpen());
  // Makes sure that there is still work left in the queue when the program is stopped.
  EXPECT_GT(ed().pageDisposal().viewsLeft(), 0u);
  stop();
  // Ending the program must empty the queue itself, since no further turns of the event loop will
  // come to do it.
  EXPECT_TRUE(ed().pageDisposal().isEmpty());
}

}  // namespace
