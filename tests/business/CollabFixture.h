#pragma once

// The collaboration client of this process (user "ann") on a canvas page, a mosquitto
// broker for the suite, and a second user ("bob") speaking the wire format directly through
// a messaging client of its own, so that every field of a message is in the test's hands.

#include "MosquittoBroker.h"
#include "RawPublisher.h"
#include "business/CollabMessage.h"
#include "business/DocCollabrations.h"
#include "model/ManageModel.h"
#include "platform/device/MosquittoClient.h"
#include "support/CanvasFixture.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace collabtest {

using business::DocCollabrations;
using model::ManageModel;

inline const std::string kAnn = "ann@example.com";
inline const std::string kBob = "bob@example.com";
inline const std::string kDoc = "doc-1_A";

// Runs the event loop and the frame pump until the condition holds (at most 10 s).
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    platform::Clock::instance().advance(20);
  }
  return true;
}

// Another user: publishes raw bodies and keeps what it receives.
class RawPeer {
 public:
  RawPeer(const std::string& brokerUri, const std::string& user, const std::string& password, const std::string& docId)
      : user(user), topic("Diagrams/" + docId + "/" + user) {
    client.onMessage = [this](const platform::device::ReceivedMessage& m) { received.push_back(m); };
    client.connect(*platform::device::BrokerAddress::parse(brokerUri), {user, password});
    client.subscribe("Diagrams/" + docId + "/+");
  }
  bool ready() { return waitFor([this] { return client.isSubscribed(); }); }
  void sendRaw(const std::string& body, const platform::device::MessageHeaders& headers) {
    client.publish(topic, body, headers);
  }
  void send(const QJsonObject& body, const std::string& headerDocId = kDoc) {
    sendRaw(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), {{"docId", headerDocId}});
  }
  QJsonObject message(const std::string& action, QJsonObject extra = {}) const {
    extra.insert("action", QString::fromStdString(action));
    extra.insert("docId", QString::fromStdString(kDoc));
    extra.insert("userId", QString::fromStdString(user));
    return extra;
  }
  // The bodies other users sent with the given action.
  std::vector<QJsonObject> bodies(const std::string& action) const {
    std::vector<QJsonObject> out;
    for (const auto& m : received) {
      QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(m.body)).object();
      if (o.value("action").toString().toStdString() == action && o.value("userId").toString().toStdString() != user)
        out.push_back(o);
    }
    return out;
  }

  std::string user, topic;
  platform::device::MosquittoClient client;
  std::vector<platform::device::ReceivedMessage> received;
};

using testsupport::RawPublisher;

class CollabTest : public canvastest::CanvasTest {
 protected:
  static void SetUpTestSuite() {
    broker_ = new testsupport::MosquittoBroker();
    ASSERT_TRUE(broker_->start()) << "mosquitto did not start: " << broker_->log();
    ASSERT_TRUE(broker_->allow(kAnn, "session-ann")) << broker_->log();
    ASSERT_TRUE(broker_->allow(kBob, "session-bob")) << broker_->log();
  }
  static void TearDownTestSuite() {
    delete broker_;
    broker_ = nullptr;
  }

  void SetUp() override {
    canvastest::CanvasTest::SetUp();
    ASSERT_TRUE(broker_ && broker_->isRunning());
    collab().resetForTests();
    DocCollabrations::registerPublisher();
    ManageModel& m = ManageModel::instance();
    m.strUserName = kAnn;
    m.strSessionId = "session-ann";
    m.strDocId = kDoc;
    m.arrChannels = std::vector<ManageModel::Channel>{{"stream", broker_->uri()}};
    m.arrOnlineUsers.clear();
    collab().onReplayed = [this](const std::string& action, const QJsonObject&) { replayed.push_back(action); };
    collab().onDropped = [this](const std::string& reason) { dropped.push_back(reason); };
  }
  void TearDown() override {
    peer_.reset();
    collab().resetForTests();
    operations::Collaboration::set(nullptr);
    ManageModel& m = ManageModel::instance();
    m.strDocId.clear();
    m.arrChannels.reset();
    m.arrOnlineUsers.clear();
    QCoreApplication::processEvents();
    canvastest::CanvasTest::TearDown();
  }

  DocCollabrations& collab() { return DocCollabrations::instance(); }

  // Bob connected and subscribed before Ann starts.
  RawPeer& bob() {
    if (!peer_) {
      peer_ = std::make_unique<RawPeer>(broker_->uri(), kBob, "session-bob", kDoc);
      EXPECT_TRUE(peer_->ready()) << broker_->log();
    }
    return *peer_;
  }
  // Ann opens the document (of which Bob is a user too): start, then her presence.
  void startAnn() {
    collab().startFerrow();
    ASSERT_TRUE(collab().isStarted());
    collab().documentUsers().set({kAnn, kBob});
    collab().sendDocOpen();
    ASSERT_TRUE(waitFor([this] { return collab().client()->isSubscribed() && collab().client()->pendingCount() == 0; }))
        << broker_->log();
  }
  // Bob announces himself and Ann answers; afterwards Ann publishes.
  void bobJoins() {
    bob().send(bob().message("DocOpen", {{"chatMessage", "Another user has updated this document"}}));
    ASSERT_TRUE(waitFor([this] { return collab().vexaUpdate(); }));
  }
  // A message from Bob that moves the probe shape to x; returns once Ann has applied it, so
  // that everything Bob sent before has been handled.
  void roundTrip(double x) {
    QJsonObject data{{"name", "MoveOperation"},
                     {"arrShapesID", QJsonArray{"probe"}},
                     {"arrCurrMoveCoords", QJsonArray{QJsonObject{{"x", x}, {"y", 0}}}},
                     {"arrPrevMoveCoords", QJsonArray{QJsonObject{{"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}}}}};
    bob().send(bob().message("MoveOperation", {{"data", data}}));
    ASSERT_TRUE(waitFor([&] { return num("probe", "x") == x; })) << "the probe did not move to " << x;
  }

  static inline testsupport::MosquittoBroker* broker_ = nullptr;
  std::unique_ptr<RawPeer> peer_;
  std::vector<std::string> replayed, dropped;
};

}  // namespace collabtest
