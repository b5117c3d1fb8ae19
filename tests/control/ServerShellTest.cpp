// The document controller's online paths against the application-server double: the
// capabilities asked once, the stored login at the first start, the rights and the part
// download of a server document, the first upload, the server save, the part upload and
// the document notice.
#include "ControllerFixture.h"

#include "SuiteDouble.h"
#include "support/ServerClientSetup.h"
#include "control/OrinWebUtils.h"
#include "control/ServerBridge.h"
#include "platform/net/CredentialStore.h"
#include "platform/Xml.h"
#include "server/DocPermissionEnforcer.h"
#include "server/ValidateLogin.h"

#include <QFile>
#include <QFileInfo>

using control::OrinWebUtils;
using model::ManageModel;
using testsupport::FakeMonitor;

namespace {

// The server double comes from the SuiteDouble base, and the controller with its event log is
// inherited too; the helpers here turn them into short steps. A typical test goes online, logs in,
// puts a document on the double, clears the request log, lets the controller work, and then checks
// both the event it sent and the requests that arrived.
class OnlineControllerTest : public appserver::SuiteDouble<testsupport::ControllerTest> {
 protected:
  void SetUp() override {
    // A fatal failure here ends SetUp; GoogleTest then skips the test body but still calls
    // TearDown, which for that reason does not touch double_.
    ASSERT_TRUE(double_ && double_->isRunning());
    double_->reset();
    testsupport::ControllerTest::SetUp();
    // Network replies arrive on the event loop; the bridge's clean-up runs on the clock.
    platform::Clock::instance().setManual(false);
    client.install(double_->baseUrl());
    // login() sends this same name and password, so the two must change together.
    double_->addAccount(user, "secret pw");
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the client was installed on top of the running
    // base fixture and goes before it.
    client.remove();
    testsupport::ControllerTest::TearDown();
  }

  appserver::AppServerProcess& server() { return *double_; }
  void goOnline() {
    // Sets the flag in the model directly, so a test needs neither initApplication nor a monitor
    // report to count as reachable.
    ManageModel::instance().isNetStatus = true;
  }
  void login() {
    // Both outcomes set done, so a refused login ends the wait at once and fails on ok instead of
    // running out of time. A failed assertion leaves this helper alone; the calling test runs on
    // after it.
    bool done = false, ok = false;
    auto& l = server::ValidateLogin::instance();
    l.addEventListener("loginSuccess", [&](platform::Event&) { done = ok = true; }, this);
    l.addEventListener("loginFailure", [&](platform::Event&) { done = true; }, this);
    l.loginUser(user, "secret pw", false, false);
    ASSERT_TRUE(appserver::waitUntil([&] { return done; }));
    // The listeners hold references to done and ok, so they must be off before those locals go;
    // the fixture pointer is the key they were added under.
    l.removeEventListeners(this);
    ASSERT_TRUE(ok);
  }
  // Returns the id of the new document. An empty owner stands for the test's own user, and that
  // user is listed under "users" whoever the owner is. The stamp "rev-1" is the revision that the
  // part download later sends as its "v" field.
  std::string serverDoc(const std::string& content, const std::string& owner = {}, bool read = true) {
    return server().addDocument({{"name", "Plan"},
                                 {"owner", owner.empty() ? user : owner},
                                 {"stamp", "rev-1"},
                                 {"users", user},
                                 {"read", read ? "true" : "false"},
                                 {"content", content}});
  }
  // The check is an EXPECT because GoogleTest's ASSERT macros need a function that returns void.
  // An event logged earlier satisfies the wait at once, so a test that opens more than once has to
  // empty log.names and log.payloads in between.
  platform::Value waitForOpen() {
    EXPECT_TRUE(appserver::waitUntil([&] { return log.count("docXMLLoaded") > 0; }));
    return log.lastOf("docXMLLoaded");
  }
  int requestCount(const std::string& endpoint) {
    // The log is kept in a local while its requests are counted, because pugixml nodes are handles
    // into a document and do not keep it alive.
    auto l = server().log();
    return static_cast<int>(server().requests(*l, endpoint).size());
  }
  QString working(const QString& name) {
    return QDir(control::OrinWebController::workingFolderPath()).filePath(name);
  }

