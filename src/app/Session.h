#pragma once

// The end of a session: everything that lives for the whole process (the canvas, the
// palette, the menu bar, the models, the login, the collaboration) goes back to how a fresh
// start finds it, so that another start in the same process begins clean. The program's end
// runs it, and so do the whole-program test fixtures before a test starts.

#include <QWidget>

#include <memory>

namespace app {

// `window` is the session's top-level window, deleted once the run-long parts have let go
// of it and before the clock's queue is dropped, so that nothing its teardown queues runs in
// the next session.
void resetSession(std::unique_ptr<QWidget> window = nullptr);

}  // namespace app
