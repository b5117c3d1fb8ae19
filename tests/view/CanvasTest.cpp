/*
 * Drives the diagram canvas as a user would, with touches, mouse, wheel and keys, and also calls
 * its commands directly. Each test first opens a page built from XML, then acts, then compares
 * three things that have to agree: the page tree, the views with their selection, and the undo
 * stack. The clipboard and the undo manager are shared, so both outlive a single gesture. Where
 * shapes are created or brought back, frames() runs before they are inspected.
 */
#include "support/CanvasFixture.h"

#include "model/constants/Constants.h"

#include <QClipboard>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QWheelEvent>

namespace canvastest {

namespace {

pugi::xml_node libraryEntry(const std::string& name) {
  return model::KVDiagramModel::instance().xmlComponents().find_child_by_attribute("shape", "name", name.c_str());
}

// Returns the first id of the later list that the earlier one lacks, in page order, or an empty
// string when nothing was added.
std::string newId(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  for (const auto& id : after)
    if (std::find(before.begin(), before.end(), id) == before.end()) return id;
  return {};
}

}  // namespace

// ---- Page building -----------------------------------------------------------------------

TEST_F(CanvasTest, BuildsOneViewPerPageElementAndGivesMissingIds) {
  // The second shape has no kv:id, so building the page has to give it one.
  open(shapeElement("a", 10, 20, 100, 50, sideGluePoints(100, 50)) +
       "<svg type=\"shape\" name=\"Rectangle\" x=\"200\" y=\"0\" width=\"10\" height=\"10\"><g/></svg>");
  auto ids = pageIds();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], "a");
  EXPECT_FALSE(ids[1].empty());
  EXPECT_TRUE(element(ids[1]));  // the new id is written into the page tree
  EXPECT_EQ(editor().numTotalControls(), 5);
  EXPECT_FALSE(editor().transformTool()->isVisible());
  EXPECT_TRUE(model::KVDiagramModel::instance().isDocumentRendered);
  EXPECT_EQ(undoSize(), 0u);  // page building records nothing
}

// ---- Zoom and pan --------------------------------------------------------------------------

TEST_F(CanvasTest, ZoomStaysWithinLimitsAndShowAllFitsContent) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  editor().setZoomPage(5);
  EXPECT_EQ(editor().zoomPage(), 1);
  editor().setZoomPage(0.2);
  EXPECT_EQ(editor().zoomPage(), 1);
  editor().setZoomPage(0.25);
  EXPECT_EQ(editor().getCurrentPage()->scale(), 0.25);
  auto r = editor().rectPageContent();
  ASSERT_TRUE(r);
  // The shape covers 100 to 200 on both axes, and the rectangle adds 10 on every side. It is in
  // page units, so the zoom of 0.25 does not change it.
  EXPECT_EQ(*r, QRectF(90, 90, 120, 120));
  editor().zoomToContent();
  // The content ends at 90 + 120 = 210, counted from the page origin. The canvas is 1000 by 700,
  // so the height is the tighter side and sets the zoom.
  EXPECT_DOUBLE_EQ(editor().zoomPage(), 700.0 / 210.0);
  EXPECT_EQ(editor().pagePosition(), (platform::Point{0, 0}));
}

TEST_F(CanvasTest, PanIsClampedToThePageBounds) {
  open("");
  editor().setPageBounds({-100000, -100000});
  // The page is 4095 units wide and high, so the lowest offsets are -3095 and -3395; beyond them
  // the canvas would show past the page edge.
  EXPECT_EQ(editor().pagePosition(), (platform::Point{1000 - 4095, 700 - 4095}));
  editor().setPageBounds({50, 50});
  // A positive offset would open a gap at the left and top, so it becomes 0.
  EXPECT_EQ(editor().pagePosition(), (platform::Point{0, 0}));
  editor().setZoomPage(0.25);
  editor().setPageBounds({-300, -300});
  // At this zoom the page is 1023.75 wide, which leaves only 23.75 to move sideways; the requested
  // -300 is cut to -23.75.
  EXPECT_EQ(editor().pagePosition().x, 1000 - 4095 * 0.25);  // the page still covers the canvas
}

