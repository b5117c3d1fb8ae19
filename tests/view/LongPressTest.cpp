#include "support/CanvasFixture.h"

#include "components/UserAlerts.h"
#include "components/framework/Controls.h"
#include "model/DocumentLimits.h"
#include "platform/ui/PopUpManager.h"
#include "view/PopupListMenu.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/events/LongClick.h"

#include <QDir>
#include <QListWidget>
#include <QWheelEvent>

namespace canvastest {

namespace {

std::string withLabel(std::string element, const std::string& label) {
  element.insert(element.rfind("</svg>"), "<labeltext>" + label + "</labeltext>");
  return element;
}

// Rectangle a (200 x 80 at 100, 100, filled, labelled) glued to b on its right and to c on
// its left; d is far off.
std::string gluedPage() {
  return withLabel(shapeElement("a", 100, 100, 200, 80, "0,40 100,0 200,40 100,80", "fill=\"16711680\""), "Start") +
         shapeElement("b", 500, 100, 100, 100, sideGluePoints(100, 100)) +
         shapeElement("c", 100, 400, 100, 100, sideGluePoints(100, 100)) +
         "<svg kv:id=\"k1\" type=\"connector\" name=\"Straight\" x=\"300\" y=\"140\" width=\"200\" height=\"10\" "
         "startShapeID=\"a\" endShapeID=\"b\" gluePositionStart=\"right\" gluePositionEnd=\"left\" "
         "glueStartPoint=\"2\" glueEndPoint=\"0\"><g/></svg>"
         "<svg kv:id=\"k2\" type=\"connector\" name=\"Straight\" x=\"150\" y=\"400\" width=\"-50\" height=\"-260\" "
         "startShapeID=\"c\" endShapeID=\"a\" gluePositionStart=\"topcenter\" gluePositionEnd=\"left\" "
         "glueStartPoint=\"1\" glueEndPoint=\"0\"><g/></svg>";
}

}  // namespace

class LongPressTest : public CanvasTest {
 protected:
  view::PopupListMenu* menu() { return editor().popupListMenu(); }
  QPointF canvasPoint(double pageX, double pageY) {
    auto p = editor().toStage({pageX, pageY});
    return {p.x, p.y};
  }
  // Holds a finger on a page point for `ms` of clock time without moving.
  void hold(QPointF at, double ms) {
    press(at);
    platform::Clock::instance().advance(ms);
  }
  // A long press that opens the menu: held past the delay, then lifted.
  void longPress(QPointF at) {
    hold(at, 400);
    release(at);
    frames();
  }
  // The page's one id that is not among `before` (empty when there is none).
  std::string addedSince(const std::vector<std::string>& before) {
    std::string added;
    for (const auto& id : pageIds())
      if (std::find(before.begin(), before.end(), id) == before.end()) added = id;
    return added;
  }
  // The menu's top-left corner in canvas units.
  QPoint menuInCanvas() { return vp()->mapFrom(menu()->parentWidget(), menu()->pos()); }
  void clickTile(const std::string& name) {
    QListWidget* list = menu()->listControls();
    for (int i = 0; i < list->count(); ++i) {
      if (static_cast<view::ControlItem*>(list->item(i))->name() != name) continue;
      QRect r = list->visualItemRect(list->item(i));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
      frames();
      return;
    }
    ADD_FAILURE() << "no tile " << name;
  }
  void clickButton(QWidget* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    frames();
  }
};

TEST_F(LongPressTest, HoldingAShapeFourHundredMillisecondsOpensTheReplaceMenuBesideIt) {
  open(gluedPage());
  hold(canvasPoint(200, 140), 399);
  EXPECT_EQ(menu(), nullptr);
  platform::Clock::instance().advance(1);
  ASSERT_NE(menu(), nullptr);
  release(canvasPoint(200, 140));
  frames();
  EXPECT_EQ(menu()->mode(), "replace");
  EXPECT_EQ(menu()->size(), QSize(110, 351));
  EXPECT_TRUE(platform::ui::PopUpManager::isPopUp(menu()));
  EXPECT_FALSE(platform::ui::PopUpManager::isModal(menu()));
  EXPECT_EQ(editor().uiSelectedControl(), viewOf("a"));
  // Beside the shape's top-right corner: 20 to the right, 5 lower.
  QPointF corner = canvasPoint(300, 100);
  EXPECT_EQ(menuInCanvas(), QPoint(int(corner.x()) + 20, int(corner.y()) + 5));
  // Every library component as a tile, two a row, with the two buttons below.
  QListWidget* list = menu()->listControls();
  ASSERT_NE(list, nullptr);
  QApplication::processEvents();  // the list lays its tiles out on the event loop's next turn
  int rows = 0;
  for (auto s : model::KVDiagramModel::instance().xmlComponents().children()) (void)s, ++rows;
  EXPECT_EQ(list->count(), rows);
  EXPECT_EQ(list->geometry(), QRect(3, 3, 104, 260));
  QRect first = list->visualItemRect(list->item(0)), second = list->visualItemRect(list->item(1)),
        third = list->visualItemRect(list->item(2));
  EXPECT_EQ(first.size(), QSize(52, 52));
  EXPECT_EQ(second.topLeft(), first.topLeft() + QPoint(52, 0));
  EXPECT_EQ(third.topLeft(), first.topLeft() + QPoint(0, 52));
  ASSERT_NE(menu()->btnDuplicate(), nullptr);
  EXPECT_EQ(menu()->btnDuplicate()->label(), "Duplicate");
  EXPECT_EQ(menu()->btnDuplicate()->geometry(), QRect(3, 265, 104, 40));
  EXPECT_EQ(menu()->btnDelete()->label(), "Delete");
  EXPECT_EQ(menu()->btnDelete()->geometry(), QRect(3, 308, 104, 40));
  QDir().mkpath("screens");
  menu()->parentWidget()->grab().save("screens/replace-menu.png");
  // A press elsewhere on the canvas closes it and acts as usual (here: empties the selection).
  tap({700, 600});
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(editor().transformTool()->targets(), nullptr);
}

TEST_F(LongPressTest, AHoldThatEndsOrMovesOffBeforeFourHundredMillisecondsOpensNothing) {
  struct Case {
    const char* what;
    std::vector<QPointF> moves;  // relative to the press, one every 50 ms
    bool lift;                    // lifted after the moves
    bool opens;
  };
  const Case cases[] = {
      {"lifted at 300 ms", {}, true, false},
      {"dragged 6 pixels", {{0, 0}, {3, 0}, {6, 0}}, false, false},
      {"dragged 6 pixels down", {{0, 0}, {0, 6}}, false, false},
      // The first reported move is already far from the press: the drag has begun.
      {"first move 30 pixels away", {{30, 0}, {31, 0}}, false, false},
      {"wandering within 5 pixels", {{0, 0}, {5, 0}, {5, -5}, {2, 3}}, false, true},
      // A single locked shape does not move, so a wandering finger is still a hold.
      {"locked shape, finger wandering 40 pixels", {{0, 0}, {20, 0}, {40, 10}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string page = gluedPage();
    if (std::string(c.what).rfind("locked", 0) == 0) page.insert(page.find("kv:id=\"a\"") , "isLocked=\"true\" ");
    open(page);
    QPointF at = canvasPoint(200, 140);
    press(at);
    platform::Clock::instance().advance(50);
    for (QPointF d : c.moves) {
      move(at + d);
      platform::Clock::instance().advance(50);
    }
    if (c.lift) release(at);
    platform::Clock::instance().advance(400);
    EXPECT_EQ(menu() != nullptr, c.opens);
    if (!c.lift) release(at + (c.moves.empty() ? QPointF() : c.moves.back()));
    editor().removeListPopup();
    frames();
  }
}

TEST_F(LongPressTest, APanThatBeginsDuringAHoldOpensNothing) {
  open(gluedPage());
  QPointF at = canvasPoint(200, 140);
  press(at);
  platform::Clock::instance().advance(100);
  QWheelEvent wheel(at, vp()->mapToGlobal(at), QPoint(0, 0), QPoint(0, -120), Qt::LeftButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(vp(), &wheel);
  platform::Clock::instance().advance(400);
  EXPECT_EQ(menu(), nullptr);
  release(at);
  frames();
}

TEST_F(LongPressTest, ASecondPressWhileAHoldIsPendingStartsNoNewTiming) {
  open(gluedPage());
  view::LongClick& lc = editor().longClickHelper();
  lc.start(viewOf("a"));
  platform::Clock::instance().advance(300);
  lc.start(viewOf("b"));  // ignored: a hold is pending
  platform::Clock::instance().advance(100);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(editor().uiSelectedControl(), viewOf("a"));
  EXPECT_TRUE(lc.completed());
  editor().removeListPopup();
  // After the tick the next start times afresh.
  lc.start(viewOf("b"));
  platform::Clock::instance().advance(399);
  EXPECT_EQ(menu(), nullptr);
  platform::Clock::instance().advance(1);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(editor().uiSelectedControl(), viewOf("b"));
  editor().removeListPopup();
}

TEST_F(LongPressTest, DraggingMoreThanFivePixelsAfterTheMenuOpenedClosesIt) {
  open(gluedPage());
  QPointF at = canvasPoint(200, 140);
  press(at);
  move(at);
  platform::Clock::instance().advance(400);
  ASSERT_NE(menu(), nullptr);
  move(at + QPointF(5, 5));
  EXPECT_NE(menu(), nullptr);
  move(at + QPointF(6, 0));
  EXPECT_EQ(menu(), nullptr);
  release(at + QPointF(6, 0));
  frames();
}

TEST_F(LongPressTest, ReplacingAGluedRectangleByAnEllipseKeepsBoxLabelFillAndGlue) {
  // The rectangle has a fifth glue point (its bottom-right corner), so that its own points
  // cannot pass for the ellipse's.
  std::string page = gluedPage();
  page.replace(page.find("0,40 100,0 200,40 100,80"), 24, "0,40 100,0 200,40 100,80 200,80");
  open(page);
  longPress(canvasPoint(200, 140));
  ASSERT_NE(menu(), nullptr);
  size_t undoBefore = undoSize();
  clickTile("Ellipse");
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(a("a", "name"), "Ellipse");
  EXPECT_EQ(num("a", "x"), 100);
  EXPECT_EQ(num("a", "y"), 100);
  EXPECT_EQ(num("a", "width"), 200);
  EXPECT_EQ(num("a", "height"), 80);
  EXPECT_EQ(a("a", "fill"), "16711680");
  EXPECT_STREQ(element("a").child("labeltext").text().get(), "Start");
  // The library's ellipse (120 x 80, points 0,40 60,0 120,40 60,80) rescaled to 200 x 80.
  EXPECT_EQ(a("a", "gluepoints"), "0,40 100,0 200,40 100,80");
  // Both connectors still glued, their ends on the ellipse's right and left points.
  EXPECT_EQ(a("k1", "startShapeID"), "a");
  EXPECT_EQ(a("k2", "endShapeID"), "a");
  EXPECT_EQ(a("k1", "glueStartPoint"), "2");
  EXPECT_EQ(a("k2", "glueEndPoint"), "0");
  EXPECT_EQ(QPointF(num("k1", "x"), num("k1", "y")), QPointF(300, 140));
  EXPECT_EQ(QPointF(num("k2", "x") + num("k2", "width"), num("k2", "y") + num("k2", "height")), QPointF(100, 140));
  EXPECT_EQ(undoSize(), undoBefore + 1);
  operations::UndoRedoManager::instance().undo();
  EXPECT_EQ(a("a", "name"), "Rectangle");
  EXPECT_EQ(a("a", "gluepoints"), "0,40 100,0 200,40 100,80 200,80");
  EXPECT_EQ(a("k1", "startShapeID"), "a");
}

TEST_F(LongPressTest, DuplicateAndDeleteFromTheMenuActOnTheSelection) {
  open(gluedPage());
  longPress(canvasPoint(550, 150));
  ASSERT_NE(menu(), nullptr);
  auto before = pageIds();
  clickButton(menu()->btnDuplicate());
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(pageIds().size(), before.size() + 1);

  tap(canvasPoint(150, 450));
  longPress(canvasPoint(150, 450));
  ASSERT_NE(menu(), nullptr);
  clickButton(menu()->btnDelete());
  EXPECT_EQ(menu(), nullptr);
  EXPECT_FALSE(element("c"));
  operations::UndoRedoManager::instance().undo();
  frames();
  EXPECT_TRUE(element("c"));
}

// A page is never taken past what a document may hold, so that what is saved opens again:
// a duplicate that would pass the bound adds nothing, is not recorded, and says why.
TEST_F(LongPressTest, DuplicatePastThePageBoundAddsNothingAndSaysWhy) {
  open(gluedPage());
  pugi::xml_node page = editor().xmlPage();
  const size_t children = static_cast<size_t>(std::distance(page.children().begin(), page.children().end()));
  struct Restore {
    model::DocumentLimits limits = model::DocumentLimits::current();
    ~Restore() { model::DocumentLimits::setCurrent(limits); }
  } restore;
  model::DocumentLimits small = restore.limits;
  small.maxPageElements = children + 1;
  model::DocumentLimits::setCurrent(small);

  const size_t first = pageIds().size();
  longPress(canvasPoint(550, 150));
  clickButton(menu()->btnDuplicate());
  const size_t undo = undoSize();
  auto before = pageIds();
  ASSERT_EQ(before.size(), first + 1);  // up to the bound
  tap(canvasPoint(550, 150));
  longPress(canvasPoint(550, 150));
  clickButton(menu()->btnDuplicate());
  EXPECT_EQ(pageIds(), before);
  EXPECT_EQ(static_cast<size_t>(std::distance(page.children().begin(), page.children().end())), children + 1);
  EXPECT_EQ(undoSize(), undo);
  auto* tips = &components::UserAlertsController::instance();
  for (int i = 0; i < 20 && !tips->uiTip(); ++i) frames();
  ASSERT_TRUE(tips->uiTip());
  EXPECT_EQ(tips->uiTip()->lblMessage()->text(),
            "Nothing was added, because its page holds " + std::to_string(children + 2) + " elements, more than the " +
                std::to_string(children + 1) + " a page can hold.");
}

TEST_F(LongPressTest, NearTheRightAndBottomEdgesTheMenuStaysInsideTheCanvas) {
  open(shapeElement("e", 850, 600, 100, 60, sideGluePoints(100, 60)));
  QPointF at = canvasPoint(900, 630);
  longPress(at);
  ASSERT_NE(menu(), nullptr);
  QPointF left = canvasPoint(850, 600);
  QPoint m = menuInCanvas();
  EXPECT_EQ(m.x(), int(left.x()) - 110);
  EXPECT_EQ(m.y(), vp()->height() - 351 + 5);
  editor().removeListPopup();
}

TEST_F(LongPressTest, PressOutsideTheMenuClosesItAndLeavesTheShape) {
  open(gluedPage());
  longPress(canvasPoint(200, 140));
  ASSERT_NE(menu(), nullptr);
  QWidget* root = menu()->parentWidget();
  // A press on the root outside both the menu and the canvas.
  QTest::mousePress(root, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(5, 5));
  frames();
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(a("a", "name"), "Rectangle");
}

TEST_F(LongPressTest, ConnectorReleasedOnEmptyPageOffersTilesAndAddsThePickGlued) {
  open(shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)));
  tap(canvasPoint(150, 150));
  auto before = pageIds();
  drag(canvasPoint(200, 150), canvasPoint(450, 150), 6);  // to the right
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(menu()->mode(), "normal");
  EXPECT_EQ(menu()->size(), QSize(110, 266));
  EXPECT_EQ(menu()->btnDuplicate(), nullptr);
  EXPECT_EQ(menu()->btnDelete(), nullptr);
  QPointF end = canvasPoint(450, 150);
  EXPECT_EQ(menuInCanvas(), QPoint(int(end.x()), int(end.y()) + 5));
  QDir().mkpath("screens");
  menu()->parentWidget()->grab().save("screens/add-next-menu.png");
  const std::string connector = addedSince(before);
  ASSERT_FALSE(connector.empty());
  before = pageIds();
  clickTile("Decision");
  EXPECT_EQ(menu(), nullptr);
  const std::string added = addedSince(before);
  ASSERT_FALSE(added.empty());
  EXPECT_EQ(a(added, "name"), "Decision");
  EXPECT_EQ(a(connector, "endShapeID"), added);
  EXPECT_EQ(a(connector, "gluePositionEnd"), "left");
  // Its left glue point sits on the connector's end.
  auto pts = view::glue::pairedPoints(a(added, "gluepoints"));
  int idx = std::stoi(a(connector, "glueEndPoint"));
  auto it = std::find_if(pts.begin(), pts.end(), [&](auto& p) { return p.index == idx; });
  ASSERT_NE(it, pts.end());
  EXPECT_EQ(num(added, "x") + it->x, 450);
  EXPECT_EQ(num(added, "y") + it->y, 150);
}

}  // namespace canvastest
