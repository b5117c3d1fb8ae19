#pragma once

// The canvas's selection. It owns which page views are selected: the shape selection shown by
// the frame (TransformTool) and the connector selection shown by the end handles
// (ConnectorSelector), which of the two a drag moves, and the shapes whose glue dots an end
// drag has shown. It is also the one place that hears of a view leaving the page: it lets go
// of the view in its own selections and tells every other canvas helper that registered a
// hold on views. A selected view that is freed without leaving the page first (no removal
// told) is dropped from the selection as it goes, so the selection never points at a freed
// view.
//
// The canvas owns it and forwards its selection members here.

#include "view/services/EditorServices.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <string>
#include <vector>

class QGraphicsObject;

namespace view {

class Editor;
class PageIndex;
class TransformTool;
class ConnectorSelector;

class Selection {
 public:
  Selection(Editor& canvas, TransformTool& frame, ConnectorSelector& handles, PageIndex& index);
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection();

  TransformTool& frame() const { return frame_; }
  ConnectorSelector& handles() const { return handles_; }
  // The frame or the handles, whichever was shown last: the one a move drag carries along.
  QGraphicsObject* currentSelector() const { return currentSelector_; }

  // Null views hide the selection; a locked shape among several is left out of the frame.
  void showTransformTool(const Views* views, bool updatePanel = true);
  void showConnectorSelector(const Views* views);
  // The shape selection is dropped without telling the properties bar (a connector end drag).
  void dropShapeSelection();
  bool isTargetLocked(const ElementView* v) const;
  Views removeLockedTargets(const Views& views) const;
  void updateTransformToolBounds();
  void updateConnectorToolBounds();
  void updateProperties(const Views* views);
  void updateToolProperties();

  const Views* getSelectedAssets() const;
  Ids getSelectedAssetsID(const Views& views) const;
  Ids getAllSelectedID() const;
  Ids getSelectedShapeID() const;
  Views getSelectedShapes() const;
  Ids getSelectedConnectorID() const;
  Views getSelectedConnectors() const;
  std::string getCurrentAssetType(const Views* views) const;
  std::vector<QRectF> getShapeBounds(const Views& views) const;

  // Glue dots: shown on every shape for a resize or end drag, or hidden on all of them.
  void showShapeGluePoints(bool show);
  // A glue hit test showed the dots of `v`.
  void noteGlueDotsShown(ElementView* v);
  // Hides the dots shown by earlier hit tests on shapes not in `inside`.
  void hideGlueDotsOutside(const Views& inside);

  // Something else that holds page views (the connector drawing, the long press) hears here
  // of each view that leaves the page, after the selections let go of it. Holders are told in
  // the order they registered and must only compare the pointer.
  using Holder = std::function<void(ElementView*)>;
  void addHolder(Holder holder);
  // `v` leaves the page: the selections and every holder let go of it.
  void forget(ElementView* v);
  // The page is closed: the glue dots shown go with it.
  void pageClosed();

 private:
  // Watches the selected views, so that one freed without a removal is let go of.
  void watchTargets();
  void viewFreed(ElementView* v);
  void clearShapeSelection();
  void clearConnectorSelection();

  Editor& canvas_;
  TransformTool& frame_;
  ConnectorSelector& handles_;
  PageIndex& index_;
  QGraphicsObject* currentSelector_ = nullptr;
  std::vector<QPointer<ElementView>> dotsShown_;
  std::vector<Holder> holders_;
  // The context of the watches: they end with the selection.
  QObject watcher_;
  std::vector<QMetaObject::Connection> watches_;
};

}  // namespace view