TEST_F(CanvasTest, TwoFingerPinchAndPanDriveZoomAndOffset) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  auto* device = QTest::createTouchDevice();
  // Pinch: the fingers move apart to twice their distance.
  QTest::touchEvent(vp(), device).press(0, QPoint(400, 300)).press(1, QPoint(500, 300));
  // The distance between the fingers grows from 100 to 200, so the zoom doubles.
  QTest::touchEvent(vp(), device).move(0, QPoint(350, 300)).move(1, QPoint(550, 300));
  QTest::touchEvent(vp(), device).release(0, QPoint(350, 300)).release(1, QPoint(550, 300));
  EXPECT_NEAR(editor().zoomPage(), 2, 1e-9);
  // Pan: both fingers move left and up together.
  QTest::touchEvent(vp(), device).press(0, QPoint(400, 300)).press(1, QPoint(500, 300));
  // The pan comes in two steps, 20 and then 80 more in each direction, and the page has to end at
  // the full 100. The finger distance stays at 100, so the zoom must not drift.
  QTest::touchEvent(vp(), device).move(0, QPoint(380, 280)).move(1, QPoint(480, 280));
  QTest::touchEvent(vp(), device).move(0, QPoint(300, 200)).move(1, QPoint(400, 200));
  QTest::touchEvent(vp(), device).release(0, QPoint(300, 200)).release(1, QPoint(400, 200));
  EXPECT_EQ(editor().pagePosition(), (platform::Point{-100, -100}));
  EXPECT_NEAR(editor().zoomPage(), 2, 1e-9);
  // A pinch beyond the upper limit leaves the zoom at its last value inside it.
  QTest::touchEvent(vp(), device).press(0, QPoint(400, 300)).press(1, QPoint(420, 300));
  // The distance jumps from 20 to 220 in one step, a factor of 11, so there is no value in between
  // that could be kept.
  QTest::touchEvent(vp(), device).move(0, QPoint(300, 300)).move(1, QPoint(520, 300));
  QTest::touchEvent(vp(), device).release(0, QPoint(300, 300)).release(1, QPoint(520, 300));
  EXPECT_LE(editor().zoomPage(), model::Constants::INT_ZOOM_MAX);
  EXPECT_NEAR(editor().zoomPage(), 2, 1e-9);
}

