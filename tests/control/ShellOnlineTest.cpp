// The shell's online operations against the application-server double: the sign-up
// screen's way back to the login panel, the download of a server document's copy, the
// upload of a local document and its online creation under a new name.
#include "ShellFixture.h"

#include "SuiteDouble.h"
#include "support/ServerClientSetup.h"
#include "components/framework/Controls.h"
#include "control/OrinWebUtils.h"
#include "model/constants/Constants.h"
#include "platform/net/CredentialStore.h"
#include "server/DocPermissionEnforcer.h"
#include "server/ValidateLogin.h"
#include "server/services/FilePicker.h"
#include "server/ui/PopupLogin.h"
#include "server/ui/RegisterView.h"

#include <QFile>
#include <QTemporaryDir>

using model::KVDiagramModel;
using model::ManageModel;

namespace {

// Answers the save dialog with a path of the test's choice.
class SavePicker : public server::host::FilePicker {
 public:
  // Answers at once without a path, as a cancelled dialog would.
  void browse(const std::vector<server::host::FileFilter>&, std::function<void(std::optional<std::string>)> done) override {
    done(std::nullopt);
  }
  // Calls done before returning, so answer must be set before the action that opens the dialog.
  // Left unset, it answers without a path.
  void saveAs(const std::string& name, std::function<void(std::optional<std::string>)> done) override {
    suggested = name;
    done(answer);
  }
  std::string suggested;
  std::optional<std::string> answer;
};

// Unlike the controller's online fixture, this one leaves the clock in manual mode, as ShellTest
// set it. Timers therefore stand still unless settle() or waitFor() moves them. ShellTest also
// reports the network as unreachable at the start, so a test has to go online itself.
class ShellOnlineTest : public appserver::SuiteDouble<testsupport::ShellTest> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(double_ && double_->isRunning());
    double_->reset();
    testsupport::ShellTest::SetUp();
    client.install(double_->baseUrl());
    server::host::setFilePicker(&picker);
    double_->addAccount(user, "secret pw");
  }
  void TearDown() override {
    // The picker is a member registered by its address, so it is taken out before the fixture is
    // destroyed.
    server::host::setFilePicker(nullptr);
    client.remove();
    testsupport::ShellTest::TearDown();
  }
  // Runs network replies and the shell's timers until the condition holds.
  bool waitFor(const std::function<bool()>& condition) {
    // Each poll moves the clock by 20 ms before it looks, so a timer of 200 ms is due after ten
    // polls.
    return appserver::waitUntil([&] {
      platform::Clock::instance().advance(20);
      return condition();
    });
  }
  // Either answer ends the wait, and isLoggedIn then tells success from refusal. The clock is not
  // moved here, so the shell's timers stay where they were during the login.
  void loginOnline() {
    ManageModel::instance().isNetStatus = true;
    bool done = false;
    auto& l = server::ValidateLogin::instance();
    l.addEventListener("loginSuccess", [&](platform::Event&) { done = true; }, this);
    l.addEventListener("loginFailure", [&](platform::Event&) { done = true; }, this);
    l.loginUser(user, "secret pw", false, false);
    ASSERT_TRUE(appserver::waitUntil([&] { return done; }));
    l.removeEventListeners(this);
    ASSERT_TRUE(l.isLoggedIn);
  }
  void openNewDocument(const std::string& name) {
    shell().menu_New(name, true);
    ASSERT_TRUE(waitFor([] { return KVDiagramModel::instance().isDocOpen; }));
    settle();
  }
  int requestCount(const std::string& endpoint) {
    auto l = double_->log();
    return static_cast<int>(double_->requests(*l, endpoint).size());
  }

  const std::string user = "ann@example.com";
  testsupport::ServerClientSetup client;
  SavePicker picker;
};

// Covers the way back: the screen sits in the full-screen container, and its back button must
// remove it and show the login panel. The view pointer must not be used after the click, since the
// screen is gone by then.
TEST_F(ShellOnlineTest, SignUpScreenGoesBackToTheLoginPanel) {
  shell().createRegisterView();
  settle();
  auto* view = dynamic_cast<server::RegisterView*>(shell().registerView());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->parentWidget(), shell().fullScreenContainer());
  click(view->btnBack());
  settle();
  EXPECT_EQ(shell().registerView(), nullptr);
  ASSERT_NE(shell().loginPanel(), nullptr);
  EXPECT_TRUE(shell().loginPanel()->isVisible());
}

