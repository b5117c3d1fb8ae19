#pragma once

// The canvas: the one component on which the open page is shown and edited. It holds the
// page tree of the open document, builds one element view per page object inside the page
// container, zooms and pans that container, owns the shape and connector selections and the
// edit commands, dispatches every touch on the page and is the factory through which every
// addition and removal runs as an edit operation.
//
// Touches reach the handlers attached to the canvas (platform::EventDispatcher) as
// TouchEvent: "mouseDown", "mouseMove", "mouseUp" and "rollOut" (the pointer leaving the
// canvas during a touch); a release outside the canvas is not delivered. Two-finger pan and
// pinch (touch, wheel, trackpad) arrive as TouchGesture "gesturePan" and "gestureZoom".
//
// The sources: Editor.cpp (page, zoom and pan), EditorHitTests.cpp (rectangle and glue hit
// tests), EditorCommands.cpp (delete and lock). The selection (Selection), connector drawing
// (ConnectorDrawing), the clipboard (CanvasClipboard), the long press with its shape pick menu
// (LongPressMenu) and touch input with insertion and the rubber band (TouchDispatch) are
// classes of their own, to which the members below forward.

#include "model/PageSizeEstimate.h"
#include "model/util/Singleton.h"
#include "platform/EventDispatcher.h"
#include "platform/Matrix.h"
#include "view/CanvasClipboard.h"
#include "view/ConnectorDrawing.h"
#include "view/DrawItem.h"
#include "view/LongPressMenu.h"
#include "view/PageBacklog.h"
#include "view/PageContainer.h"
#include "view/Selection.h"
#include "view/TouchDispatch.h"
#include "view/events/TouchEvent.h"
#include "view/services/EditorServices.h"

#include <QGraphicsView>
#include <QPointer>
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QGraphicsScene;

namespace view {

class TransformTool;
class ConnectorSelector;
class TransformOperations;
class PageIndex;
class PageDisposal;
class Gesture;
class LongClick;
class PopupListMenu;
class EditorHelpBubble;

// Result of testing a shape's glue points against a connector's two end boxes.
struct EndBoxMatch {
  std::string connectedCoordinates;  // "first" or "second"
  double gluePointX = 0, gluePointY = 0;
  int gluePosition = -1;  // glue point index
};

class Editor : public QGraphicsView, public platform::EventDispatcher {
  Q_OBJECT
 public:
  static Editor& instance();
  // True once instance() has been called (without making it).
  static bool exists();
  explicit Editor(const model::SingletonKey& key);
  ~Editor() override;

  // ---- Page and views -------------------------------------------------------------
  void initDocumentRendering();
  // Builds the page's views: on a large page first those near the viewport, and the rest after
  // the first paint (see PageBacklog).
  void createPage(pugi::xml_node pageTree);
  // Builds every view of the page that still waits: whatever reads the page, takes input on it
  // or shows more of it calls this first, so that only the first paint sees a partial page.
  void completePage() const { backlog_->finish(); }
  // Whether no view of the page waits to be built; how many do.
  bool isPageWhole() const { return backlog_->empty(); }
  size_t viewsWaiting() const { return backlog_->waiting(); }
  pugi::xml_node xmlPage() const {
    completePage();
    return xmlPage_;
  }
  void setXmlPage(pugi::xml_node page) { xmlPage_ = page; }
  PageContainer* getCurrentPage() const { return uiPage_; }
  // Views far outside the viewport are left out of the canvas's paints, a run of the page's
  // views at a time (ViewCulling); a render of the whole page, such as an export, brings them
  // all back first.
  void revealAllViews();
  // Leaves the runs of views that lie wholly outside the viewport out of the coming paint, and
  // brings back those near it.
  void cullFarViews();
  // Whether the item is one of the open page's views.
  bool isOnPage(const QGraphicsItem* item) const { return uiPage_ && uiPage_->holds(item); }
  Views getChildrenByID(const Ids& ids) const;
  ElementView* viewById(const std::string& id) const;
  // Whether the page tree holds an element of this id (with a view or without one).
  bool pageHoldsId(const std::string& id) const;
  // All element views of the page, bottom first.
  Views pageViews() const;
  // The views of the page found by id, by place and by glue, kept current as they change.
  PageIndex& pageIndex() const {
    completePage();
    return *pageIndex_;
  }
  int numTotalControls() const;
  ElementView* createShape(pugi::xml_node element, const Attributes& defaults);
  OperationPtr createShapes(const std::vector<pugi::xml_node>& elements, bool undoable, bool collaboration,
                            bool isNew, bool connector = false, bool isDuplicate = false);
  void deleteShapes(pugi::xml_node page, const Ids& ids, bool undoable, bool collaboration);
  void clear();
  void clearObjects();

