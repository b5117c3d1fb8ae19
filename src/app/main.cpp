// The editor's entry point: hands the launch to a running editor when there is one,
// otherwise makes the application root and starts it.
//
// DIAGRAMS_SCREENSHOT=<file.png> writes a picture of the window once start-up has shown its
// first screen (and DIAGRAMS_EXIT_AFTER_SCREENSHOT=1 then ends the run), so that a start
// can be checked without a display of one's own.

#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Diagrams");
  QApplication::setOrganizationName("Diagrams");
  return app::run(app);
}
