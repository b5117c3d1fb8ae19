// The controller's start-up chain: configuration, reachability, resource copy, stored login
// and the start argument, at the first launch and at later ones.
#include "ControllerFixture.h"

#include "control/OrinWebUtils.h"

#include <QFileInfo>
#include <QUrl>

using control::OrinWebController;
using control::OrinWebUtils;
using model::ManageModel;
using testsupport::ControllerTest;
using testsupport::copySample;
using testsupport::docsFolder;
using testsupport::FakeMonitor;

namespace {

// An application folder of the test's own (configuration, language file, template).
class StartupTest : public ControllerTest {
 protected:
  // Builds the folder and then points the program at it through DIAGRAMS_APP_DIR, which has to be
  // set before a test calls initApplication(). The template comes from the real application
  // folder; configuration and language file are written here, small enough for the tests to know
  // each value. If the temporary folder is not valid, the ASSERT ends the set-up and the test body
  // is not run.
  void SetUp() override {
    ControllerTest::SetUp();
    ASSERT_TRUE(app.isValid());
    QString real = QCoreApplication::applicationDirPath();
    QDir().mkpath(app.filePath("config"));
    QDir().mkpath(app.filePath("assets/lang"));
    QDir().mkpath(app.filePath("assets/templates"));
    QFile::copy(real + "/assets/templates/NewTemplate.zip", app.filePath("assets/templates/NewTemplate.zip"));
    write("config/config.xml", "<tarvex><appurl>http://127.0.0.1:9/app/</appurl><resourceversion>2.5</resourceversion></tarvex>");
    write("assets/lang/en.xml", "<tarvex><mainmenu><login body=\"Login\"/></mainmenu></tarvex>");
    qputenv("DIAGRAMS_APP_DIR", app.path().toUtf8());
  }
  // The variable belongs to the whole process, so it is removed again to keep later tests from
  // looking for a folder that has been deleted.
  void TearDown() override {
    qunsetenv("DIAGRAMS_APP_DIR");
    ControllerTest::TearDown();
  }
  // Creates the parent folders as needed and replaces a file that already exists. The path is
  // relative to the test's application folder.
  void write(const QString& rel, const QByteArray& data) {
    QDir().mkpath(QFileInfo(app.filePath(rel)).absolutePath());
    QFile f(app.filePath(rel));
    f.open(QIODevice::WriteOnly);
    f.write(data);
  }
  // A stored login with a name and an id but no session, placed in application storage. It has to
  // be written before initApplication(), which is when the chain reads it.
  void storeUser() {
    OrinWebUtils::writeFileToDisk(QString::fromStdString(ManageModel::instance().appStorageDirectory()), "userData.xml",
                                  QByteArray("<userData><username>ann@example.com</username><userid>42</userid></userData>"));
  }
  // Gives an empty text when nothing has been reported, which the tests use to show that a launch
  // changed nothing.
  std::string lastType() { return log.lastOf("applicationInitComplete").get("type").toText(); }
  // The fixture is built anew for each test, so each has its own folder, deleted together with the
  // fixture.
  QTemporaryDir app;
};

}  // namespace

TEST_F(StartupTest, LanguageFileLoadsOnceAndReportsItsRoot) {
  int seen = 0;
  controller->addEventListener("xmlLanguageLoaded", [&](platform::Event& e) {
    ++seen;
    EXPECT_STREQ(e.data().toXml().name(), "tarvex");
    EXPECT_TRUE(e.data().toXml().child("mainmenu"));
  });
  // The second call for a language already loaded reports nothing, so the count stays at 1.
  controller->setLocalization("en");
  controller->setLocalization("en");
  EXPECT_EQ(seen, 1);
  controller->setLocalization("fr");  // no such file: nothing is reported
  EXPECT_EQ(seen, 1);
}

TEST_F(StartupTest, UnreachableServerGivesTheDocumentList) {
  storeUser();
  controller->initApplication();
  // initApplication() gets as far as starting the monitor and then waits. The rest of the chain
  // runs inside the first report(), which each test has to trigger itself.
  ASSERT_NE(FakeMonitor::last, nullptr);
  EXPECT_EQ(FakeMonitor::last->startedUrl, "http://127.0.0.1:9/app/");
  EXPECT_EQ(ManageModel::instance().appBaseURL, "http://127.0.0.1:9/app/");
  EXPECT_EQ(log.count("applicationInitComplete"), 0) << "nothing before the first report";
  FakeMonitor::last->report(false);
  EXPECT_EQ(log.names, (std::vector<std::string>{"netStatusChange", "applicationInitComplete"}));
  EXPECT_EQ(lastType(), "showSplashScreen");
  EXPECT_FALSE(ManageModel::instance().isNetStatus);
  // Name and id come from the stored login even though the server is unreachable, while the
  // session stays empty.
  EXPECT_EQ(ManageModel::instance().strUserName, "ann@example.com");
  EXPECT_EQ(ManageModel::instance().strUserId(), "42");
  EXPECT_TRUE(ManageModel::instance().strSessionId.empty());

  // Later reports change the status but start nothing again.
  FakeMonitor::last->report(true);
  EXPECT_EQ(log.count("applicationInitComplete"), 1);
  EXPECT_TRUE(ManageModel::instance().isNetStatus);
}