TEST_F(CanvasTest, DesktopWheelAndTrackpadGesturesPanAndZoom) {
  open("");
  // One wheel notch of 120 with Control held zooms by a factor of 1.1.
  QWheelEvent zoomIn(QPointF(500, 300), vp()->mapToGlobal(QPointF(500, 300)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(vp(), &zoomIn);
  EXPECT_NEAR(editor().zoomPage(), 1.1, 1e-9);
  // Both deltas are given and differ: the page has to follow the pixel delta of -40 and -30, not
  // the angle delta.
  QWheelEvent scroll(QPointF(500, 300), vp()->mapToGlobal(QPointF(500, 300)), QPoint(-40, -30), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(vp(), &scroll);
  EXPECT_EQ(editor().pagePosition(), (platform::Point{-40, -30}));
  // Sends one native trackpad event to the viewport; the zoom event is placed between a begin and
  // an end event, as a real gesture would deliver it.
  auto native = [&](Qt::NativeGestureType t, double value) {
    QNativeGestureEvent ev(t, QPointingDevice::primaryPointingDevice(), 2, QPointF(500, 300), QPointF(500, 300),
                           vp()->mapToGlobal(QPointF(500, 300)), value, QPointF());
    QApplication::sendEvent(vp(), &ev);
  };
  native(Qt::BeginNativeGesture, 0);
  native(Qt::ZoomNativeGesture, 0.5);
  native(Qt::EndNativeGesture, 0);
  // The gesture value is an increment on the current zoom: 1.1 * (1 + 0.5) = 1.65.
  EXPECT_NEAR(editor().zoomPage(), 1.65, 1e-9);
}

// ---- Insertion -------------------------------------------------------------------------------

TEST_F(CanvasTest, TapInsertsTheLibraryShapeAtItsOwnSize) {
  open("");
  // The expected size is read from the library drawing, so the test holds when the drawing changes
  // its size.
  auto drawing = model::KVDiagramModel::instance().getSVGComponentXML("Rectangle").front();
  // Picking a library entry arms the insertion: the next touch on the canvas places the shape, and
  // until then the help bubble is shown.
  editor().setXmlSelectedControl(libraryEntry("Rectangle"));
  EXPECT_TRUE(editor().isHelpBubbleVisible());
  EXPECT_EQ(editor().helpTitle(), "Add 'Rectangle'");
  // Saves a picture of the bubble only when the environment variable names a file; nothing is
  // checked here.
  if (const char* out = std::getenv("CANVAS_HELP_PNG")) editor().viewport()->grab().save(out);
  tap({300, 200});
  auto ids = pageIds();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(num(ids[0], "x"), 300);
  EXPECT_EQ(num(ids[0], "y"), 200);
  EXPECT_EQ(a(ids[0], "width"), drawing.attribute("width").as_string());
  EXPECT_EQ(a(ids[0], "height"), drawing.attribute("height").as_string());
  EXPECT_EQ(a(ids[0], "fill"), "0xFFFFFF");  // the default shape set
  // The pick is used up by the insertion, so another tap would not insert a second shape.
  EXPECT_FALSE(editor().xmlSelectedControl());
  EXPECT_FALSE(editor().isHelpBubbleVisible());
  ASSERT_TRUE(editor().getSelectedAssets());
  // The new shape is left as the whole selection.
  EXPECT_EQ(editor().getSelectedAssetsID(*editor().getSelectedAssets()), ids);
  // Adding the shape and selecting it counts as a single undo step.
  EXPECT_EQ(undoSize(), 1u);

  operations::UndoRedoManager::instance().undo();
  frames();
  EXPECT_TRUE(pageIds().empty());
  // After the undo the element must be gone from the page tree, not only its view.
  EXPECT_FALSE(element(ids[0]));
  operations::UndoRedoManager::instance().redo();
  frames();
  ASSERT_EQ(pageIds(), ids);  // the same object comes back
  EXPECT_EQ(num(ids[0], "x"), 300);
}

TEST_F(CanvasTest, DraggedBoxInsertsAShapeFittedToTheBox) {
  open("");
  editor().setXmlSelectedControl(libraryEntry("Rectangle"));
  auto drawing = model::KVDiagramModel::instance().getSVGComponentXML("Rectangle").front();
  // The library size is needed below to turn glue points into fractions of the shape.
  double w0 = drawing.attribute("width").as_double(), h0 = drawing.attribute("height").as_double();
  // Dragged up and to the left: the shape lands at the box's top-left corner.
  drag({400, 300}, {200, 200});
  auto ids = pageIds();
  ASSERT_EQ(ids.size(), 1u);
  // The box is measured with its 2-unit outline.
  EXPECT_EQ(num(ids[0], "x"), 199);
  EXPECT_EQ(num(ids[0], "y"), 199);
  EXPECT_EQ(num(ids[0], "width"), 202);
  EXPECT_EQ(num(ids[0], "height"), 102);
  auto pts = view::glue::pairedPoints(a(ids[0], "gluepoints"));
  auto lib = view::glue::pairedPoints(drawing.attribute("gluepoints").as_string());
  // The sizes must match before the loop indexes both lists together.
  ASSERT_EQ(pts.size(), lib.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    // A glue point keeps its relative place: one at half the library width lands at 101.
    // Coordinates of 0 or below are carried over unscaled.
    EXPECT_DOUBLE_EQ(pts[i].x, lib[i].x > 0 ? 202 * (lib[i].x / w0) : lib[i].x);
    EXPECT_DOUBLE_EQ(pts[i].y, lib[i].y > 0 ? 102 * (lib[i].y / h0) : lib[i].y);
  }
  EXPECT_EQ(editor().xmlSelectedControl(), pugi::xml_node());
}

TEST_F(CanvasTest, TinyBoxGivesTheMinimumShape) {
  open("");
  editor().setXmlSelectedControl(libraryEntry("Rectangle"));
  // The box is only 3 by 2, so both sides are raised to the minimum of 10.
  drag({300, 300}, {303, 302}, 2);
  auto ids = pageIds();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(num(ids[0], "width"), 10);
  EXPECT_EQ(num(ids[0], "height"), 10);
}

TEST_F(CanvasTest, InsertionLeavingTheCanvasDoesNotStayOpen) {
  open("");
  editor().setXmlSelectedControl(libraryEntry("Rectangle"));
  press({300, 300});
  move({400, 400});
  // The canvas is 1000 wide, so x = 1200 lies outside it.
  move({1200, 400});     // the finger leaves the canvas
  release({1200, 400});  // and is lifted outside it: the canvas never hears the release
  // An insertion cut off in this way must not leave a half-made shape on the page.
  EXPECT_TRUE(pageIds().empty());
  // Moving over the canvas afterwards draws no box; the pick stays for the next touch.
  move({500, 500});
  EXPECT_TRUE(editor().boxDrawing()->graphics().empty());
  EXPECT_TRUE(editor().xmlSelectedControl());
  // The next touch starts afresh: the shape lands at the tap and not at the earlier press point of
  // 300.
  tap({100, 100});
  ASSERT_EQ(pageIds().size(), 1u);
  EXPECT_EQ(num(pageIds()[0], "x"), 100);
}

// ---- Selection --------------------------------------------------------------------------------

TEST_F(CanvasTest, TapSelectsAndRubberBandSkipsLockedShapes) {
  open(PageBuilder()
           .shape("a", 100, 100, 100, 100)
           .shape("b", 300, 100, 100, 100, "isLocked=\"true\"")
           .shape("c", 500, 100, 100, 100)
           .elements());
  tap({150, 150});
  ASSERT_TRUE(editor().getSelectedAssets());
  EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{"a"}));
  // The selection frame sits at the top-left corner of the selected shape.
  EXPECT_EQ(editor().transformTool()->pos(), QPointF(100, 100));
  // A locked shape tapped alone is selected alone, in the locked look.
  tap({350, 150});
  EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{"b"}));
  EXPECT_TRUE(editor().transformTool()->isLockLook());
  // A rubber band around all three selects the unlocked ones; a band partly over one skips it.
  drag({50, 50}, {650, 250});
  EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{"a", "c"}));
  // The shapes reach down to 200 and this band ends at 180, so a is not fully enclosed and is not
  // selected either.
  drag({50, 50}, {450, 180});
  EXPECT_TRUE(editor().getAllSelectedID().empty());
  // A tap on empty page empties the selection.
  tap({150, 150});
  tap({800, 500});
  EXPECT_TRUE(editor().getAllSelectedID().empty());
}

