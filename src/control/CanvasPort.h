#pragma once

// What the shell, the exporter and the save flow use of the editing canvas. The canvas
// library's Editor is plugged in at start-up (EditorCanvas); a static page view serves
// where no editing canvas is available, showing the open document's page read-only.

#include <QRectF>
#include <QWidget>

#include <pugixml.hpp>

#include <memory>
#include <optional>

class QPainter;

namespace control {

class CanvasPort {
 public:
  virtual ~CanvasPort() = default;
  virtual QWidget* widget() = 0;
  // Attaches the canvas's touch input (once).
  virtual void addEvents() = 0;
  // Builds the page of KVDiagramModel's content tree, then calls the shell's
  // hideProgressBar, marks the document rendered and calls documentRenderingComplete and
  // removeInitBG.
  virtual void initDocumentRendering() = 0;
  virtual void clear() = 0;
  virtual void enforcePermissions() = 0;
  virtual void setFocus() = 0;
  // Clears the selection frame and the connector handles.
  virtual void clearSelection() = 0;
  virtual void showShapeGluePoints(bool show) = 0;
  virtual void setSketchMode(bool on) = 0;
  virtual void showGestureIndicator() = 0;
  // The union of the drawn boxes of all objects, widened by 10 (left and top not below 0);
  // none while no page is built.
  virtual std::optional<QRectF> rectPageContent() = 0;
  // Paints the page in page units (no zoom, no pan) over `background`.
  virtual bool renderPage(QPainter& painter, const QRectF& area, const QColor& background) = 0;
};

// The page content box of a content tree, computed from its elements' attributes.
QRectF pageContentBox(const pugi::xml_node& page);

// The read-only page view.
std::unique_ptr<CanvasPort> makeStaticCanvas();

}  // namespace control
