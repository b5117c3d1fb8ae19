// The editor's entry point. Until the shell takes over, the window shows the start-up text.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Diagrams");
  QApplication::setOrganizationName("Diagrams");
  QLabel root;
  root.setTextFormat(Qt::PlainText);
  root.setText("Loading Diagrams.  Please wait...");
  root.setAlignment(Qt::AlignCenter);
  root.setStyleSheet("background-color: #E4E4E4;");
  root.resize(1024, 768);
  root.show();
  return app.exec();
}