TEST_F(CanvasTest, RollOutEndsARubberBandAsARelease) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  press({50, 50});
  move({150, 150});
  move({250, 250});
  move({-20, 250});  // leaves the canvas
  // This is checked before the release, so the selection must have been made by leaving the canvas
  // alone.
  EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{"a"}));
  release({-20, 250});
}

// ---- Move and resize ---------------------------------------------------------------------------

TEST_F(CanvasTest, MoveDragRecordsOneMoveAndUndoRedoIt) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  tap({150, 150});
  drag({150, 150}, {230, 190});
  EXPECT_EQ(num("a", "x"), 180);
  EXPECT_EQ(num("a", "y"), 140);
  EXPECT_EQ(viewOf("a")->x(), 180);
  // However many move events a drag has, it is recorded as one step.
  EXPECT_EQ(undoSize(), 1u);
  EXPECT_EQ(editor().transformTool()->pos(), QPointF(180, 140));
  // The ghost shown while dragging must be gone once the drag is over.
  EXPECT_EQ(editor().transformOps()->ghostBox(), nullptr);
  operations::UndoRedoManager::instance().undo();
  EXPECT_EQ(num("a", "x"), 100);
  operations::UndoRedoManager::instance().redo();
  EXPECT_EQ(num("a", "x"), 180);
  // A press and release without movement records nothing.
  tap({200, 200});
  EXPECT_EQ(undoSize(), 1u);
}

TEST_F(CanvasTest, RollOutEndsAMoveDragLikeARelease) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  tap({150, 150});
  press({150, 150});
  move({150, 150});
  move({200, 150});
  frames(1);
  // The last position inside the canvas counts: from 150 to 200 is a shift of 50, giving x = 150.
  // Using the point at 1100 would give 1050.
  move({1100, 150});  // leaves the canvas: the drag ends here
  EXPECT_EQ(num("a", "x"), 150);
  move({1200, 150});
  // The late release must neither move the shape again nor add a second undo step.
  release({1200, 150});
  EXPECT_FALSE(editor().transformOps()->isDragging());
  EXPECT_EQ(num("a", "x"), 150);
  EXPECT_EQ(undoSize(), 1u);
}

