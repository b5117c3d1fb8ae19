// An online day through the window, against the application-server double: log in by typing
// into the login panel, open a server document from the device, change it, save it with the
// Menu key, and find the save on the server.
#include "support/ProgramFixture.h"

#include "SuiteDouble.h"
#include "components/framework/Controls.h"
#include "control/MainMenu.h"
#include "control/Notices.h"
#include "control/OrinWebUtils.h"
#include "server/ValidateLogin.h"
#include "server/ui/PopupLogin.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

using model::KVDiagramModel;
using model::ManageModel;

namespace {

class OnlineDay : public appserver::SuiteDouble<apptest::ProgramTest> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(double_ && double_->isRunning());
    double_->reset();
    apptest::ProgramTest::SetUp();
    double_->addAccount(user, password);
  }

  // A server document and its copy on the device, as an earlier open left it: the archive's
  // parts and the server's document record beside them.
  std::string serverDocumentWithLocalCopy(const QString& fileName) {
    QTemporaryDir unpacked;
    control::OrinWebUtils::doFileUnzip(
        QDir(QCoreApplication::applicationDirPath()).filePath("assets/sampledoc/Sample Diagram.kvg"), unpacked.path());
    QFile content(unpacked.filePath("content.xml"));
    EXPECT_TRUE(content.open(QIODevice::ReadOnly));
    const std::string id = double_->addDocument({{"name", "Plan"},
                                                 {"owner", user},
                                                 {"stamp", "rev-1"},
                                                 {"content", content.readAll().toStdString()}});
    QFile info(unpacked.filePath("docInfo.xml"));
    EXPECT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(QByteArray::fromStdString("<docdetails><document id=\"" + id + "\" name=\"Plan\" owner=\"" + user +
                                         "\"/><docinfo><info><tsRef>rev-1</tsRef></info></docinfo></docdetails>"));
    info.close();
    QDir().mkpath(apptest::docsFolder());
    QFile out(QDir(apptest::docsFolder()).filePath(fileName));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(control::OrinWebUtils::doFileZip(unpacked.path()));
    return id;
  }

  int requestCount(const std::string& endpoint, const std::string& docId) {
    auto log = double_->log();
    int n = 0;
    for (pugi::xml_node r : double_->requests(*log, endpoint))
      n += appserver::field(r, "query", "docId") == docId || appserver::field(r, "form", "docId") == docId;
    return n;
  }

  const std::string user = "ann@example.com";
  const std::string password = "secret pw";
};

TEST_F(OnlineDay, LogInOpenChangeAndSaveToTheServer) {
  const std::string id = serverDocumentWithLocalCopy("Plan.kvg");
  app::StartOptions options;
  options.serverAddress = QString::fromStdString(double_->baseUrl());
  start(options);
  ASSERT_TRUE(ui->waitUntil([] { return ManageModel::instance().isNetStatus; })) << "the double was not reachable";

  // Log in by typing into the login panel.
  clickOn(shell().docListView()->accountButton());
  auto* panel = dynamic_cast<server::PopupLogin*>(shell().loginPanel());
  ASSERT_NE(panel, nullptr) << "Login did not open the login panel";
  clickOn(panel->txtUserId());
  ui->type(QString::fromStdString(user));
  clickOn(panel->txtPassword());
  ui->type(QString::fromStdString(password));
  clickOn(panel->btnLogin());
  ASSERT_TRUE(ui->waitUntil([] { return server::ValidateLogin::instance().isLoggedIn; }, 10000)) << "no login";
  ASSERT_TRUE(ui->waitUntil([this] { return shell().loginPanel() == nullptr && shell().docListView(); }));
  EXPECT_EQ(ManageModel::instance().strUserName, user);
  ASSERT_TRUE(ui->waitUntil([this] { return row("Plan.kvg") != nullptr; }));
  ui->settle(200);

  // Open the server document from its row: it opens as the server's document.
  clickOn(row("Plan.kvg")->openButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }, 10000)) << control::notices().currentTip();
  EXPECT_EQ(ManageModel::instance().strDocId, id);
  ui->settle(600);

  // Change it: a shape from the palette.
  view::Editor& editor = view::Editor::instance();
  const size_t before = editor.pageViews().size();
  QListWidget* tiles = view::UILibrary::instance().controlList()->list();
  ui->click(ui->at(tiles->viewport(), QRectF(tiles->visualItemRect(tiles->item(0))).center()));
  ui->click(ui->at(editor.viewport(), QPointF(editor.viewport()->width() * 0.7, editor.viewport()->height() * 0.6)));
  ui->settle(300);
  ASSERT_EQ(editor.pageViews().size(), before + 1);
  ASSERT_TRUE(KVDiagramModel::instance().hasDocChanges());

  // Save with the Menu key.
  double_->clearLog();
  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr) << "the Menu key did not open the view menu";
  clickOn(shell().viewMenu()->button("Save"));
  ASSERT_TRUE(ui->waitUntil([] { return !KVDiagramModel::instance().hasDocChanges(); }, 10000))
      << control::notices().currentTip();
  EXPECT_TRUE(ui->waitUntil([] { return control::notices().currentTip() == "Save: Document saved successfully"; }))
      << control::notices().currentTip();

  // The save chain reached the server: the parts went up and the revision moved.
  EXPECT_GE(requestCount("saveDocResourceZip.do", id), 1);
  auto state = double_->documentState(id);
  ASSERT_TRUE(state);
  EXPECT_NE(std::string(state->document_element().attribute("stamp").value()), "rev-1");
  EXPECT_GE(state->document_element().attribute("archives").as_int(), 1);
}

}  // namespace
