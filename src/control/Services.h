#pragma once

// Registers what the shell and the document controller serve to the subsystems below them
// (the shell for the UI kit and the canvas, the file helpers for the login and rights
// classes) and plugs in the subsystems the shell hosts.

namespace control {

void registerServices();
// Puts the controller's file helpers behind the login and rights classes.
void registerFiles();
// Plugs the editing canvas's hooks, its palette and the edit operations into the shell.
void registerCanvas();
// Hosts the properties bar, the edit toolbar and the zoom buttons (after registerCanvas).
void registerPanels();
// Puts the server client behind the document controller.
void registerServerClient();
// Starts and closes collaboration on server documents and publishes the edit operations.
void registerCollaboration();
// Puts the UI kit's tip bar and alert box behind the shell's notices.
void registerKitNotices();

}  // namespace control
