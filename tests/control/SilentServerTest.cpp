// A server that takes every connection and never answers: the login, the open of a server
// document, a server save and a first upload each end, once the request time limit has
// passed, as a failure with a message, and the controller goes on working.
#include "ControllerFixture.h"
#include "support/ServerClientSetup.h"

#include "control/ServerBridge.h"
#include "platform/net/CredentialStore.h"
#include "server/DocPermissionEnforcer.h"
#include "server/RequestResult.h"
#include "server/RequestLimits.h"
#include "server/ValidateLogin.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <vector>

using model::ManageModel;

namespace {

// Accepts connections and reads what comes, answering nothing.
class SilentServer {
 public:
  SilentServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        sockets_.push_back(s);
        QObject::connect(s, &QTcpSocket::readyRead, [this, s] { received_ += s->readAll(); });
      }
    });
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/app/"; }
  // True once a whole request head has arrived.
  bool heardRequest() const { return received_.contains("\r\n\r\n"); }
  void forget() { received_.clear(); }

 private:
  QTcpServer server_;
  std::vector<QTcpSocket*> sockets_;
  QByteArray received_;
};

class SilentServerTest : public testsupport::ControllerTest {
 protected:
  static constexpr int kLimitSeconds = 1;

  void SetUp() override {
    testsupport::ControllerTest::SetUp();
    client.install(silent.baseUrl(), kLimitSeconds);
    ManageModel::instance().isNetStatus = true;
  }
  void TearDown() override {
    client.remove();
    testsupport::ControllerTest::TearDown();
  }

  // Runs the event loop until `done` holds or `ms` of wall time have passed: the network,
  // and with it the request time limit, runs in real time.
  void spinUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (!done()) QThread::usleep(500);
    }
  }
  // Waits for the request to reach the server, then for the request to end: not before the
  // limit, and not long after it.
  void outwait(const std::function<bool()>& ended) {
    spinUntil([&] { return silent.heardRequest(); });
    ASSERT_TRUE(silent.heardRequest()) << "the request never reached the server";
    silent.forget();
    QElapsedTimer t;
    t.start();
    spinUntil(ended, kLimitSeconds * 1000 + 5000);
    ASSERT_TRUE(ended()) << "still waiting after the limit";
    EXPECT_GE(t.elapsed(), kLimitSeconds * 1000 - 300) << "ended before the limit";
  }
  void openNewDocument() {
    controller->initOpenFile(std::nullopt, true, {}, std::string("Plan"));
    ASSERT_EQ(log.lastOf("docXMLLoaded").get("result").toText(), "Success");
  }
  std::vector<control::PartRecord> parts() {
    static pugi::xml_document content;
    if (!content.first_child()) content.append_child("svg");
    return {{"content.xml", content.document_element()}};
  }

  SilentServer silent;
  testsupport::ServerClientSetup client;
};

TEST_F(SilentServerTest, LoginFailsWithAMessage) {
  auto& login = server::ValidateLogin::instance();
  std::string failure;
  bool failed = false;
  login.addEventListener("loginFailure", [&](platform::Event& e) {
    failed = true;
    if (auto r = e.data().as<server::RequestResultPtr>()) failure = r->message;
    else failure = e.data().get("message").toText();
  }, this);
  login.loginUser("ann", "secret pw", false, false);
  outwait([&] { return failed; });
  login.removeEventListeners(this);
  EXPECT_EQ(failure, "Server failure. Please try after some time");
}

TEST_F(SilentServerTest, OpeningAServerDocumentFailsWithAMessageAndALocalOpenStillWorks) {
  controller->initOpenFile(std::string("doc-1"), false);
  outwait([&] { return log.count("docXMLLoaded") == 1; });
  platform::Value r = log.lastOf("docXMLLoaded");
  EXPECT_EQ(r.get("result").toText(), "Fault");
  EXPECT_EQ(r.get("msg").toText(), "docNotAvailable");
  EXPECT_EQ(r.get("detail").toText(), "Server failure. Please try after some time");
  openNewDocument();
}

TEST_F(SilentServerTest, ServerSaveAndFirstUploadFailWithAMessageAndLeaveNoCopyBehind) {
  openNewDocument();
  auto uploadCopies = [] { return QDir::temp().entryList({"diagrams-upload-*"}, QDir::Files); };
  const QStringList earlier = uploadCopies();  // the machine's temporary folder is shared
  struct Case {
    const char* name;
    std::string docId;  // empty: the first upload
  };
  for (const Case& c : {Case{"server save", "doc-1"}, Case{"first upload", ""}}) {
    SCOPED_TRACE(c.name);
    ManageModel::instance().strDocId = c.docId;
    const int before = log.count("saveFailed");
    controller->initFileSave(false, true, "Plan", parts());
    outwait([&] { return log.count("saveFailed") == before + 1 || log.count("saveComplete") > 0; });
    EXPECT_EQ(log.count("saveComplete"), 0);
  }
  // Nothing of the uploads stays: not in application storage beside the working folder, not
  // in the system's temporary folder.
  QDir storage(QString::fromStdString(ManageModel::instance().appStorageDirectory()));
  EXPECT_EQ(storage.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"vexaTemp"});
  EXPECT_EQ(uploadCopies(), earlier);
  // The controller keeps working: a local save goes through.
  ManageModel::instance().strDocId.clear();
  controller->initFileSave(false, false, "Plan", parts());
  EXPECT_EQ(log.count("saveComplete"), 1);
}

}  // namespace
