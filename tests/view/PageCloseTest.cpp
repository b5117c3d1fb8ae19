// Closing a page: the canvas lets go of it at once and frees its views on later turns of the
// event loop. Until they are freed, nothing the views had pending may reach the canvas or
// the closed document, nothing of the canvas may still find them, and a page opened
// meanwhile works as any other.

#include "support/CanvasFixture.h"

#include "model/constants/KVDiagramEventConstants.h"
#include "view/PageContainer.h"
#include "view/PageDisposal.h"
#include "view/PageIndex.h"

#include <QGraphicsScene>
#include <QPointer>

namespace canvastest {

class PageCloseTest : public CanvasTest {
 protected:
  // A row of n shapes, each glued to the next by a connector.
  static std::string chain(const std::string& prefix, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      std::string id = prefix + std::to_string(i);
      out += shapeElement(id, 20 + i * 140, 100, 100, 60, sideGluePoints(100, 60));
      if (i + 1 < n)
        out += connectorElement("c" + id, 120 + i * 140, 130, 40, 0,
                                "startShapeID=\"" + id + "\" endShapeID=\"" + prefix + std::to_string(i + 1) +
                                    "\" gluePositionStart=\"right\" gluePositionEnd=\"left\" glueStartPoint=\"2\" "
                                    "glueEndPoint=\"0\"");
    }
    return out;
  }
  std::vector<QPointer<QGraphicsObject>> guards() {
    std::vector<QPointer<QGraphicsObject>> out;
    for (auto* v : editor().pageViews()) out.emplace_back(v);
    return out;
  }
  static size_t alive(const std::vector<QPointer<QGraphicsObject>>& views) {
    size_t n = 0;
    for (const auto& v : views) n += v ? 1 : 0;
    return n;
  }
  static size_t elementViewsIn(QGraphicsScene* scene) {
    size_t n = 0;
    for (QGraphicsItem* item : scene->items()) n += qgraphicsitem_cast<const view::ElementView*>(item) ? 1 : 0;
    return n;
  }
};

TEST_F(PageCloseTest, AClosedPageIsOutOfReachAtOnceAndFreedOnLaterTurns) {
  open(chain("s", 6));
  tap({70, 130});
  ASSERT_EQ(editor().getAllSelectedID(), (view::Ids{"s0"}));
  auto views = guards();
  ASSERT_EQ(views.size(), 11u);
  QGraphicsScene* before = editor().canvasScene();
  editor().clear();
  // Nothing of the canvas finds the old views, though they are not freed yet.
  EXPECT_EQ(alive(views), views.size());
  EXPECT_EQ(editor().pageDisposal().viewsLeft(), views.size());
  EXPECT_EQ(editor().getCurrentPage(), nullptr);
  EXPECT_TRUE(editor().pageViews().empty());
  EXPECT_EQ(editor().viewById("s0"), nullptr);
  EXPECT_EQ(view::PageIndex::current()->byId("s3"), nullptr);
  EXPECT_TRUE(view::PageIndex::current()->connectorsOf("s3").empty());
  EXPECT_TRUE(editor().getAllSelectedID().empty());
  EXPECT_NE(editor().canvasScene(), before);
  EXPECT_EQ(elementViewsIn(editor().canvasScene()), 0u);
  for (const auto& v : views) EXPECT_NE(v->scene(), editor().canvasScene());
  // Later turns free them all.
  frames(2);
  EXPECT_EQ(alive(views), 0u);
  EXPECT_TRUE(editor().pageDisposal().isEmpty());
}

TEST_F(PageCloseTest, ViewsClosedBeforeTheirFirstFrameReportNothing) {
  buildPage(chain("s", 4));
  auto views = guards();
  int created = 0;
  editor().addEventListener(model::KVDiagramEventConstants::EVENT_SHAPE_CREATED,
                            [&](platform::Event&) { ++created; }, this);
  // The views report their creation at the next frame; the page closes first.
  editor().clear();
  model::KVDiagramModel::instance().clear();
  frames(3);
  editor().removeEventListeners(this);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(alive(views), 0u);
}