  const std::string user = "ann@example.com";
  testsupport::ServerClientSetup client;
};

// Compared character for character with the opened part and with the file in the working folder,
// so a change in spacing or quoting here shows up in those checks.
const char* kServerContent = "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"server-page\"/></svg>";

TEST_F(OnlineControllerTest, ServerDocumentWithoutLocalCopyDownloadsItsParts) {
  goOnline();
  login();
  const std::string id = serverDoc(kServerContent);
  // Clears the traffic of the login, so the requests checked below belong to the open alone.
  server().clearLog();
  controller->initOpenFile(id, false);
  platform::Value r = waitForOpen();
  ASSERT_EQ(r["result"].toText(), "Success") << r["msg"].toText();
  // The opened parts are keyed with a leading slash, "/content.xml", while the request fields and
  // the working folder use "content.xml".
  EXPECT_EQ(r["xmlData"]["/content.xml"].toText(), kServerContent);
  EXPECT_EQ(ManageModel::instance().strDocId, id);
  // With no local copy yet, the downloaded document must be marked for a local save.
  EXPECT_TRUE(controller->forceLocalSave());
  // The parts are in the working folder, the rights answer beside them.
  auto text = OrinWebUtils::readFile(working("content.xml"));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, kServerContent);
  EXPECT_TRUE(QFileInfo::exists(working("docInfo.xml")));

  // The form pairs its fields by index: resourcePath[0] goes with filter[0], resourcePath[1] with
  // filter[1]. Both named parts are asked for with "include".
  auto l = server().log();
  auto downloads = server().requests(*l, "downloadDocumentResourceZip.do");
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(appserver::field(downloads[0], "form", "docId"), id);
  EXPECT_EQ(appserver::field(downloads[0], "form", "v"), "rev-1");
  EXPECT_EQ(appserver::field(downloads[0], "form", "resourcePath[0]"), "content.xml");
  EXPECT_EQ(appserver::field(downloads[0], "form", "filter[0]"), "include");
  EXPECT_EQ(appserver::field(downloads[0], "form", "resourcePath[1]"), "META-INF/manifest.xml");
  EXPECT_EQ(appserver::field(downloads[0], "form", "filter[1]"), "include");
}

// Every way the download can fail ends the open with "docNotAvailable".
TEST_F(OnlineControllerTest, FailedDownloadEndsTheOpenAsNotAvailable) {
  goOnline();
  login();
  const std::string id = serverDoc(kServerContent);
  for (const char* kind : {"http", "drop", "failure", "nonxml"}) {
    SCOPED_TRACE(kind);
    server().setFault("downloadDocumentResourceZip.do", kind, "UVK021", "gone");
    // Without this, waitForOpen() would return at once with the result of the round before, and
    // the new fault would go untested.
    log.names.clear();
    log.payloads.clear();
    controller->initOpenFile(id, false);
    platform::Value r = waitForOpen();
    EXPECT_EQ(r["result"].toText(), "Fault");
    EXPECT_EQ(r["msg"].toText(), "docNotAvailable");
  }
}

