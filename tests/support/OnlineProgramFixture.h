#pragma once

// The program as main() starts it, against one application-server double for the whole test
// suite (emptied before each test), driven through its top-level window. Each test starts
// with no session and no stored account, a credential store in memory and a file dialog
// that answers as the test says. For a test folder whose executable links `app` and
// `appserver_client`:
//
//   TEST_F(SomeOnlineTest, Something) {
//     double_->addAccount("ann@example.com", "pw");
//     startOnline();                      // the document list shows, the double was reached
//     ...
//   }

#include "support/ProgramFixture.h"

#include "SuiteDouble.h"
#include "control/OnlineMenu.h"
#include "platform/net/CredentialStore.h"
#include "server/ValidateLogin.h"
#include "server/services/FilePicker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

// The file dialog as a user answers it: the file named here, or a cancel (no name).
class PickerDouble : public server::host::FilePicker {
 public:
  void browse(const std::vector<server::host::FileFilter>& filters,
              std::function<void(std::optional<std::string>)> done) override {
    offered = filters;
    answerLater(path, std::move(done));
  }
  void saveAs(const std::string&, std::function<void(std::optional<std::string>)> done) override {
    answerLater(savePath, std::move(done));
  }
  std::optional<std::string> path, savePath;
  // The filters of the last browse.
  std::vector<server::host::FileFilter> offered;

 private:
  static void answerLater(std::optional<std::string> p, std::function<void(std::optional<std::string>)> done) {
    QMetaObject::invokeMethod(qApp, [done, p] { done(p); }, Qt::QueuedConnection);
  }
};

class OnlineProgramTest : public appserver::SuiteDouble<ProgramTest> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(double_ && double_->isRunning());
    // Nothing of an earlier test's login may remain: no session (the program fixture resets
    // it), no stored account.
    QDir(QString::fromStdString(model::ManageModel::instance().appStorageDirectory())).removeRecursively();
    ProgramTest::SetUp();
    double_->reset();
    platform::net::setCredentialStore(&store);
    server::host::setFilePicker(&picker);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    server::host::setFilePicker(nullptr);
    platform::net::setCredentialStore(nullptr);
  }
  appserver::AppServerProcess& server() { return *double_; }

  // Starts the program against the double; the online start waits for the server's
  // answers, so it is given more time than an offline one.
  void startOnline() {
    app::StartOptions o;
    o.serverAddress = QString::fromStdString(double_->baseUrl());
    o.manualClock = true;
    program = app::startProgram(o);
    program->controller().exitApplication = [this] { exited = true; };
    ui.emplace(program->window());
    ASSERT_TRUE(wait([this] { return shell().docListView() != nullptr; })) << "the document list never showed";
    ASSERT_TRUE(wait([] { return model::ManageModel::instance().isNetStatus; })) << "the double was not reached";
    ui->settle(400);
  }
  // Moves the program's clock on while the double's answers come in, up to `ms` of real time.
  bool wait(const std::function<bool()>& c, int ms = 20000) {
    QElapsedTimer wall;
    wall.start();
    while (!c()) {
      if (wall.elapsed() > ms) return false;
      ui->settle(20);
      appserver::waitUntil([] { return false; }, 4);
    }
    return true;
  }
  // The busy overlay, which takes no touches while it shows.
  bool overlayShown() {
    auto* p = shell().progressBar();
    return p && p->isVisible();
  }
  control::OnlineMenu* menu() { return qobject_cast<control::OnlineMenu*>(shell().onlineMenu()); }
  // Grabs the window to bin/screens/<name>.png.
  void screenshot(const QString& name) {
    ui->settle(300);
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/screens");
    ui->grab().save(QCoreApplication::applicationDirPath() + "/screens/" + name + ".png");
  }

  platform::net::MemoryCredentialStore store;
  PickerDouble picker;
  // A folder of the test's own, for files picked in the file dialog.
  QTemporaryDir files;
};

}  // namespace apptest