TEST_F(StartupTest, StartArgumentDecidesTheFirstScreen) {
  copySample();
  QString sample = QDir(docsFolder()).filePath("Sample Diagram.kvg");
  // An existing file whose suffix is in capitals. It leads to the document list in the cases
  // below, so the suffix is compared with regard to case.
  QFile::copy(sample, QDir(docsFolder()).filePath("Other.KVG"));
  struct Case {
    QStringList args;
    std::string type;
    bool opens;
  };
  // In order: no argument, an empty argument, a plain path, the same path as a file URL, a file
  // that does not exist, and the capital suffix. Just the third and fourth open a document; the
  // others fall back to the list without an error.
  const std::vector<Case> cases = {
      {{}, "showSplashScreen", false},
      {{""}, "showSplashScreen", false},
      {{sample}, "initFileParam", true},
      {{QUrl::fromLocalFile(sample).toString()}, "initFileParam", true},
      {{QDir(docsFolder()).filePath("Deleted.kvg")}, "showSplashScreen", false},
      {{QDir(docsFolder()).filePath("Other.KVG")}, "showSplashScreen", false},
  };
  for (const Case& c : cases) {
    // The chain runs once for a controller, as later reports start nothing again, so each case
    // needs a new one. The log is emptied and attached to it before the start, and the arguments
    // are set before initApplication() reads them.
    controller = std::make_unique<OrinWebController>();
    controller->setDocumentFile("content.xml", "");
    log = {};
    log.watch(*controller, {"applicationInitComplete", "docLoadInit", "docXMLLoaded"});
    controller->setLaunchArguments(c.args);
    controller->initApplication();
    FakeMonitor::last->report(false);
    ASSERT_GE(log.names.size(), 1u);
    EXPECT_EQ(log.names.front(), "applicationInitComplete") << "reported before the open starts";
    EXPECT_EQ(lastType(), c.type) << c.args.join(",").toStdString();
    EXPECT_EQ(log.count("docXMLLoaded"), c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_EQ(log.lastOf("docXMLLoaded").get("result").toText(), "Success");
    }
  }
}

TEST_F(StartupTest, LaterLaunchesOpenTheirFileOrChangeNothing) {
  copySample();
  controller->initApplication();
  FakeMonitor::last->report(false);
  ASSERT_EQ(lastType(), "showSplashScreen");
  // Names and payloads are emptied together, so that lastType() cannot find the report of the
  // start-up.
  log.names.clear();
    log.payloads.clear();
  controller->invoke({});
  EXPECT_EQ(lastType(), "");
  // The file opens within the call itself, without waiting for another report from the monitor.
  controller->invoke({QDir(docsFolder()).filePath("Sample Diagram.kvg")});
  EXPECT_EQ(lastType(), "initFileParam");
  EXPECT_EQ(log.lastOf("docXMLLoaded").get("result").toText(), "Success");
}

TEST_F(StartupTest, LaterLaunchKeepsTheSessionOfALoggedInUser) {
  storeUser();
  controller->initApplication();
  FakeMonitor::last->report(false);
  ManageModel& m = ManageModel::instance();
  // Memory now differs from the stored login, which still names ann and has no session. If
  // invoke() read the file again, both checks below would fail.
  m.strUserName = "bob@example.com";
  m.strSessionId = "live-session";
  controller->invoke({});
  EXPECT_EQ(m.strSessionId, "live-session");
  EXPECT_EQ(m.strUserName, "bob@example.com");
}

TEST_F(StartupTest, ProjectResourcesAreCopiedAndRecorded) {
  // The file lies one folder deep, so the copy has to descend into subfolders.
  write("projectResources/a/b.txt", "resource");
  controller->initApplication();
  FakeMonitor::last->report(false);
  QString storage = QString::fromStdString(ManageModel::instance().appStorageDirectory());
  QFile copied(storage + "/projectResources/a/b.txt");
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_EQ(copied.readAll(), QByteArray("resource"));
  // The recorded number is the resourceversion from the configuration, 2.5. A missing record reads
  // as an empty text and fails the comparison.
  EXPECT_EQ(OrinWebUtils::readFile(storage + "/appInfo.xml").value_or(""), "<appInfo><resourceVNo>2.5</resourceVNo></appInfo>");
}

// The configuration has a version here too, but without a projectResources folder there is nothing
// to copy and so nothing to record.
TEST_F(StartupTest, WithoutProjectResourcesNoRecordIsWritten) {
  controller->initApplication();
  FakeMonitor::last->report(false);
  EXPECT_FALSE(controller->isAppInfoStored());
}

TEST_F(StartupTest, MissingConfigurationStopsTheChain) {
  QFile::remove(app.filePath("config/config.xml"));
  // The pointer is static and may still refer to a monitor from before. Clearing it first means
  // that a null afterwards proves no monitor was created.
  FakeMonitor::last = nullptr;
  controller->initApplication();
  EXPECT_EQ(FakeMonitor::last, nullptr);
  EXPECT_EQ(log.count("applicationInitComplete"), 0);
}

TEST_F(StartupTest, OldDocumentsMoveIntoTheDocumentsFolder) {
  QString old = QString::fromStdString(ManageModel::instance().appStorageDirectory()) + "/docs";
  QDir().mkpath(old);
  QFile::copy(testsupport::sampleSource(), old + "/Old.kvg");
  // The temporary QFile creates an empty file and closes it at the end of the statement. It is not
  // a document, so it has to stay where it is.
  QFile(old + "/readme.txt").open(QIODevice::WriteOnly);
  // The documents are in place once this call returns; no report from the monitor is needed for
  // it.
  controller->initApplication();
  EXPECT_TRUE(QFileInfo::exists(QDir(docsFolder()).filePath("Old.kvg")));
  EXPECT_TRUE(QFileInfo::exists(old + "/readme.txt"));
}

TEST_F(StartupTest, CloseAppStopsTheWatchAndExits) {
  controller->initApplication();
  // Kept in a pointer because running is read after closeApp(), which means the controller must
  // stop the monitor there without destroying it.
  FakeMonitor* monitor = FakeMonitor::last;
  monitor->report(false);
  controller->closeApp();
  EXPECT_TRUE(exited);
  EXPECT_FALSE(monitor->running);
}