TEST_F(ShellOnlineTest, SignUpLeadsToTheDocumentList) {
  ManageModel::instance().isNetStatus = true;
  // The list is taken away first, so finding it at the end proves that the sign-up brought it
  // back.
  shell().removeDocListView();
  shell().createRegisterView();
  settle();
  auto* view = dynamic_cast<server::RegisterView*>(shell().registerView());
  ASSERT_NE(view, nullptr);
  // A new address, because SetUp has already added the account of the fixture's user.
  view->txtEmail()->setText("new.user@example.com");
  view->txtPassword()->setText("pass word 1");
  view->txtRepeat()->setText("pass word 1");
  click(view->btnRegister());
  ASSERT_TRUE(waitFor([&] { return shell().registerView() == nullptr; }));
  EXPECT_TRUE(server::ValidateLogin::instance().isLoggedIn);
  ASSERT_NE(list(), nullptr);
  EXPECT_TRUE(list()->isVisible());
}

// No login and no reachable report come before this, so the save must stop at the message and send
// no upload.
TEST_F(ShellOnlineTest, SaveOptionsUnreachableSaysSo) {
  openNewDocument("Trip");
  shell().menu_SaveOptions();
  settle();
  EXPECT_EQ(tip(), "Internet: Please check your internet connection");
  EXPECT_EQ(requestCount("secureDocumentNewDocOrinX.do"), 0);
}

