// The editing canvas behind the shell's canvas port, and the shell's hooks for the canvas.
#include "control/CanvasPort.h"
#include "control/CreateLayout.h"
#include "control/ServerBridge.h"
#include "control/Services.h"
#include "operations/Operations.h"
#include "operations/UndoRedoManager.h"
#include "view/DrawItem.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/services/EditorServices.h"

#include <QGraphicsScene>
#include <QPainter>

namespace control {

namespace {

class EditorCanvas : public CanvasPort {
 public:
  view::Editor& editor() { return view::Editor::instance(); }
  QWidget* widget() override { return &editor(); }
  void addEvents() override { editor().addEvents(); }
  void initDocumentRendering() override { editor().initDocumentRendering(); }
  void clear() override { editor().clear(); }
  void enforcePermissions() override { editor().enforcePermissions(); }
  void setFocus() override { editor().setFocus(); }
  void clearSelection() override {
    editor().showTransformTool(nullptr);
    editor().showConnectorSelector(nullptr);
  }
  void showShapeGluePoints(bool show) override { editor().showShapeGluePoints(show); }
  void setSketchMode(bool on) override {
    if (editor().sketchMode() != on) editor().setSketchMode(on);
  }
  void showGestureIndicator() override { editor().showGestureIndicator(); }
  std::optional<QRectF> rectPageContent() override { return editor().rectPageContent(); }
  bool renderPage(QPainter& painter, const QRectF& area, const QColor& background) override {
    view::PageContainer* page = editor().getCurrentPage();
    if (!page || !editor().scene()) return false;
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(QRectF(0, 0, view::PageContainer::SIZE, view::PageContainer::SIZE), background);
    // Page units: the page item's own zoom and offset do not apply.
    QRectF source = page->mapRectToScene(QRectF(0, 0, view::PageContainer::SIZE, view::PageContainer::SIZE));
    editor().scene()->render(&painter, QRectF(0, 0, view::PageContainer::SIZE, view::PageContainer::SIZE), source,
                             Qt::IgnoreAspectRatio);
    painter.restore();
    return true;
  }
};

class ShellHooks : public view::ShellHooks {
 public:
  bool isEditPermission() override { return CreateLayout::instance().isEditPermission(); }
  void documentRenderingComplete() override { CreateLayout::instance().documentRenderingComplete(); }
  void removeInitBG() override { CreateLayout::instance().removeInitBG(); }
  void setSketchMode(bool on) override { CreateLayout::instance().setSketchMode(on); }
  double appStageWidth() override { return CreateLayout::instance().width(); }
};

class EditRight : public view::DocumentPermission {
 public:
  bool isEdit() override { return serverBridge().rights().edit; }
};

}  // namespace

void registerCanvas() {
  static ShellHooks hooks;
  static EditRight right;
  view::Shell::set(&hooks);
  view::Permission::set(&right);
  operations::registerOperations();
  CreateLayout& shell = CreateLayout::instance();
  shell.setCanvas(std::make_unique<EditorCanvas>());
  shell.makePalette = []() -> QWidget* { return &view::UILibrary::instance(); };
  shell.resetHooks.push_back([] { operations::UndoRedoManager::instance().clearStack(); });
}

}  // namespace control
