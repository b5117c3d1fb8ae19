// Arbitrary bytes as a document's content part, opened on the canvas (see FuzzBodies.h).
#include "FuzzBodies.h"

#include <QApplication>
#include <QWidget>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  platform::Clock::instance().setManual(true);
  operations::registerOperations();
  static QWidget host;
  host.resize(1040, 741);
  view::Editor::instance().setParent(&host);
  view::Editor::instance().setGeometry(40, 41, 1000, 700);
  host.show();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzbody::document(data, size);
  return 0;
}