// A local document is uploaded and becomes a server document; a server document's
// copy is downloaded through the save dialog.
TEST_F(ShellOnlineTest, SaveOptionsUploadsALocalDocumentAndDownloadsAServerCopy) {
  loginOnline();
  openNewDocument("Trip");
  shell().menu_SaveOptions();
  ASSERT_TRUE(waitFor([] { return !ManageModel::instance().strDocId.empty(); }));
  const std::string id = ManageModel::instance().strDocId;
  // The id can be set before the message appears, so the message has its own wait. It also marks
  // the upload as finished before the menu is used again.
  ASSERT_TRUE(waitFor([&] { return tip() == "Save: Document saved successfully"; })) << tip();
  EXPECT_TRUE(KVDiagramModel::instance().isWebEnabled);
  EXPECT_EQ(requestCount("secureDocumentNewDocOrinX.do"), 1);

  QTemporaryDir out;
  picker.answer = out.filePath("copy.kvg").toStdString();
  double_->clearLog();
  // The same menu entry now downloads, because the first call turned the document into a server
  // document.
  shell().menu_SaveOptions();
  ASSERT_TRUE(waitFor([&] { return tip() == "Local Save: Document successfully saved"; })) << tip();
  EXPECT_EQ(picker.suggested, "Trip.kvg");
  auto l = double_->log();
  auto exports = double_->requests(*l, "exportDoc.do");
  ASSERT_EQ(exports.size(), 1u);
  EXPECT_EQ(appserver::field(exports[0], "query", "docId"), id);
  EXPECT_EQ(appserver::field(exports[0], "query", "exportDocType"), "kvg");
  QFile copy(out.filePath("copy.kvg"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  auto entries = control::OrinWebUtils::readArchive(copy.readAll());
  bool hasContent = false;
  // Stays false for an archive without entries, so an empty file at the chosen path does not pass.
  for (const auto& e : entries) hasContent |= e.name == "content.xml";
  EXPECT_TRUE(hasContent);
}

// The document must first be on the server, or the menu entry would upload it and never reach the
// export that is made to fail.
TEST_F(ShellOnlineTest, FailedServerCopyDownloadWritesNothing) {
  loginOnline();
  openNewDocument("Trip");
  shell().menu_SaveOptions();
  ASSERT_TRUE(waitFor([] { return !ManageModel::instance().strDocId.empty(); }));
  ASSERT_TRUE(waitFor([&] { return tip() == "Save: Document saved successfully"; }));
  QTemporaryDir out;
  picker.answer = out.filePath("copy.kvg").toStdString();
  // No answer, and an answer that is the server's failure envelope instead of a document.
  for (const char* kind : {"http", "failure"}) {
    SCOPED_TRACE(kind);
    double_->setFault("exportDoc.do", kind, "UVK021", "Document not found");
    shell().menu_SaveOptions();
    // Matches the start of the message, so a wrong success message ends the wait too and is caught
    // by the exact comparison below. The earlier "Save:" message does not match, as it does not
    // begin with "Local Save:".
    ASSERT_TRUE(waitFor([&] { return tip().rfind("Local Save:", 0) == 0; }));
    EXPECT_EQ(tip(), "Local Save: The server copy could not be downloaded");
    EXPECT_FALSE(QFile::exists(out.filePath("copy.kvg")));
    // Moves the clock on by 4000 ms in four steps of 1000, giving this message time to go; if it
    // stayed, the next round's wait would be met at once by the old text.
    settle(4000);
  }
}

// Hands the handler three dialog answers in turn: an empty name, a cancel, and a real name. The
// first two must leave "Trip" as it is.
TEST_F(ShellOnlineTest, OnlineCreationReopensTheDocumentAsAServerDocument) {
  loginOnline();
  openNewDocument("Trip");
  platform::Record empty{{"selected", model::Constants::STR_DIALOG_OK}, {"value", ""}};
  shell().createNewOnlineDocHandler(platform::Value(empty));
  settle();
  EXPECT_EQ(requestCount("secureDocumentNewDocOrinX.do"), 0);
  EXPECT_EQ(ManageModel::instance().strDocName, "Trip");

  // Carries a usable name on purpose, so that the selection alone has to stop the creation.
  platform::Record cancel{{"selected", "CustomCancelSelected"}, {"value", "Ignored"}};
  shell().createNewOnlineDocHandler(platform::Value(cancel));
  settle();
  EXPECT_EQ(ManageModel::instance().strDocName, "Trip");

  platform::Record ok{{"selected", model::Constants::STR_DIALOG_OK}, {"value", "Online Plan"}};
  shell().createNewOnlineDocHandler(platform::Value(ok));
  // An open document proves nothing by itself, since "Trip" is already open. The id, the web flag
  // and a part download together show that the document was opened again from the server.
  ASSERT_TRUE(waitFor([this] {
    return !ManageModel::instance().strDocId.empty() && KVDiagramModel::instance().isDocOpen &&
           KVDiagramModel::instance().isWebEnabled && requestCount("downloadDocumentResourceZip.do") > 0;
  }));
  EXPECT_EQ(ManageModel::instance().strDocName, "Online Plan");
  auto l = double_->log();
  auto uploads = double_->requests(*l, "secureDocumentNewDocOrinX.do");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(appserver::field(uploads[0], "query", "docName"), "Online Plan");
}

}  // namespace

// A file of another kind goes to the server's import under its whole name, extension and
// all, and the server's new document is then opened by its id.
TEST_F(ShellOnlineTest, ImportOfAnotherKindOfFileSendsTheWholeFileName) {
  loginOnline();
  QTemporaryDir dir;
  const QString file = dir.filePath("Flow chart.vsd");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a diagram archive");
  }
  double_->clearLog();
  shell().importLocalFile(file);
  ASSERT_TRUE(waitFor([&] { return requestCount("secureDocumentUploadX.do") == 1; }));
  auto l = double_->log();
  // The node points into the log held by l, so l has to live as long as the node is used.
  pugi::xml_node upload = double_->requests(*l, "secureDocumentUploadX.do")[0];
  EXPECT_EQ(appserver::field(upload, "query", "docName"), "Flow chart.vsd");
  // The type sent is "kvg" although the file ends in .vsd; the extension travels in the name
  // alone.
  EXPECT_EQ(appserver::field(upload, "query", "docType"), "kvg");
  // The import's answer opens the new server document: its rights are asked for next.
  EXPECT_TRUE(waitFor([&] { return requestCount("getDocumentUnifiedDetailsX.do") >= 1; }));
}