TEST_F(PageCloseTest, ClosingWhileALabelIsEditedLeavesTheDocumentAsItWas) {
  open(shapeElement("a", 300, 200, 160, 80, sideGluePoints(160, 80),
                    "textAlign=\"center\" fontSize=\"16\" color=\"0x000000\" fontFamily=\"Helvetica\""));
  tap({380, 240});
  QTest::mouseDClick(vp(), Qt::LeftButton, {}, QPoint(380, 240));
  frames();
  svg::DrawSVG* view = viewOf("a");
  ASSERT_TRUE(view && view->labelEditor());
  QTest::keyClicks(vp(), "Typed");
  pugi::xml_node a = element("a");
  ASSERT_EQ(undoSize(), 0u);
  editor().clear();
  frames();
  // The edit ends with the page, unsaved, as it did when the page was freed at once.
  EXPECT_EQ(undoSize(), 0u);
  EXPECT_STREQ(a.child("labeltext").text().get(), "");
}

TEST_F(PageCloseTest, APageOpenedWhileTheLastIsStillBeingFreedWorksAsAnyOther) {
  buildPage(chain("s", 8));
  frames();
  auto first = guards();
  editor().clear();
  // A second page, closed too before the first is freed, then a third.
  buildPage(chain("t", 5));
  auto second = guards();
  editor().clear();
  buildPage(chain("u", 3));
  EXPECT_EQ(editor().pageDisposal().viewsLeft(), first.size() + second.size());
  auto third = guards();
  frames();
  EXPECT_EQ(alive(first) + alive(second), 0u);
  EXPECT_EQ(alive(third), third.size());
  EXPECT_TRUE(editor().pageDisposal().isEmpty());
  EXPECT_EQ(pageIds(), (std::vector<std::string>{"u0", "cu0", "u1", "cu1", "u2"}));
  // The new page selects, drags its glued connectors along and undoes as usual.
  tap({70, 130});
  ASSERT_EQ(editor().getAllSelectedID(), (view::Ids{"u0"}));
  const std::string glued = platform::xml::serialize(element("cu0"));
  drag({70, 130}, {70, 330});
  EXPECT_EQ(num("u0", "y"), 300);
  EXPECT_NE(platform::xml::serialize(element("cu0")), glued) << "the glued connector stayed behind";
  EXPECT_EQ(view::PageIndex::current()->connectorsOf("u1").size(), 2u);
  operations::UndoRedoManager::instance().undo();
  EXPECT_EQ(num("u0", "y"), 100);
  EXPECT_EQ(platform::xml::serialize(element("cu0")), glued);
}

TEST_F(PageCloseTest, TheDisposalFreesAViewAtATimeFromTheLast) {
  view::PageDisposal disposal;
  auto* scene = new QGraphicsScene();
  auto* page = new view::PageContainer();
  scene->addItem(page);
  std::vector<QPointer<QGraphicsObject>> kids;
  for (int i = 0; i < 5; ++i) {
    auto* kid = new svg::DisplayNode();
    page->addView(kid);
    kids.emplace_back(kid);
  }
  QPointer<QGraphicsScene> held(scene);
  disposal.take(scene, page);
  EXPECT_EQ(disposal.viewsLeft(), 5u);
  // A slice with no time left still frees one view: the freeing always ends.
  for (int i = 4; i >= 0; --i) {
    EXPECT_TRUE(disposal.freeSome(0));
    EXPECT_FALSE(kids[static_cast<size_t>(i)]);
    EXPECT_EQ(alive(kids), static_cast<size_t>(i));
  }
  while (disposal.freeSome(0)) {
  }
  EXPECT_TRUE(disposal.isEmpty());
  EXPECT_FALSE(held);
}

}  // namespace canvastest
