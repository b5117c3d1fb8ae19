// Hostile peers on a real broker: senders that claim another user's name or are no user of
// the document, a flood of presence and a flood of moves; and the replay queue's merging of
// waiting moves on its own.
#include "CollabFixture.h"
#include "model/RequestDouble.h"

#include "business/ReplayQueue.h"
#include "components/UserAlerts.h"
#include "components/framework/Controls.h"

namespace collabtest {

namespace {

using canvastest::shapeElement;
using canvastest::sideGluePoints;

const std::string kCarol = "carol@example.com";
const std::string kBoss = "boss@example.com";

std::string probeAndA() {
  return shapeElement("probe", 0, 0, 10, 10, sideGluePoints(10, 10)) +
         shapeElement("a", 100, 100, 120, 80, sideGluePoints(120, 80));
}

std::string topicOf(const std::string& user) { return "Diagrams/" + kDoc + "/" + user; }

std::string json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

QJsonObject body(const std::string& action, const std::string& user, QJsonObject extra = {}) {
  extra.insert("action", QString::fromStdString(action));
  extra.insert("docId", QString::fromStdString(kDoc));
  extra.insert("userId", QString::fromStdString(user));
  return extra;
}

QJsonObject presence(const std::string& action, const std::string& user) {
  return body(action, user, {{"chatMessage", "Another user has updated this document"}});
}

QJsonObject moveOf(const std::string& user, const std::string& id, double x, double y = 100) {
  QJsonObject data{{"name", "MoveOperation"},
                   {"arrShapesID", QJsonArray{QString::fromStdString(id)}},
                   {"arrCurrMoveCoords", QJsonArray{QJsonObject{{"x", x}, {"y", y}}}},
                   {"arrPrevMoveCoords", QJsonArray{QJsonObject{{"x", 0}, {"y", 0}, {"width", 1}, {"height", 1}}}}};
  return body("MoveOperation", user, {{"data", data}});
}

const RawPublisher::Headers kHeaders{{"docId", kDoc}};

}  // namespace

class HostilePeerTest : public CollabTest {
 protected:
  static void SetUpTestSuite() {
    CollabTest::SetUpTestSuite();
    ASSERT_TRUE(broker_->allow(kCarol, "session-carol")) << broker_->log();
  }
  // Runs the event loop, with the clock standing still, until the condition holds.
  static bool settle(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  bool online(const std::string& user) {
    auto& users = ManageModel::instance().arrOnlineUsers;
    return users.count(user) && users.at(user).online;
  }
  std::string tipText() {
    auto* tip = components::UserAlertsController::instance().uiTip();
    return tip ? tip->lblMessage()->text() : std::string();
  }
  // The "info" answers Ann sent to the user.
  size_t answersTo(const std::string& user) {
    size_t n = 0;
    for (const QJsonObject& o : bob().bodies("info"))
      if (o.value("receiverUserId").toString().toStdString() == user) ++n;
    return n;
  }
};

// Only the broker knows who published: the topic names the sender, the body must agree, and
// the sender must be one of the document's users.
TEST_F(HostilePeerTest, SendersMustBeTheirTopicsUserAndAUserOfTheDocument) {
  open(probeAndA());
  bob();
  startAnn();
  struct Case {
    const char* what;
    std::string login, topic, claimed;
    bool brokerRefuses;
    bool taken;
  };
  // Bob is the last case: the ones before must not have been taken for him either.
  const std::vector<Case> cases = {
      {"Bob's topic, a body claiming the boss", kBob, topicOf(kBob), kBoss, false, false},
      {"the boss's topic, published by Bob", kBob, topicOf(kBoss), kBoss, true, false},
      {"Carol's topic, published by Bob", kBob, topicOf(kCarol), kCarol, true, false},
      {"the document's topic without a sender", kBob, "Diagrams/" + kDoc, kBoss, true, false},
      {"a broker user who is no user of the document", kCarol, topicOf(kCarol), kCarol, false, false},
      {"Bob as himself", kBob, topicOf(kBob), kBob, false, true},
  };
  double probe = 0;
  for (const Case& c : cases) {
    const size_t drops = dropped.size();
    const size_t answers = answersTo(c.claimed);
    RawPublisher publisher(broker_->port(), c.login, c.login == kBob ? "session-bob" : "session-carol");
    ASSERT_TRUE(publisher.publish(c.topic, json(presence("DocOpen", c.claimed)), kHeaders)) << c.what;
    ASSERT_TRUE(publisher.flush()) << c.what;
    EXPECT_EQ(publisher.refused, c.brokerRefuses ? 1 : 0) << c.what;
    roundTrip(++probe);
    EXPECT_EQ(online(c.claimed), c.taken) << c.what;
    EXPECT_EQ(collab().vexaUpdate(), c.taken) << c.what;
    EXPECT_EQ(tipText() == c.claimed + " has entered this document", c.taken) << c.what;
    if (!c.brokerRefuses && !c.taken) {
      ASSERT_EQ(dropped.size(), drops + 1) << c.what;
      EXPECT_EQ(dropped.back(), "sender") << c.what;
    }
    ASSERT_TRUE(waitFor([&] { return collab().client()->pendingCount() == 0; }));
    if (c.taken) EXPECT_TRUE(waitFor([&] { return answersTo(c.claimed) == answers + 1; })) << c.what;
    EXPECT_EQ(answersTo(c.claimed), answers + (c.taken ? 1 : 0)) << c.what;
  }
  EXPECT_EQ(ManageModel::instance().arrOnlineUsers.size(), 1u);
}

// The users come from the server. What arrives before the answer waits for it; a sender the
// answer does not name is dropped, and asking again for the next unknown sender is spaced out.
TEST_F(HostilePeerTest, UnknownSendersWaitForTheServersUsersAnswer) {
  testing_support::ScopedRequests requests;
  ManageModel& m = ManageModel::instance();
  const std::string base = m.appBaseURL;
  m.appBaseURL = "http://server.test/";
  open(probeAndA());
  bob();
  collab().startFerrow();
  ASSERT_TRUE(collab().isStarted());
  ASSERT_TRUE(waitFor([this] { return collab().client()->isSubscribed(); }));
  auto& asked = requests.factory.requests;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->url.rfind("http://server.test/getDocUsersX.do?docId=" + kDoc + "&v=", 0), 0u) << asked[0]->url;

