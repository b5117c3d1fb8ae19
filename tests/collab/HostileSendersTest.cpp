// The program as main() starts it, on a server document of the application-server double,
// with a real broker that lets a client publish only under its own user name: messages from
// broker users who claim another user's name, or who are no users of the document, are
// dropped; the document's own users are taken. The users come from the server's answer.
#include "AppServerProcess.h"
#include "MosquittoBroker.h"
#include "RawPublisher.h"

#include "app/Program.h"
#include "business/DocCollabrations.h"
#include "components/UserAlerts.h"
#include "components/framework/Controls.h"
#include "control/CreateLayout.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Clock.h"
#include "server/ValidateLogin.h"
#include "view/Editor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using model::ManageModel;
using testsupport::RawPublisher;

const std::string kAnn = "ann@example.com";
const std::string kBob = "bob@example.com";
const std::string kCarol = "carol@example.com";
const std::string kBoss = "boss@example.com";

const char* kPage =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style type=\"text/css\"/><defs id=\"Patterns_And_Gradients\"/>"
    "<g kv:id=\"0\" kv:name=\"page\"/>"
    "<svg kv:id=\"a\" type=\"shape\" name=\"Rectangle\" x=\"100\" y=\"100\" width=\"120\" height=\"80\" "
    "gluepoints=\"0,40 60,0 120,40 60,80\"><g transform=\"translate(0,0)\"><g transform=\"translate(0,0)\">"
    "<rect width=\"120\" height=\"80\" fill=\"#FFFFFF\" stroke=\"#000000\"/></g></g></svg></svg>";

bool waitFor(const std::function<bool()>& condition, int ms = 15000) {
  QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    platform::Clock::instance().advance(20);
  }
  return true;
}

std::string body(const std::string& docId, const std::string& action, const std::string& user, QJsonObject extra = {}) {
  extra.insert("action", QString::fromStdString(action));
  extra.insert("docId", QString::fromStdString(docId));
  extra.insert("userId", QString::fromStdString(user));
  return QJsonDocument(extra).toJson(QJsonDocument::Compact).toStdString();
}

class HostileSendersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(appServer.start());
    ASSERT_TRUE(broker.start()) << broker.log();
    appServer.setBroker(broker.uri());
    appServer.addAccount(kAnn, "ann pw");
    appServer.addAccount(kBob, "bob pw");
    appServer.addAccount(kCarol, "carol pw");
    docId = appServer.addDocument({{"name", "Plan"}, {"owner", kAnn}, {"stamp", "rev-1"}, {"users", kBob},
                                   {"read", "true"}, {"edit", "true"}, {"content", kPage}});
    ASSERT_FALSE(docId.empty());
  }
  void TearDown() override {
    program.reset();
    platform::Clock::instance().setManual(false);
  }
  std::string login(const std::string& user, const std::string& password) {
    bool done = false;
    auto& l = server::ValidateLogin::instance();
    l.addEventListener("loginSuccess", [&](platform::Event&) { done = true; }, this);
    l.addEventListener("loginFailure", [&](platform::Event&) { done = true; }, this);
    l.loginUser(user, password, false, false);
    EXPECT_TRUE(waitFor([&] { return done; }));
    l.removeEventListeners(this);
    EXPECT_TRUE(l.isLoggedIn) << user;
    return ManageModel::instance().strSessionId;
  }
  bool online(const std::string& user) {
    auto& users = ManageModel::instance().arrOnlineUsers;
    return users.count(user) && users.at(user).online;
  }
  std::string tip() {
    auto* t = components::UserAlertsController::instance().uiTip();
    return t && t->isVisible() ? t->lblMessage()->text() : std::string();
  }
  double annX() { return model::kv::childById(view::Editor::instance().xmlPage(), "a").attribute("x").as_double(); }

  appserver::AppServerProcess appServer;
  testsupport::MosquittoBroker broker;
  std::string docId;
  std::unique_ptr<app::Program> program;
};