TEST_F(CanvasTest, LockedShapeIsSelectedButNotMoved) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100), "isLocked=\"true\""));
  tap({150, 150});
  // The press lands on a shape that is already selected, which would start a move if it were not
  // locked.
  drag({150, 150}, {300, 300});
  EXPECT_EQ(num("a", "x"), 100);
  EXPECT_EQ(undoSize(), 0u);
}

TEST_F(CanvasTest, ResizeFromTheHandleScalesShapeAndGluePoints) {
  open(shapeElement("a", 20, 30, 100, 50, sideGluePoints(100, 50)));
  tap({70, 55});
  ASSERT_TRUE(editor().transformTool()->scaleHandle());
  // The handle is at the bottom-right corner: 20 + 100 and 30 + 50.
  EXPECT_EQ(editor().transformTool()->scaleHandle()->scenePos(), QPointF(120, 80));
  drag({120, 80}, {170, 80});
  EXPECT_EQ(num("a", "x"), 20);
  EXPECT_EQ(num("a", "y"), 30);
  EXPECT_EQ(num("a", "width"), 150);
  EXPECT_EQ(num("a", "height"), 50);
  // The width grows by a factor of 1.5, so the x values 50 and 100 become 75 and 150, while y
  // stays because the height did not change.
  EXPECT_EQ(a("a", "gluepoints"), "0,25 75,0 150,25 75,50");
  operations::UndoRedoManager::instance().undo();
  EXPECT_EQ(num("a", "width"), 100);
  // Glue points have to come back together with the size, or connectors would attach at places
  // that no longer fit the shape.
  EXPECT_EQ(a("a", "gluepoints"), "0,25 50,0 100,25 50,50");
  // Pulled far up and left, one shape stops at 10 x 10.
  tap({70, 55});
  // The handle is pulled past the shape's own origin at (20,30), which would make both sides
  // negative without the minimum.
  drag({120, 80}, {2, 2}, 3);
  EXPECT_EQ(num("a", "width"), 10);
  EXPECT_EQ(num("a", "height"), 10);
}

TEST_F(CanvasTest, ResizeOfZeroSizeTargetsWritesNoNaN) {
  // A connector-only frame of zero height (a horizontal straight connector) and a shape of
  // zero width: the frame's box has a zero side.
  open(shapeElement("z", 100, 100, 0, 60, "0,30") +
       "<svg kv:id=\"c\" type=\"connector\" name=\"Straight\" x=\"100\" y=\"300\" width=\"200\" height=\"0\"><g/></svg>");
  // The selection is set directly from the views, without tapping on shapes that have no width or
  // no height.
  view::Views two{viewOf("z"), viewOf("c")};
  editor().showTransformTool(&two);
  ASSERT_EQ(editor().getAllSelectedID().size(), 2u);
  QPointF corner = editor().transformTool()->scaleHandle()->scenePos();
  // The scale is new over old size, and with an old side of 0 such a division has no usable
  // result; the drag must still write plain numbers.
  drag(corner, corner + QPointF(40, 40));
  // Each attribute is searched as text, because a failed division would be saved in the page in
  // that form.
  for (const char* id : {"z", "c"})
    for (const char* n : {"x", "y", "width", "height", "gluepoints"})
      EXPECT_EQ(a(id, n).find("NaN"), std::string::npos) << id << " " << n << " " << a(id, n);
}

// ---- Commands ------------------------------------------------------------------------------------

