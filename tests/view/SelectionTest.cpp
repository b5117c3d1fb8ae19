// The canvas's selection and the other holds on page views: a view that leaves the page, or
// is freed, is let go of everywhere.

#include "support/CanvasFixture.h"

#include "view/PageIndex.h"
#include "view/PopupListMenu.h"

#include <functional>

namespace canvastest {

namespace {

// Shapes a at (100, 100) and b at (400, 100), 100 x 100; a free connector k below them from
// (100, 400), 200 long.
std::string page() {
  return shapeElement("a", 100, 100, 100, 100, sideGluePoints(100, 100)) +
         shapeElement("b", 400, 100, 100, 100, sideGluePoints(100, 100)) + connectorElement("k", 100, 400, 200, 0);
}

}  // namespace

class SelectionTest : public CanvasTest {
 protected:
  // The page's id that `before` lacks (empty when there is none).
  std::string addedSince(const std::vector<std::string>& before) {
    for (const auto& id : pageIds())
      if (std::find(before.begin(), before.end(), id) == before.end()) return id;
    return {};
  }
  // The canvas still selects: a tap on b selects b alone.
  void expectSelectsB() {
    tap({450, 150});
    EXPECT_EQ(editor().getAllSelectedID(), (view::Ids{"b"}));
    EXPECT_TRUE(editor().transformTool()->isVisible());
  }
  bool shapeFrameShown() { return editor().transformTool()->isVisible(); }
  bool handlesShown() { return editor().connectorSelector()->isVisible(); }
};

// A view removed from the page (here by a peer's delete) is let go of by whatever held it:
// the selection that showed it and the menus opened for it close.
TEST_F(SelectionTest, AViewThatLeavesThePageIsLetGoOfByEveryHold) {
  struct Case {
    const char* name;
    // Takes a hold by real touches; returns the id of the held view.
    std::function<std::string()> hold;
    // Whether the hold is still there.
    std::function<bool()> held;
  };
  const std::vector<Case> cases = {
      {"the shape selection",
       [this] {
         tap({150, 150});
         return std::string("a");
       },
       [this] { return shapeFrameShown() || editor().getSelectedAssets() != nullptr; }},
      {"the shape selection of two",
       [this] {
         drag({60, 60}, {550, 250});
         return std::string("a");
       },
       [this] { return shapeFrameShown() || !editor().getAllSelectedID().empty(); }},
      {"the connector selection",
       [this] {
         tap({200, 400});
         return std::string("k");
       },
       [this] { return handlesShown() || editor().connectorSelector()->targets() != nullptr; }},
      {"the add-next menu of a connector drawn into the free page",
       [this] {
         tap({150, 150});
         auto before = pageIds();
         drag({200, 150}, {200, 300}, 6);
         return addedSince(before);
       },
       [this] { return editor().isAddNextMenuOpen() || editor().popupListMenu() != nullptr; }},
      {"the replace menu of a held shape",
       [this] {
         press({150, 150});
         platform::Clock::instance().advance(400);
         release({150, 150});
         frames();
         return std::string("a");
       },
       [this] { return editor().popupListMenu() != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(page());
    const std::string id = c.hold();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(c.held()) << "no hold was taken";
    editor().deleteShapes(editor().xmlPage(), {id}, false, true);
    frames();
    ASSERT_FALSE(viewOf(id));
    EXPECT_FALSE(c.held());
    expectSelectsB();
  }
}

// A selected view freed without its removal being told (the page's index lets go of it, as
// its removal would) does not stay in the selection: what reads the selection afterwards
// reads no freed view.
TEST_F(SelectionTest, ASelectedViewFreedUntoldLeavesTheSelection) {
  struct Case {
    const char* name;
    QPointF at;
    const char* id;
  };
  for (const Case& c : {Case{"shape", {150, 150}, "a"}, Case{"connector", {200, 400}, "k"}}) {
    SCOPED_TRACE(c.name);
    open(page());
    tap(c.at);
    ASSERT_EQ(editor().getAllSelectedID(), (view::Ids{c.id}));
    view::ElementView* v = viewOf(c.id);
    editor().pageIndex().remove(v);
    delete v;
    EXPECT_EQ(editor().getSelectedAssets(), nullptr);
    EXPECT_EQ(editor().connectorSelector()->targets(), nullptr);
    EXPECT_TRUE(editor().getAllSelectedID().empty());
    EXPECT_TRUE(editor().getSelectedConnectors().empty());
    EXPECT_FALSE(shapeFrameShown());
    EXPECT_FALSE(handlesShown());
    editor().updateToolProperties();
    expectSelectsB();
  }
}

}  // namespace canvastest

namespace canvastest {

// A peer removes the shape the user is dragging, or the connector whose end the user is
// dragging: the drag lets go of it and the finger's further moves and release change nothing.
TEST_F(SelectionTest, ADragLetsGoOfAViewRemovedUnderIt) {
  struct Case {
    const char* name;
    QPointF select, grab;
    const char* id;
    // What shows that the drag is of this kind.
    std::function<bool()> underway;
  };
  const std::vector<Case> cases = {
      {"move of a shape", {150, 150}, {150, 150}, "a", [this] { return editor().transformOps()->ghostBox() != nullptr; }},
      {"resize of a shape", {150, 150}, {200, 200}, "a",
       [this] { return editor().transformTool()->frameWidth() != 100; }},
      {"end of a connector", {200, 400}, {300, 400}, "k", [this] { return editor().isConnectorSelected(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(page());
    tap(c.select);
    ASSERT_EQ(editor().getAllSelectedID(), (view::Ids{c.id}));
    const size_t steps = undoSize();
    press(c.grab);
    move(c.grab);
    frames(1);
    move(c.grab + QPointF(20, 10));
    frames(1);
    ASSERT_TRUE(editor().transformOps()->isDragging());
    ASSERT_TRUE(c.underway());
    editor().deleteShapes(editor().xmlPage(), {c.id}, false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(viewOf(c.id));
    move(c.grab + QPointF(40, 20));
    frames(1);
    release(c.grab + QPointF(40, 20));
    frames();
    EXPECT_FALSE(editor().transformOps()->isDragging());
    EXPECT_FALSE(editor().isConnectorSelected());
    EXPECT_EQ(undoSize(), steps);
    EXPECT_EQ(num("b", "x"), 400);
    expectSelectsB();
  }
}

}  // namespace canvastest
