#pragma once

#include <QApplication>

namespace app {

// Registers the subsystems' services, starts the root and runs the event loop.
int run(QApplication& app);

}  // namespace app
