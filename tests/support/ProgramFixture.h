#pragma once

// The program started as main() starts it, with time moved by hand and the application
// server's address pointed at a port where nothing listens (so the start is offline, unless
// the test gives an address), driven through its top-level window only. For a test folder
// whose executable links the `app` library:
//
//   TEST_F(ProgramTest, Something) {
//     start();                                   // the document list is showing
//     clickOn(row("Sample Diagram.kvg")->openButton());
//     ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
//   }

#include "support/WindowDriver.h"
#include "app/Program.h"
#include "app/Session.h"
#include "components/CustomAlert.h"
#include "components/framework/Controls.h"
#include "control/CreateLayout.h"
#include "control/OrinWebUtils.h"
#include "control/views/DocListView.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTcpServer>

#include <memory>
#include <optional>
#include <string>

namespace apptest {

// A loopback address with nothing behind it.
inline QString closedAddress() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return QString("http://127.0.0.1:%1/app/").arg(port);
}

// Where the program keeps the user's documents (known before the program has started).
// The content part of a document archive on disk (empty when it cannot be read).
inline std::string archivedContent(const QString& kvg) {
  QFile f(kvg);
  if (!f.open(QIODevice::ReadOnly)) return {};
  for (auto& e : control::OrinWebUtils::readArchive(f.readAll()))
    if (e.name == "content.xml") return e.data.toStdString();
  return {};
}

inline QString docsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Diagrams";
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Whatever an earlier test in this process left (a login, a model, a queued layout) goes.
    app::resetSession();
    QDir(docsFolder()).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
  }
  void TearDown() override { stop(); }

  // Starts the program and waits for its first screen.
  void start(app::StartOptions options = {}) {
    if (options.serverAddress.isEmpty()) options.serverAddress = closedAddress();
    options.manualClock = true;
    program = app::startProgram(options);
    program->controller().exitApplication = [this] { exited = true; };
    ui.emplace(program->window());
    ASSERT_TRUE(ui->waitUntil([] { return control::CreateLayout::instance().docListView() != nullptr; }))
        << "the document list never showed";
    ui->settle(400);
  }
  // Starts the program with a document file as its start argument, as a file manager
  // does, and waits until the editor shows the document.
  void startWithDocument(const QString& file, app::StartOptions options = {}) {
    if (options.serverAddress.isEmpty()) options.serverAddress = closedAddress();
    options.manualClock = true;
    options.arguments = {file};
    program = app::startProgram(options);
    program->controller().exitApplication = [this] { exited = true; };
    ui.emplace(program->window());
    ASSERT_TRUE(ui->waitUntil([] {
      return model::KVDiagramModel::instance().isDocOpen && model::KVDiagramModel::instance().isDocumentRendered;
    })) << "the start document never opened";
    ui->settle(400);
  }
  void stop() {
    ui.reset();
    program.reset();
    platform::Clock::instance().setManual(false);
  }

  control::CreateLayout& shell() { return control::CreateLayout::instance(); }
  control::DocumentListItemRender* row(const std::string& name) {
    return shell().docListView() ? shell().docListView()->rowNamed(name) : nullptr;
  }
  // Clicks, at the window, the centre of where a control is drawn (once pending layout has
  // placed it).
  void clickOn(const QWidget* control) {
    QPointer<QWidget> w(const_cast<QWidget*>(control));
    ASSERT_NE(w, nullptr);
    ui->settle(100);
    ASSERT_NE(w, nullptr) << "the control went away before the click";
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    ui->click(ui->at(w));
    ui->settle(200);
  }
  // The question (a save or exit question) showing over the window, if any, and a click on
  // its button of that label.
  components::CustomAlert* question() {
    for (components::CustomAlert* a : program->root().findChildren<components::CustomAlert*>())
      if (a->isVisible()) return a;
    return nullptr;
  }
  void answer(const std::string& label) {
    components::CustomAlert* q = question();
    ASSERT_NE(q, nullptr);
    for (components::Button* b : q->buttons())
      if (b->label() == label) return clickOn(b);
    FAIL() << "no button " << label;
  }
  bool docOpen() const { return model::KVDiagramModel::instance().isDocOpen; }

  std::unique_ptr<app::Program> program;
  std::optional<WindowDriver> ui;
  bool exited = false;
};

}  // namespace apptest
