// The shell's hooks for the editing canvas, and the canvas's palette and edit operations.
#include "control/CreateLayout.h"
#include "control/ServerBridge.h"
#include "control/Services.h"
#include "operations/Operations.h"
#include "operations/UndoRedoManager.h"
#include "view/DrawItem.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/services/EditorServices.h"

namespace control {

namespace {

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
  shell.makePalette = []() -> QWidget* { return &view::UILibrary::instance(); };
  shell.resetHooks.push_back([] { operations::UndoRedoManager::instance().clearStack(); });
}

}  // namespace control