  // ---- Zoom and pan ----------------------------------------------------------------
  double zoomPage() const { return zoomPage_; }
  void setZoomPage(double z);
  void zoomToContent();
  std::optional<QRectF> rectPageContent() const;
  platform::Point pagePosition() const;
  void resetPagePosition();
  void setPageBounds(platform::Point p);
  // Canvas point to page units and back.
  platform::Point toPage(platform::Point stage) const;
  platform::Point toStage(platform::Point page) const;

  // ---- Input, rights, modes ---------------------------------------------------------
  void addEvents();
  void activate() { addEvents(); }
  void removeEvents();
  void deactivate() { removeEvents(); }
  bool isInputAttached() const { return touch_->isInputAttached(); }
  void enforcePermissions();
  bool sketchMode() const { return sketchMode_; }
  void setSketchMode(bool on);
  void showGestureIndicator();
  DrawItem* gestureIndicator() const { return uiGestureIndicator_; }
  // The sketch layer and its ink layer (sketch mode only).
  Gesture* gesture() const { return gesture_.get(); }
  DrawItem* inkLayer() const { return spAnnotate_; }
  pugi::xml_node xmlSelectedControl() const { return xmlSelectedControl_; }
  void setXmlSelectedControl(pugi::xml_node entry);
  void showHelpBubble(bool visible);
  bool isHelpBubbleVisible() const { return helpVisible_; }
  const std::string& helpTitle() const;
  const std::string& helpMessage() const;
  EditorHelpBubble* helpBubble() const { return uiHelpBubble_; }
  const std::string& connectorName() const { return connectors_->connectorName(); }
  void setConnectorName(const std::string& name) { connectors_->setConnectorName(name); }
  // The finger position in canvas units.
  double mouseX() const { return touch_->mouse().x; }
  double mouseY() const { return touch_->mouse().y; }

  // ---- Selections -------------------------------------------------------------------
  TransformTool* transformTool() const { return transformTool_; }
  ConnectorSelector* connectorSelector() const { return connectorSelector_; }
  TransformOperations* transformOps() const { return transformOps_; }
  // The frame or the connector handles, whichever a move drag carries along.
  QGraphicsObject* currentSelector() const { return selection_->currentSelector(); }
  void showTransformTool(const Views* views, bool updatePanel = true) {
    selection_->showTransformTool(views, updatePanel);
  }
  void showConnectorSelector(const Views* views) { selection_->showConnectorSelector(views); }
  bool isTargetLocked(const ElementView* v) const { return selection_->isTargetLocked(v); }
  Views removeLockedTargets(const Views& views) const { return selection_->removeLockedTargets(views); }
  void updateTransformToolBounds() { selection_->updateTransformToolBounds(); }
  void updateConnectorToolBounds() { selection_->updateConnectorToolBounds(); }
  void updateProperties(const Views* views) { selection_->updateProperties(views); }
  void updateToolProperties() { selection_->updateToolProperties(); }
  void showShapeGluePoints(bool show) { selection_->showShapeGluePoints(show); }
  const Views* getSelectedAssets() const { return selection_->getSelectedAssets(); }
  Ids getSelectedAssetsID(const Views& views) const { return selection_->getSelectedAssetsID(views); }
  Ids getAllSelectedID() const { return selection_->getAllSelectedID(); }
  Ids getSelectedShapeID() const { return selection_->getSelectedShapeID(); }
  Views getSelectedShapes() const { return selection_->getSelectedShapes(); }
  Ids getSelectedConnectorID() const { return selection_->getSelectedConnectorID(); }
  Views getSelectedConnectors() const { return selection_->getSelectedConnectors(); }
  std::string getCurrentAssetType(const Views* views) const { return selection_->getCurrentAssetType(views); }
  std::vector<QRectF> getShapeBounds(const Views& views) const { return selection_->getShapeBounds(views); }