// A local copy whose stored revision equals the server's opens from its own parts; a newer
// server revision downloads the parts and marks the local copy for rewriting.
TEST_F(OnlineControllerTest, LocalCopyOpensFromItselfUnlessTheServerIsNewer) {
  goOnline();
  login();
  const std::string id = serverDoc(kServerContent);
  controller->initOpenFile(id, false);
  ASSERT_EQ(waitForOpen()["result"].toText(), "Success");
  controller->initDocumentLocalSave();
  controller->getRecentDocumentsList();
  const std::string copyName = control::OrinWebController::documentFileName(ManageModel::instance().strDocName);
  // Guards the loop below: without a copy on disk, the first round would have nothing local to
  // open from.
  ASSERT_TRUE(controller->fileExists(copyName)) << copyName;

  // The order matters, because the second round moves the server's document on to rev-2, which the
  // copy saved at rev-1 no longer matches. With newer false the test expects 0 downloads, the
  // checked tree served and no forced local save; with newer true it expects 1 download, no tree
  // and a forced save.
  for (bool newer : {false, true}) {
    SCOPED_TRACE(newer);
    if (newer)
      server().addDocument({{"id", id}, {"name", "Plan"}, {"owner", user}, {"stamp", "rev-2"},
                            {"content", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"rev2\"/></svg>"}});
    // The open is given just the id, so the name of the local copy is put into the model
    // beforehand.
    ManageModel::instance().strDocName = copyName;
    server().clearLog();
    log.names.clear();
    log.payloads.clear();
    // The tree checked from the local copy serves only when the parts are the local copy's.
    bool checkedTreeServed = false;
    // The tree is taken inside the listener, while the event's data is at hand. The address of the
    // local flag serves as the owner key, which lets this listener be removed without disturbing
    // others.
    controller->addEventListener("docXMLLoaded", [&](platform::Event& e) {
      checkedTreeServed = control::OrinWebController::takeContentTree(e.data()) != nullptr;
    }, &checkedTreeServed);
    controller->initOpenFile(id, false);
    platform::Value r = waitForOpen();
    // Comes before the ASSERT below, so that an early return cannot leave a listener holding a
    // reference to a local that is gone.
    controller->removeEventListeners(&checkedTreeServed);
    ASSERT_EQ(r["result"].toText(), "Success") << r["msg"].toText();
    EXPECT_EQ(checkedTreeServed, !newer);
    EXPECT_EQ(requestCount("downloadDocumentResourceZip.do"), newer ? 1 : 0);
    EXPECT_EQ(controller->forceLocalSave(), newer);
    EXPECT_EQ(r["xmlData"]["/content.xml"].toText().find("rev2") != std::string::npos, newer);
  }
}

// Unreachable, a server document without a local copy cannot open, and nothing is sent.
TEST_F(OnlineControllerTest, ServerDocumentWithoutLocalCopyOfflineIsNotAvailable) {
  goOnline();
  login();
  const std::string id = serverDoc(kServerContent);
  // The flag drops after the login and the document are in place, so the refusal comes from the
  // missing connection and not from a missing login.
  ManageModel::instance().isNetStatus = false;
  server().clearLog();
  controller->initOpenFile(id, false);
  platform::Value r = waitForOpen();
  EXPECT_EQ(r["result"].toText(), "Fault");
  EXPECT_EQ(r["msg"].toText(), "docNotAvailable");
  EXPECT_EQ(requestCount("getDocumentUnifiedDetailsX.do") + requestCount("downloadDocumentResourceZip.do"), 0);
}

// The document belongs to a second account and is marked unreadable for the user. The refusal has
// its own message, "noPermission", and must come before any part is downloaded.
TEST_F(OnlineControllerTest, ServerDocumentWithoutReadRightIsRefused) {
  goOnline();
  server().addAccount("owner@example.com", "pw");
  login();
  const std::string id = serverDoc(kServerContent, "owner@example.com", /*read=*/false);
  controller->initOpenFile(id, false);
  platform::Value r = waitForOpen();
  EXPECT_EQ(r["result"].toText(), "Fault");
  EXPECT_EQ(r["msg"].toText(), "noPermission");
  EXPECT_EQ(requestCount("downloadDocumentResourceZip.do"), 0);
}

