// Shared main of every test executable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  // A private home so that application storage, the documents folder and the
  // settings of the run never touch the user's own files.
  QTemporaryDir home(QDir::tempPath() + "/diagrams-test-XXXXXX");
  const QByteArray path = home.path().toUtf8();
  setenv("HOME", path.constData(), 1);
  setenv("XDG_DATA_HOME", (path + "/.local/share").constData(), 1);
  setenv("XDG_CONFIG_HOME", (path + "/.config").constData(), 1);
  setenv("XDG_CACHE_HOME", (path + "/.cache").constData(), 1);
  setenv("XDG_RUNTIME_DIR", path.constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("XDG_DOCUMENTS_DIR");

  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Diagrams");
  QApplication::setOrganizationName("Diagrams");
  return RUN_ALL_TESTS();
}
