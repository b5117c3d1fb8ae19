// The shell's hooks for the editing canvas and the open document's edit right.
#include "control/CreateLayout.h"
#include "control/ServerBridge.h"
#include "control/Services.h"
#include "view/services/EditorServices.h"

namespace control {

namespace {

// Forwards the canvas's calls to the shell, looking the shell up on each call, so making this
// object does not create the shell.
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
  // Reads the rights afresh on each call, so a change of rights counts at the next check.
  bool isEdit() override { return serverBridge().rights().edit; }
};

}  // namespace

// Made on first use and kept until the program ends, so the canvas may hold on to the reference.
view::ShellHooks& canvasShellHooks() {
  static ShellHooks hooks;
  return hooks;
}

view::DocumentPermission& canvasEditRight() {
  static EditRight right;
  return right;
}

}  // namespace control