TEST_F(OnlineControllerTest, CapabilitiesAreAskedOnceAtTheFirstReachableReport) {
  QTemporaryDir app;
  QDir().mkpath(app.filePath("config"));
  QFile cfg(app.filePath("config/config.xml"));
  ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
  cfg.write(QByteArray::fromStdString("<tarvex><appurl>" + server().baseUrl() + "</appurl><resourceversion>1</resourceversion></tarvex>"));
  cfg.close();
  // Set just around initApplication, which has to read the configuration within that call;
  // unsetting it at once keeps the folder from leaking into later tests of the same process.
  qputenv("DIAGRAMS_APP_DIR", app.path().toUtf8());
  controller->initApplication();
  qunsetenv("DIAGRAMS_APP_DIR");
  ASSERT_NE(FakeMonitor::last, nullptr);
  FakeMonitor::last->report(false);
  EXPECT_EQ(requestCount("getAppsInfoX.do"), 0);
  FakeMonitor::last->report(true);
  ASSERT_TRUE(appserver::waitUntil([&] { return requestCount("getAppsInfoX.do") == 1; }));
  FakeMonitor::last->report(false);
  FakeMonitor::last->report(true);
  // A check for absence: it passes when the wait runs out, so it costs its whole limit of 500 on
  // each good run.
  EXPECT_FALSE(appserver::waitUntil([&] { return requestCount("getAppsInfoX.do") > 1; }, 500));
}