  RawPublisher bobRaw(broker_->port(), kBob, "session-bob");
  RawPublisher carolRaw(broker_->port(), kCarol, "session-carol");
  ASSERT_TRUE(bobRaw.publish(topicOf(kBob), json(presence("DocOpen", kBob)), kHeaders) && bobRaw.flush());
  ASSERT_TRUE(carolRaw.publish(topicOf(kCarol), json(presence("DocOpen", kCarol)), kHeaders) && carolRaw.flush());
  ASSERT_TRUE(bobRaw.publish(topicOf(kBob), json(moveOf(kBob, "a", 333)), kHeaders) && bobRaw.flush());
  ASSERT_TRUE(waitFor([&] { return collab().documentUsers().waiting() == 3; }));
  EXPECT_FALSE(online(kBob));
  EXPECT_EQ(num("a", "x"), 100);

  // The answer names Ann and Bob: Bob's messages are handled in their order, Carol's dropped.
  asked[0]->answer("<response status=\"0\"><user>" + kAnn + "</user><user>" + kBob + "</user></response>");
  EXPECT_TRUE(online(kBob));
  EXPECT_FALSE(online(kCarol));
  EXPECT_EQ(std::count(dropped.begin(), dropped.end(), "sender"), 1);
  ASSERT_TRUE(waitFor([&] { return num("a", "x") == 333; }));
  ASSERT_TRUE(waitFor([&] { return answersTo(kBob) == 1; }));
  EXPECT_EQ(collab().documentUsers().waiting(), 0u);

