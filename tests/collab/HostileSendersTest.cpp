// The program as main() starts it, on a server document of the application-server double,
// with a real broker that lets a client publish only under its own user name: messages from
// broker users who claim another user's name, or who are no users of the document, are
// dropped; the document's own users are taken. The users come from the server's answer.
#include "support/CollabProgramFixture.h"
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
using namespace collabtest;
using testsupport::RawPublisher;

const std::string kCarol = "carol@example.com";
const std::string kBoss = "boss@example.com";

// Takes the extra fields by value and adds the three common ones last, so an "action", "docId" or
// "userId" already in them is overwritten. The user is whatever the caller claims; nothing here
// ties it to the login that publishes the text.
std::string body(const std::string& docId, const std::string& action, const std::string& user, QJsonObject extra = {}) {
  extra.insert("action", QString::fromStdString(action));
  extra.insert("docId", QString::fromStdString(docId));
  extra.insert("userId", QString::fromStdString(user));
  return QJsonDocument(extra).toJson(QJsonDocument::Compact).toStdString();
}

// Helpers that read what a message left behind in the program's shared singletons: the online
// users, the tip on screen and the drawn page. Each reads the current state on every call, so it
// can be polled inside waitFor.
class HostileSendersTest : public CollabProgramTest {
 protected:
  // A fatal failure in the base set-up only returns from that function, so it has to be checked
  // here before the server double is used. Carol gets an account and can log in, but nothing here
  // makes her a user of the document.
  void SetUp() override {
    CollabProgramTest::SetUp();
    if (HasFatalFailure()) return;
    appServer.addAccount(kCarol, "carol pw");
  }
  // The count comes first because at() throws for a user without a record. No record and a record
  // marked offline both give false.
  bool online(const std::string& user) {
    auto& users = ManageModel::instance().arrOnlineUsers;
    return users.count(user) && users.at(user).online;
  }
  // A tip that is missing or hidden gives an empty string, so text left over in a hidden tip does
  // not count as shown.
  std::string tip() {
    auto* t = components::UserAlertsController::instance().uiTip();
    return t && t->isVisible() ? t->lblMessage()->text() : std::string();
  }
  double annX() { return model::kv::childById(view::Editor::instance().xmlPage(), "a").attribute("x").as_double(); }
};

TEST_F(HostileSendersTest, OnlyTheDocumentsUsersSpeakAndOnlyUnderTheirOwnNames) {
  startProgram();
  ManageModel& m = ManageModel::instance();
  // The sessions are read in the order of this list, 0 for Bob, 1 for Carol and 2 for Ann, so
  // reordering the logins means changing the indexes below.
  const std::vector<std::string> sessions = loginInTurn({{kBob, "bob pw"}, {kCarol, "carol pw"}, {kAnn, "ann pw"}});
  const std::string& bobSession = sessions[0];
  const std::string& carolSession = sessions[1];
  const std::string& annSession = sessions[2];
  ASSERT_TRUE(broker.allow(kAnn, annSession)) << broker.log();
  ASSERT_TRUE(broker.allow(kBob, bobSession)) << broker.log();
  ASSERT_TRUE(broker.allow(kCarol, carolSession)) << broker.log();

  business::DocCollabrations& collab = business::DocCollabrations::instance();
  std::vector<std::string> dropped;
  collab.onDropped = [&](const std::string& reason) { dropped.push_back(reason); };
  control::CreateLayout::instance().openWebFile(docId);
  // Nothing is published until the client is subscribed and the users are known. The size must be
  // exactly 2, Ann and Bob: Carol's account alone must not add her.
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
  // With both flags false the broker lets the message through and the program itself has to drop
  // it.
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
  // Bob's probe moves use a connection of their own, so the refusals counted on each case's
  // publisher concern that case's message alone.
  RawPublisher bob(broker.port(), kBob, bobSession);
  double probe = 100;
  for (const Case& c : cases) {
    const size_t drops = dropped.size();
    RawPublisher publisher(broker.port(), c.login, c.password);
    ASSERT_TRUE(publisher.publish(c.topic,
                                  body(docId, "DocOpen", c.claimed, {{"chatMessage", "Another user has updated this document"}}),
                                  headers))
        << c.what;
    // Flushed before the refusals are read and before Bob's move goes out on the other connection,
    // so that the move comes after the case's message.
    ASSERT_TRUE(publisher.flush()) << c.what;
    EXPECT_EQ(publisher.refused, c.brokerRefuses ? 1 : 0) << c.what;
    // Bob moves the shape: once Ann has it, she has handled everything published before.
    probe += 10;
    // Each case moves the shape to a new x, 110 for the first and 150 for the fifth, so a position
    // left by an earlier case cannot satisfy the wait.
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
  // The one record is Bob's; neither the boss nor Carol may have left one, not even an offline
  // one.
  EXPECT_EQ(m.arrOnlineUsers.size(), 1u);
  EXPECT_TRUE(collab.boolVexaUpdate());
  // The callback holds a reference to the local vector, while the singleton it is set on lives
  // beyond this test.
  collab.onDropped = nullptr;
}

}  // namespace