// At the first start with the server reachable, the stored account logs in again with the
// password from the credential store; without a stored password nothing is sent.
TEST_F(OnlineControllerTest, StoredAccountLogsInAtTheFirstStart) {
  for (bool withPassword : {true, false}) {
    SCOPED_TRACE(withPassword);
    // The login, the account and the credential store outlive a controller. Left alone, the round
    // without a password could still be logged in from the round before.
    server::ValidateLogin::instance().reset();
    ManageModel::instance().resetAccount();
    client.store.entries.clear();
    if (withPassword) client.store.entries[user] = "secret pw";
    server().clearLog();
    // Each round needs a controller that has not started yet, and its own event log, since the
    // fixture's log does not belong to this controller.
    auto c = std::make_unique<control::OrinWebController>();
    testsupport::EventLog events;
    events.watch(*c, {"applicationInitComplete"});
    OrinWebUtils::writeFileToDisk(QString::fromStdString(ManageModel::instance().appStorageDirectory()), "userData.xml",
                                  QByteArray::fromStdString("<userData><username>" + user +
                                                            "</username><userid>7</userid></userData>"));
    QTemporaryDir app;
    QDir().mkpath(app.filePath("config"));
    QFile cfg(app.filePath("config/config.xml"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write(QByteArray::fromStdString("<tarvex><appurl>" + server().baseUrl() + "</appurl></tarvex>"));
    cfg.close();
    qputenv("DIAGRAMS_APP_DIR", app.path().toUtf8());
    c->initApplication();
    qunsetenv("DIAGRAMS_APP_DIR");
    FakeMonitor::last->report(true);
    ASSERT_TRUE(appserver::waitUntil([&] { return events.count("applicationInitComplete") > 0; }));
    // The start completes in both rounds; the password decides whether one login request is sent
    // and a session id is held, or neither.
    EXPECT_EQ(requestCount("loginX.do"), withPassword ? 1 : 0);
    EXPECT_EQ(server::ValidateLogin::instance().isLoggedIn, withPassword);
    EXPECT_EQ(!ManageModel::instance().strSessionId.empty(), withPassword);
  }
}

// A local document saved to the server for the first time gets the server's id, and the
// server holds its parts; the next save sends only the changed part.
TEST_F(OnlineControllerTest, FirstUploadGivesTheDocumentAServerIdAndLaterSavesGoToTheServer) {
  goOnline();
  login();
  controller->initOpenFile(std::nullopt, true, {}, std::string("Trip"));
  ASSERT_EQ(log.lastOf("docXMLLoaded")["result"].toText(), "Success");

  pugi::xml_document content;
  content.load_string("<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"first\"/></svg>");
  controller->initFileSave(false, true, "Trip", {{"content.xml", content.document_element()}});
  // Waits for either outcome, so a failed save ends the wait at once and its message is printed by
  // the assertion below.
  ASSERT_TRUE(appserver::waitUntil([&] { return log.count("saveComplete") + log.count("saveFailed") > 0; }));
  ASSERT_EQ(log.count("saveComplete"), 1) << log.lastOf("saveFailed").toText();
  const std::string id = ManageModel::instance().strDocId;
  ASSERT_FALSE(id.empty());
  // The packed copy that went up is gone with its upload.
  EXPECT_FALSE(QFileInfo::exists(controller->storagePath("vexaUpload")));
  auto state = server().documentState(id);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->document_element().find_child_by_attribute("part", "name", "content.xml"));

  pugi::xml_document changed;
  changed.load_string("<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"second\"/></svg>");
  server().clearLog();
  controller->initFileSave(false, true, "Trip", {{"content.xml", changed.document_element()}});
  // Event counts add up over the test, as clearLog() empties the server's log and not this one.
  // The first save already counts 1, so the second has ended when the sum passes 1.
  ASSERT_TRUE(appserver::waitUntil([&] { return log.count("saveComplete") + log.count("saveFailed") > 1; }));
  EXPECT_EQ(log.count("saveComplete"), 2) << log.lastOf("saveFailed").toText();
  EXPECT_EQ(requestCount("secureDocumentNewDocOrinX.do"), 0);
  // The changed part may travel by either of two requests, so their sum is checked; the upload for
  // new documents must not be used again.
  EXPECT_GE(requestCount("updateDocXMLResources.do") + requestCount("saveDocResourceZip.do"), 1);
  state = server().documentState(id);
  // The server holds the changed part (one archive, the new part's length).
  EXPECT_EQ(state->document_element().attribute("archives").as_int(), 1);
  // The two contents differ in the id, "first" with 5 letters and "second" with 6, so the length
  // is enough to tell the new part from the old one.
  EXPECT_EQ(state->document_element().find_child_by_attribute("part", "name", "content.xml").attribute("size").as_llong(),
            OrinWebUtils::xmlBytes(changed.document_element()).size());
}

TEST_F(OnlineControllerTest, ServerSaveFailureIsReported) {
  goOnline();
  login();
  const std::string id = serverDoc(kServerContent);
  controller->initOpenFile(id, false);
  ASSERT_EQ(waitForOpen()["result"].toText(), "Success");
  // Both requests that can carry a server save are made to fail, so the test holds whichever one
  // the controller picks.
  server().setFault("updateDocXMLResources.do", "failure", "UVK030", "Could not save");
  server().setFault("saveDocResourceZip.do", "failure", "UVK030", "Could not save");
  pugi::xml_document changed;
  changed.load_string("<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"x\"/></svg>");
  controller->initFileSave(false, true, "Plan", {{"content.xml", changed.document_element()}});
  ASSERT_TRUE(appserver::waitUntil([&] { return log.count("saveComplete") + log.count("saveFailed") > 0; }));
  EXPECT_EQ(log.count("saveComplete"), 0);
  EXPECT_EQ(log.count("saveFailed"), 1);
}

TEST_F(OnlineControllerTest, PartUploadAndDocumentNoticeReachTheServer) {
  goOnline();
  login();
  const std::string id = serverDoc(kServerContent);
  controller->initOpenFile(id, false);
  ASSERT_EQ(waitForOpen()["result"].toText(), "Success");
  server().clearLog();
  controller->sendDocAlert("DocOpen");
  pugi::xml_document part;
  part.load_string("<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"rendered\"/></svg>");
  controller->initDocumentGUIDSave({{"content.xml", part.document_element()}});
  // Both calls are under way together and the order of their arrival is not fixed, so one
  // condition waits for the two of them.
  ASSERT_TRUE(appserver::waitUntil([&] {
    return requestCount("docAlertX.do") == 1 && requestCount("saveDocResourceZip.do") >= 1;
  }));
  auto l = server().log();
  auto alert = server().requests(*l, "docAlertX.do");
  EXPECT_EQ(appserver::field(alert[0], "query", "docId"), id);
  EXPECT_EQ(appserver::field(alert[0], "query", "action"), "DocOpen");
  auto state = server().documentState(id);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->document_element().attribute("archives").as_int(), 1);
}

}  // namespace