  // Carol again, soon after (the clock stands still): dropped at once, no new request.
  ASSERT_TRUE(carolRaw.publish(topicOf(kCarol), json(presence("DocOpen", kCarol)), kHeaders) && carolRaw.flush());
  QDeadlineTimer deadline(10000);
  while (std::count(dropped.begin(), dropped.end(), "sender") < 2 && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(std::count(dropped.begin(), dropped.end(), "sender"), 2);

  // Later she may have been given the document: the next unknown message asks again. A failed
  // answer keeps the users as they were.
  platform::Clock::instance().advance(business::DocumentUsers::kAskGapMs);
  ASSERT_TRUE(carolRaw.publish(topicOf(kCarol), json(presence("DocOpen", kCarol)), kHeaders) && carolRaw.flush());
  ASSERT_TRUE(waitFor([&] { return asked.size() == 2 && collab().documentUsers().waiting() == 1; }));
  asked[1]->fail();
  EXPECT_EQ(std::count(dropped.begin(), dropped.end(), "sender"), 3);
  EXPECT_FALSE(online(kCarol));
  roundTrip(2);  // Bob still passes
  m.appBaseURL = base;
}

// A flood of presence: the state it leaves is one record for the one real sender, the
// answers to him are paced, and the messaging client remembers a bounded number of senders.
TEST_F(HostilePeerTest, PresenceFloodLeavesBoundedState) {
  open(probeAndA());
  bob();
  startAnn();
  const int kFlood = 3000;
  RawPublisher bobRaw(broker_->port(), kBob, "session-bob");
  for (int i = 0; i < kFlood; ++i) {
    // A new name in every other message, a new sequence stamp in every one.
    const std::string user = i % 2 ? "user" + std::to_string(i) + "@example.com" : kBob;
    RawPublisher::Headers headers{{"docId", kDoc}, {"msgSeq", "flood-" + std::to_string(i) + ":1"}};
    ASSERT_TRUE(bobRaw.publish(topicOf(kBob), json(presence("DocOpen", user)), headers));
  }
  ASSERT_TRUE(bobRaw.publish(topicOf(kBob), json(moveOf(kBob, "probe", 1, 0)), kHeaders));
  // All of it within one gap of the clock.
  ASSERT_TRUE(bobRaw.flush());
  ASSERT_TRUE(settle([&] { return num("probe", "x") == 1; }));
  ManageModel& m = ManageModel::instance();
  EXPECT_EQ(m.arrOnlineUsers.size(), 1u);
  EXPECT_TRUE(online(kBob));
  EXPECT_EQ(collab().presencePace().senders(), 1u);
  auto* client = dynamic_cast<platform::device::MosquittoClient*>(collab().client());
  ASSERT_NE(client, nullptr);
  EXPECT_LE(client->rememberedSenders(), platform::device::MosquittoClient::kMaxSenders);
  EXPECT_EQ(std::count(dropped.begin(), dropped.end(), "sender"), kFlood / 2);

  // One answer at once, one more at the end of the gap for the presences within it, and no
  // more after that.
  ASSERT_TRUE(settle([&] { return collab().client()->pendingCount() == 0 && answersTo(kBob) >= 1; }));
  settle([] { return false; }, 200);
  EXPECT_EQ(answersTo(kBob), 1u);
  platform::Clock::instance().advance(business::PresencePace::kAnswerGapMs);
  ASSERT_TRUE(settle([&] { return answersTo(kBob) == 2; }));
  platform::Clock::instance().advance(3 * business::PresencePace::kAnswerGapMs);
  settle([] { return false; }, 200);
  EXPECT_EQ(answersTo(kBob), 2u);
}

// A flood of moves of one shape: the moves still waiting give way to the last, and what
// comes after the flood is replayed right after it; a resize in the middle keeps its place.
TEST_F(HostilePeerTest, MoveFloodMergesIntoItsLastMove) {
  open(probeAndA());
  bob();
  startAnn();
  const int kFlood = 4000;
  int merged = 0;
  collab().onMerged = [&](const QJsonObject&) { ++merged; };
  RawPublisher bobRaw(broker_->port(), kBob, "session-bob");
  QJsonObject scale{{"name", "ScaleOperation"},
                    {"arrShapesID", QJsonArray{"a"}},
                    {"arrCurrScaleCoords", QJsonArray{QJsonObject{{"x", 5}, {"y", 5}, {"width", 300}, {"height", 200}}}},
                    {"arrPrevScaleCoords", QJsonArray{QJsonObject{{"x", 0}, {"y", 0}, {"width", 120}, {"height", 80}}}}};
  for (int i = 1; i <= kFlood; ++i) {
    ASSERT_TRUE(bobRaw.publish(topicOf(kBob), json(moveOf(kBob, "a", i, 2 * i)), kHeaders));
    if (i == kFlood / 2) {
      ASSERT_TRUE(bobRaw.publish(topicOf(kBob), json(body("ScaleOperation", kBob, {{"data", scale}})), kHeaders));
    }
  }
  ASSERT_TRUE(bobRaw.publish(topicOf(kBob), json(moveOf(kBob, "probe", 77, 0)), kHeaders));
  ASSERT_TRUE(bobRaw.flush());
  ASSERT_TRUE(waitFor([&] { return num("probe", "x") == 77; }, 30000));
  EXPECT_EQ(num("a", "x"), kFlood);
  EXPECT_EQ(num("a", "y"), 2 * kFlood);
  EXPECT_EQ(num("a", "width"), 300);
  EXPECT_EQ(num("a", "height"), 200);
  EXPECT_EQ(std::count(replayed.begin(), replayed.end(), "ScaleOperation"), 1);
  const auto moves = std::count(replayed.begin(), replayed.end(), "MoveOperation");
  EXPECT_LT(moves, kFlood / 2) << "the waiting moves were not merged";
  // Every move is accounted for: replayed, or given way to a later one (the probe's included).
  EXPECT_EQ(moves + merged, kFlood + 1);
  EXPECT_EQ(collab().replays().waiting(), 0u);
}

// The queue on its own: which waiting moves give way, and that everything else keeps its order.
TEST(ReplayQueueTest, WaitingMovesGiveWayToALaterMoveOfTheSameObjects) {
  auto move = [](std::vector<const char*> ids, std::vector<int> xs) {
    QJsonArray idList, coords;
    for (size_t i = 0; i < ids.size(); ++i) {
      idList.append(ids[i]);
      coords.append(xs[i] < 0 ? QJsonValue() : QJsonValue(QJsonObject{{"x", xs[i]}, {"y", 0}}));
    }
    return QJsonObject{{"arrShapesID", idList}, {"arrCurrMoveCoords", coords}, {"tag", xs[0]}};
  };
  struct Step {
    const char* action;
    QJsonObject data;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> replayed;  // the tags, in replay order
  };
  const QJsonObject scale{{"arrShapesID", QJsonArray{"a"}}, {"tag", 500}};
  const QJsonObject malformed{{"arrShapesID", "a"}, {"tag", 600}};
  const std::vector<Case> cases = {
      {"three moves of one shape", {{"MoveOperation", move({"a"}, {1})}, {"MoveOperation", move({"a"}, {2})}, {"MoveOperation", move({"a"}, {3})}}, {3}},
      {"another shape in between", {{"MoveOperation", move({"a"}, {1})}, {"MoveOperation", move({"b"}, {2})}, {"MoveOperation", move({"a"}, {3})}}, {2, 3}},
      {"a resize in between", {{"MoveOperation", move({"a"}, {1})}, {"ScaleOperation", scale}, {"MoveOperation", move({"a"}, {3})}}, {500, 3}},
      {"the later move leaves one target where it is", {{"MoveOperation", move({"a", "b"}, {1, 1})}, {"MoveOperation", move({"a", "b"}, {2, -1})}}, {1, 2}},
      {"the later move places every target", {{"MoveOperation", move({"a", "b"}, {1, -1})}, {"MoveOperation", move({"a", "b"}, {2, 2})}}, {2}},
      {"other targets", {{"MoveOperation", move({"a"}, {1})}, {"MoveOperation", move({"a", "b"}, {2, 2})}}, {1, 2}},
      {"ids in another order", {{"MoveOperation", move({"a", "b"}, {1, 1})}, {"MoveOperation", move({"b", "a"}, {2, 2})}}, {1, 2}},
      {"malformed moves stay", {{"MoveOperation", malformed}, {"MoveOperation", malformed}}, {600, 600}},
      {"an addition keeps its place", {{"AddControlOperation", QJsonObject{{"tag", 700}}}, {"MoveOperation", move({"a"}, {1})}, {"MoveOperation", move({"a"}, {2})}}, {700, 2}},
  };
  for (const Case& c : cases) {
    business::ReplayQueue queue;
    std::vector<int> got;
    queue.apply = [&](const std::string&, const QJsonObject& data) { got.push_back(data.value("tag").toInt()); };
    for (const Step& s : c.steps) queue.push(s.action, s.data);
    EXPECT_TRUE(got.empty()) << c.what << ": replayed before the event loop's next turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(got, c.replayed) << c.what;
    EXPECT_EQ(queue.waiting(), 0u) << c.what;
  }
}

}  // namespace collabtest