TEST_F(CanvasTest, CopyWritesTheClipboardFormatAndPasteLandsOffset) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  tap({150, 150});
  editor().doCopy();
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(mime);
  QByteArray text = mime->data("ClipboardControls");
  // The clipboard data is itself XML, with a clipboard root that holds the copied elements under
  // their original ids.
  auto parsed = platform::xml::parse(std::string(text.constData(), text.size()));
  ASSERT_TRUE(parsed);
  EXPECT_STREQ(parsed.root().name(), "clipboard");
  EXPECT_EQ(model::kv::id(parsed.root().first_child()), "a");

  auto before = pageIds();
  // Pasting shifts the copy by 30, so that it does not hide the original: 100 becomes 130.
  editor().doPaste();
  frames();
  std::string first = newId(before, pageIds());
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(num(first, "x"), 130);
  editor().doPaste();
  frames();
  std::string second = newId(before, pageIds());
  auto ids = pageIds();
  ASSERT_EQ(ids.size(), 3u);
  // A further paste of the same copy moves on by another 30, and the new element comes last on the
  // page.
  EXPECT_EQ(num(ids[2], "x"), 160);
  // After a paste only the newest copy is selected.
  EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{ids[2]}));
  // After a paste the format holds the in-process list and no text for other applications.
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("ClipboardControls"));
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data("ClipboardControls").isEmpty());
}

TEST_F(CanvasTest, CutPastesBackOnceAndGluedConnectorsFollowTheirCopies) {
  open(PageBuilder().shape("a", 100, 100, 100, 100).shape("b", 400, 100, 100, 100).glued("c", "a", "b").elements());
  // The band encloses both shapes and the connector between them, so all three are cut together.
  drag({50, 50}, {600, 300});
  ASSERT_EQ(editor().getAllSelectedID().size(), 3u);
  editor().doCut();
  EXPECT_TRUE(pageIds().empty());
  editor().doPaste();
  frames();
  auto ids = pageIds();
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(num(ids[0], "x"), 130);
  // The connector must point to the new ids of its shapes; with the old ones it would refer to
  // objects that are no longer on the page.
  EXPECT_EQ(a(ids[2], "startShapeID"), ids[0]);
  EXPECT_EQ(a(ids[2], "endShapeID"), ids[1]);
  EXPECT_FALSE(editor().hasClipboard());  // a cut pastes once
}

TEST_F(CanvasTest, ClipboardCarriesObjectsFromOneDocumentIntoTheNext) {
  // The first document only supplies the object; opening the second one below must not empty the
  // clipboard.
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  tap({150, 150});
  editor().doCopy();
  std::string text = QGuiApplication::clipboard()->mimeData()->data("ClipboardControls").toStdString();
  EXPECT_NE(text.find("kv:id=\"a\""), std::string::npos);
  // The second document: its canvas pastes what the first one copied, with a new id.
  open(shapeElement("x", 500, 500, 50, 50, sideGluePoints(50, 50)));
  editor().doPaste();
  frames();
  auto ids = pageIds();
  ASSERT_EQ(ids.size(), 2u);
  // The object gets a fresh id in the new document, even though "a" is not taken there.
  EXPECT_NE(ids[1], "a");
  // The place comes from the copied object, 100 + 30, and has nothing to do with the shape already
  // on this page.
  EXPECT_EQ(num(ids[1], "x"), 130);
  EXPECT_EQ(num(ids[1], "width"), 100);
}

TEST_F(CanvasTest, DuplicateAddsACopyAndEmptiesTheClipboard) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  tap({150, 150});
  editor().doDuplicate();
  frames();
  ASSERT_EQ(pageIds().size(), 2u);
  // The shift of 30 applies downwards as well as sideways.
  EXPECT_EQ(num(pageIds()[1], "y"), 130);
  // Duplicating must not leave anything to paste afterwards.
  EXPECT_FALSE(editor().hasClipboard());
  editor().doDelete();
  // Only one of the two shapes is selected after duplicating, so the delete removes just that one.
  EXPECT_EQ(pageIds().size(), 1u);
  operations::UndoRedoManager::instance().undo();
  frames();
  EXPECT_EQ(pageIds().size(), 2u);
}

TEST_F(CanvasTest, LockingTwoShapesHidesTheFrameAndUnlockShowsIt) {
  open(PageBuilder().shape("a", 100, 100, 100, 100).shape("b", 300, 100, 100, 100).elements());
  drag({50, 50}, {450, 250});
  editor().doLock(true);
  EXPECT_EQ(a("a", "isLocked"), "true");
  EXPECT_EQ(a("b", "isLocked"), "true");
  // With several locked shapes the frame disappears, unlike a single locked shape, which keeps it
  // in the locked look.
  EXPECT_FALSE(editor().transformTool()->isVisible());
  // The shapes remain the target of commands while the frame is hidden, otherwise the unlock would
  // have nothing to act on.
  editor().doLock(false);
  EXPECT_EQ(a("a", "isLocked"), "false");
  EXPECT_TRUE(editor().transformTool()->isVisible());
  operations::UndoRedoManager::instance().undo();
  // Undoing the unlock brings back the locked state for both shapes in one step.
  EXPECT_EQ(a("b", "isLocked"), "true");
}

}  // namespace canvastest

