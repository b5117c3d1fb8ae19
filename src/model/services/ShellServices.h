#pragma once

// What the UI kit needs of the application shell: its root container, the busy overlay
// and the focus reset. The shell registers itself; until then the slot is empty and the
// callers fall back to the active window.

#include "model/services/ServiceSlot.h"

class QWidget;

namespace services {

class ShellServices {
 public:
  virtual ~ShellServices() = default;
  // The application root container; its size is the window's size.
  virtual QWidget* appStage() = 0;
  // Removes the busy overlay when one is shown and turns input back on; never fails.
  virtual void hideProgressBar() = 0;
  // Clears the keyboard focus of the application window.
  virtual void resetFocus() = 0;
};

using Shell = ServiceSlot<ShellServices>;

}  // namespace services
