#pragma once

// What the shell and the document controller offer the program's wiring: their side of
// the canvas's hooks, their file helpers for the login and rights classes, the server
// client behind the controller and the UI kit's notices. The wiring in the application
// puts each behind the slot it fills.

#include <memory>

namespace server::host {
class DocumentFiles;
}
namespace view {
class DocumentPermission;
class ShellHooks;
}  // namespace view

namespace control {

class Notices;
class ServerBridge;

// The controller's file helpers: a file is replaced only once its new text is complete.
server::host::DocumentFiles& controllerFiles();
// The shell's hooks for the editing canvas (the edit right, the end of a render, sketch mode).
view::ShellHooks& canvasShellHooks();
// The open document's edit right, as the server granted it.
view::DocumentPermission& canvasEditRight();
// The server client's classes behind the document controller.
std::shared_ptr<ServerBridge> makeServerClientBridge();
// The UI kit's tip bar and alert box as the shell's notices.
std::shared_ptr<Notices> makeKitNotices();

}  // namespace control