namespace canvastest {

TEST_F(CanvasTest, StrokeDeletesOnlyTheTopmostOverlappedObject) {
  open(PageBuilder()
           .shape("low", 100, 100, 200, 200)
           .shape("high", 150, 150, 100, 100)
           .shape("far", 600, 100, 100, 100)
           .elements());
  // The stroke covers 140 to 190 and so overlaps both low and high; high comes later on the page,
  // lies on top and is the one deleted.
  editor().deleteGestureShapes(QRectF(140, 140, 50, 50));
  EXPECT_EQ(pageIds(), (std::vector<std::string>{"low", "far"}));
  // A stroke wholly inside a large shape deletes it; one crossing nothing deletes nothing.
  editor().deleteGestureShapes(QRectF(120, 260, 30, 30));
  EXPECT_EQ(pageIds(), (std::vector<std::string>{"far"}));
  editor().deleteGestureShapes(QRectF(400, 400, 30, 30));
  EXPECT_EQ(pageIds().size(), 1u);
  // Two strokes deleted something and are recorded; the one that hit nothing leaves no undo step.
  EXPECT_EQ(undoSize(), 2u);
}

TEST_F(CanvasTest, SketchModeMakesOneInkLayerAndSwitchingOffRemovesIt) {
  open("");
  // Counts the ink layers by object name over the whole scene, so a second layer would be found
  // wherever it hangs.
  auto layers = [&] {
    int n = 0;
    for (QGraphicsItem* it : editor().canvasScene()->items())
      if (auto* o = it->toGraphicsObject(); o && o->objectName() == "spAnnotate") ++n;
    return n;
  };
  // A shape is picked first, to show that entering sketch mode drops the pending insertion.
  editor().setXmlSelectedControl(model::KVDiagramModel::instance().xmlComponents().first_child());
  editor().setSketchMode(true);
  // Switching on twice must not stack a second layer.
  editor().setSketchMode(true);
  EXPECT_EQ(layers(), 1);
  EXPECT_FALSE(editor().xmlSelectedControl());
  editor().showGestureIndicator();
  ASSERT_TRUE(editor().gestureIndicator());
  EXPECT_EQ(editor().gestureIndicator()->pos(), QPointF(350, 0));
  // A tap on the exit tab switches sketch mode off.
  tap({500, 10});
  EXPECT_FALSE(editor().sketchMode());
  // Leaving the mode has to take away both the layer and the indicator.
  EXPECT_EQ(layers(), 0);
  EXPECT_FALSE(editor().gestureIndicator());
}

}  // namespace canvastest

namespace canvastest {

TEST_F(CanvasTest, DoubleTapEditsTheLabelAndATapOnThePageRecordsIt) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  tap({150, 150});
  // The double click opens the text area of the shape; the keys below go to the viewport and must
  // reach that area.
  QTest::mouseDClick(vp(), Qt::LeftButton, {}, QPoint(150, 150));
  svg::DrawSVG* view = viewOf("a");
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->isTextSelected);
  ASSERT_TRUE(view->labelTextArea());
  QTest::keyClicks(vp(), "Hello");
  // A tap on empty page ends the editing, and only then is the text written to the page tree.
  tap({700, 500});
  EXPECT_FALSE(view->isTextSelected);
  ASSERT_TRUE(element("a").child("labeltext"));
  EXPECT_STREQ(element("a").child("labeltext").text().get(), "Hello");
  // The five typed letters form one undo step, not five.
  EXPECT_EQ(undoSize(), 1u);
  operations::UndoRedoManager::instance().undo();
  // The shape had no label before, so the undo removes the element itself and does not leave an
  // empty one.
  EXPECT_FALSE(element("a").child("labeltext"));
}

}  // namespace canvastest