  // ---- Commands ---------------------------------------------------------------------
  void doCut() {
    completePage();
    clipboard_->doCut();
  }
  void doCopy() {
    completePage();
    clipboard_->doCopy();
  }
  void doPaste() {
    completePage();
    clipboard_->doPaste();
  }
  void doDuplicate() {
    completePage();
    clipboard_->doDuplicate();
  }
  void doDelete();
  void doLock(bool lock);
  bool hasClipboard() const { return clipboard_->hasClipboard(); }
  size_t clipboardSize() const { return clipboard_->clipboardSize(); }
  // Long press: cancel a pending one; the menu it opens and the replace of the held shape.
  void resetLongClick() { longPress_->reset(); }
  LongClick& longClickHelper() const { return longPress_->longClickHelper(); }
  void onLongClick(ElementView* held) { longPress_->onLongClick(held); }
  void updateShape(pugi::xml_node entry) { longPress_->updateShape(entry); }
  // Closes the open shape pick menu (the replace menu or the add-next menu), if any.
  void removeListPopup();
  PopupListMenu* popupListMenu() const { return longPress_->popupListMenu(); }
  // Opens the shape pick menu in a mode (closing one that is open) and places it at a canvas
  // point, 5 lower.
  PopupListMenu* openListPopup(const std::string& mode, int height) { return longPress_->openListPopup(mode, height); }
  void placeListPopup(platform::Point canvasPoint) { longPress_->placeListPopup(canvasPoint); }
  ElementView* uiSelectedControl() const { return longPress_->uiSelectedControl(); }

  // ---- Touch dispatch and insertion -------------------------------------------------
  void addMouseDownEvent() { touch_->addMouseDownEvent(); }
  void removeMouseDownEvent() { touch_->removeMouseDownEvent(); }
  void addMouseMoveEvents() { touch_->addMouseMoveEvents(); }
  void removeMouseMoveEvents() { touch_->removeMouseMoveEvents(); }
  void addTwoFingerMoveEvents() { touch_->addTwoFingerMoveEvents(); }
  void removeTwoFingerMoveEvents() { touch_->removeTwoFingerMoveEvents(); }
  void addTwoFingerResizeEvents() { touch_->addTwoFingerResizeEvents(); }
  void removeTwoFingerResizeEvents() { touch_->removeTwoFingerResizeEvents(); }
  void removeMouseMoveGroupControls() { touch_->removeMouseMoveGroupControls(); }
  std::vector<ElementView*> getObjectsUnderRectangle(const QRectF& pageRect) const;
  platform::Point checkMoveBounds(platform::Point p) const { return p; }
  void moveShapes(const Views& views);
  void scaleShapes(const Views& views, const std::string& handle, bool undoable = true);
  // Prepares an element for adding (new id, type, rounded position); consumes the palette pick.
  pugi::xml_node buildShapeSource(pugi::xml_node element, platform::Point p) {
    return touch_->buildShapeSource(element, p);
  }
  // A library shape fitted to a box (page units), ready for adding; null without a drawing.
  pugi::xml_node buildFittedShape(const std::string& name, double x, double y, double w, double h) {
    return touch_->buildFittedShape(name, x, y, w, h);
  }
  // A copy of the library drawing of that name in the canvas's scratch document.
  pugi::xml_node copyLibraryShape(const std::string& name) { return touch_->copyLibraryShape(name); }
  // A further copy of a node in that scratch document (kept until the next library copy).
  pugi::xml_node scratchCopy(pugi::xml_node node) { return touch_->scratchCopy(node); }
  void deleteGestureShapes(QRectF stageRect);
  DrawItem* boxDrawing() const { return touch_->boxDrawing(); }