TEST_F(HostileSendersTest, OnlyTheDocumentsUsersSpeakAndOnlyUnderTheirOwnNames) {
  app::StartOptions options;
  options.serverAddress = QString::fromStdString(appServer.baseUrl());
  options.manualClock = true;
  program = app::startProgram(options);
  ManageModel& m = ManageModel::instance();
  ASSERT_TRUE(waitFor([&] { return control::CreateLayout::instance().docListView() && m.arrChannels.has_value(); }));
  const std::string bobSession = login(kBob, "bob pw");
  server::ValidateLogin::instance().reset();
  m.resetAccount();
  const std::string carolSession = login(kCarol, "carol pw");
  server::ValidateLogin::instance().reset();
  m.resetAccount();
  const std::string annSession = login(kAnn, "ann pw");
  ASSERT_TRUE(broker.allow(kAnn, annSession)) << broker.log();
  ASSERT_TRUE(broker.allow(kBob, bobSession)) << broker.log();
  ASSERT_TRUE(broker.allow(kCarol, carolSession)) << broker.log();

  business::DocCollabrations& collab = business::DocCollabrations::instance();
  std::vector<std::string> dropped;
  collab.onDropped = [&](const std::string& reason) { dropped.push_back(reason); };
  control::CreateLayout::instance().openWebFile(docId);
  ASSERT_TRUE(waitFor([&] {
    return model::KVDiagramModel::instance().isDocumentRendered && collab.isStarted() && collab.client()->isSubscribed() &&
           collab.documentUsers().size() == 2;
  })) << "no start, or the server's users never came";
  EXPECT_TRUE(collab.documentUsers().contains(kAnn));
  EXPECT_TRUE(collab.documentUsers().contains(kBob));
  {
    auto log = appServer.log();
    auto asked = appServer.requests(*log, "getDocUsersX.do");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(appserver::field(asked.back(), "query", "docId"), docId);
  }

  const std::string base = "Diagrams/" + docId + "/";
  const RawPublisher::Headers headers{{"docId", docId}};
  struct Case {
    const char* what;
    std::string login, password, topic, claimed;
    bool brokerRefuses, taken;
  };
  const std::vector<Case> cases = {
      {"Bob's topic, a body claiming the boss", kBob, bobSession, base + kBob, kBoss, false, false},
      {"the boss's topic, published by Bob", kBob, bobSession, base + kBoss, kBoss, true, false},
      {"Ann's topic, published by Carol", kCarol, carolSession, base + kAnn, kCarol, true, false},
      {"Carol, who has an account but not the document", kCarol, carolSession, base + kCarol, kCarol, false, false},
      {"Bob as himself", kBob, bobSession, base + kBob, kBob, false, true},
  };
  RawPublisher bob(broker.port(), kBob, bobSession);
  double probe = 100;
  for (const Case& c : cases) {
    const size_t drops = dropped.size();
    RawPublisher publisher(broker.port(), c.login, c.password);
    ASSERT_TRUE(publisher.publish(c.topic,
                                  body(docId, "DocOpen", c.claimed, {{"chatMessage", "Another user has updated this document"}}),
                                  headers))
        << c.what;
    ASSERT_TRUE(publisher.flush()) << c.what;
    EXPECT_EQ(publisher.refused, c.brokerRefuses ? 1 : 0) << c.what;
    // Bob moves the shape: once Ann has it, she has handled everything published before.
    probe += 10;
    QJsonObject data{{"name", "MoveOperation"},
                     {"arrShapesID", QJsonArray{"a"}},
                     {"arrCurrMoveCoords", QJsonArray{QJsonObject{{"x", probe}, {"y", 100}}}},
                     {"arrPrevMoveCoords", QJsonArray{QJsonObject{{"x", 0}, {"y", 0}, {"width", 120}, {"height", 80}}}}};
    ASSERT_TRUE(bob.publish(base + kBob, body(docId, "MoveOperation", kBob, {{"data", data}}), headers) && bob.flush());
    ASSERT_TRUE(waitFor([&] { return annX() == probe; })) << c.what;
    // An unknown sender may wait for a fresh users answer before it is dropped.
    if (!c.brokerRefuses && !c.taken) EXPECT_TRUE(waitFor([&] { return dropped.size() == drops + 1; })) << c.what;
    EXPECT_EQ(online(c.claimed), c.taken) << c.what;
    // A tip shows once the one before it has had its time.
    const std::string entered = c.claimed + " has entered this document";
    if (c.taken) EXPECT_TRUE(waitFor([&] { return tip() == entered; })) << c.what << ": " << tip();
    EXPECT_EQ(tip() == entered, c.taken) << c.what << ": " << tip();
  }
  EXPECT_EQ(m.arrOnlineUsers.size(), 1u);
  EXPECT_TRUE(collab.boolVexaUpdate());
  collab.onDropped = nullptr;
}

}  // namespace