  // ---- Connector drawing and glue matching ------------------------------------------
  bool isConnectorSelected() const { return connectors_->isConnectorSelected(); }
  void setConnectorSelected(bool selected) { connectors_->setConnectorSelected(selected); }
  GlueMatch& currSelectedGlueButton() { return connectors_->selectedGlueButton(); }
  GlueMatch checkConnectorGlueMatch(platform::Point stage) { return glueHitTest(stage, 18, false); }
  GlueMatch checkConnectorShapeMatch(platform::Point stage) { return glueHitTest(stage, 10, true); }
  void setConnectorCoordinates(const std::string& kind, ElementView* shape = nullptr) {
    connectors_->setConnectorCoordinates(kind, shape);
  }
  std::optional<EndBoxMatch> checkConnectorsWithPadding(ElementView* shape, ElementView* connector);
  std::string getGluePosition(const ElementView* shape, double gx, double gy) const;
  void refreshConnector(ElementView* shape, double oldWidth, double oldHeight) {
    connectors_->refreshConnector(shape, oldWidth, oldHeight);
  }
  // The glue dot's position in canvas units.
  platform::Point glueDotStagePosition(const GlueMatch& m) const;
  pugi::xml_node buildConnectorSource(const std::string& kind, platform::Point start, double w = 0, double h = 0) {
    return connectors_->buildConnectorSource(kind, start, w, h);
  }
  // The add-next menu: open for a connector, and its pick.
  bool isAddNextMenuOpen() const { return connectors_->isAddNextMenuOpen(); }
  void listChangeHandler(pugi::xml_node entry) { connectors_->listChangeHandler(entry); }
  ElementView* addNextConnector() const { return connectors_->addNextConnector(); }

  // Canvas children order (later ones above earlier ones).
  void addCanvasChild(QGraphicsItem* item);
  // The item stays in the scene but is no longer stacked as one of the canvas's children.
  void removeCanvasChild(QGraphicsItem* item);
  void raiseToTop(QGraphicsItem* item);
  void exchangeWithTopmost(QGraphicsItem* item);
  // The scene the canvas shows; a close moves the canvas to a fresh one.
  QGraphicsScene* canvasScene() const { return scene_; }
  // The pages a close let go of are freed on later turns of the event loop; this frees what
  // is left of them now (the program ends).
  void freeReleasedPages();
  const PageDisposal& pageDisposal() const { return *disposal_; }

  // A view is being removed from the page: it leaves the page's index, and the selection lets
  // go of it and tells every other helper that holds views.
  void forgetView(ElementView* v);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void drawBackground(QPainter* painter, const QRectF& rect) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  static const model::SingletonKey& key();
  void createChildren();
  QGraphicsScene* makeScene();
  void layoutPass();
  // Shows the shape selection with its current targets, fitted to the page as it is now.
  void showShapeSelectionAgain();

  GlueMatch glueHitTest(platform::Point stage, double slack, bool showDots);
  // The page area, in page units, that the views built first cover: the viewport grown by a
  // screen each way.
  QRectF nearArea() const;
  // Builds one element's view at its stacking place.
  void buildAt(pugi::xml_node element, size_t place);
  // The page's plan of places ends: the views are all built.
  void pageWhole();

  QGraphicsScene* scene_ = nullptr;
  pugi::xml_node xmlPage_;
  model::PageSizeEstimate pageSize_;  // of xmlPage_, for the user's additions
  PageContainer* uiPage_ = nullptr;
  double zoomPage_ = 1;
  bool sketchMode_ = false;
  std::unique_ptr<Gesture> gesture_;
  DrawItem* spAnnotate_ = nullptr;
  DrawItem* uiGestureIndicator_ = nullptr;
  EditorHelpBubble* uiHelpBubble_ = nullptr;
  bool helpVisible_ = false;
  TransformTool* transformTool_ = nullptr;
  ConnectorSelector* connectorSelector_ = nullptr;
  TransformOperations* transformOps_ = nullptr;
  std::unique_ptr<Selection> selection_;
  double topZ_ = 0;
  // The canvas's own children (a handful), for stacking without visiting the page.
  std::vector<QPointer<QGraphicsObject>> children_;
  std::unique_ptr<PageIndex> pageIndex_;
  std::unique_ptr<PageDisposal> disposal_;
  std::unique_ptr<PageBacklog> backlog_;
  // What the views built first cover, and the places of the page's views.
  QRectF builtArea_;
  size_t places_ = 0;

  pugi::xml_node xmlSelectedControl_;

  std::unique_ptr<CanvasClipboard> clipboard_;

  std::unique_ptr<ConnectorDrawing> connectors_;
  std::unique_ptr<LongPressMenu> longPress_;
  std::unique_ptr<TouchDispatch> touch_;
};

// The canvas as seen by the document model and the tip bar.
void registerCanvasServices();

}  // namespace view
