// The collaboration client against a real broker: start conditions, presence both ways,
// publishing while another user is present and not after the close, replay of additions,
// moves and resizes, hostile messages, and a broker restart in the middle of a session.
#include "CollabFixture.h"
#include "view/PageIndexCheck.h"

#include "components/UserAlerts.h"
#include "components/framework/Controls.h"
#include "model/DocumentLimits.h"
#include "model/KVDiagramModel.h"
#include "operations/Operations.h"
#include "operations/UndoRedoManager.h"
#include "platform/Xml.h"

namespace collabtest {

namespace {

using model::PageSizeEstimate;
using canvastest::shapeElement;
using canvastest::sideGluePoints;

// As a sender serialises it: the element declares the document namespace itself.
std::string sent(const std::string& element) { return "<svg xmlns:kv=\"http://www.vexa.com/diagrams/kv\"" + element.substr(4); }

// Gives a shape 120 wide and 80 high as a message carries it. Later cases lean on that size: one
// of them looks for the text of the width 120 in order to spoil it, and the resize messages name
// 120 by 80 as the size before.
std::string shape(const std::string& id, double x, double y) {
  return sent(shapeElement(id, x, y, 120, 80, sideGluePoints(120, 80)));
}

// Returns n copies joined together, and an empty string when n is zero or less.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Swaps the first occurrence only and works on its own copy of the text. The searched text must
// occur: otherwise find gives npos and std::string::replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// A shape whose drawing holds `levels` more nested groups.
std::string deepShape(const std::string& id, int levels) {
  // The groups go in before the last closing tag, so they lie inside the outer element and the
  // text stays well formed: two levels give two opening tags followed by two closing ones. Depth
  // is then the only thing wrong with such a shape.
  std::string s = shape(id, 1, 1);
  return s.insert(s.rfind("</svg>"), repeat("<g>", levels) + repeat("</g>", levels));
}

// Builds the data part of an addition. Each entry of the list is the XML text of one element, and
// RawPeer::message puts the action, document and user around it.
QJsonObject addData(const QJsonArray& xmls) {
  return {{"name", "AddControlOperation"}, {"intPageNumber", 0}, {"arrShapesXml", xmls}};
}

// The starting page of most tests. The probe must be there for roundTrip, which waits for it to
// move. The other shape stands at 100, 100 with a size of 120 by 80, the values that later checks
// expect wherever a message was to change nothing.
std::string probeAndA() { return shapeElement("probe", 0, 0, 10, 10, sideGluePoints(10, 10)) + shapeElement("a", 100, 100, 120, 80, sideGluePoints(120, 80)); }

// Publishes one message with headers of the caller's choosing (a sequence stamp among them),
// as another client program might; returns once the broker has acknowledged it.
bool publishStamped(int port, const std::string& topic, const std::string& body,
                    const std::vector<std::pair<std::string, std::string>>& headers) {
  // Opens a connection of its own for each message, beside the one a RawPeer holds. The order of
  // the conditions matters: the flush waits for the broker's answer, so the count of refusals
  // means something only after it.
  RawPublisher bob(port, kBob, "session-bob");
  return bob.publish(topic, body, headers) && bob.flush(2000) && bob.refused == 0;
}

// Counts the direct children of the page with this id. A look-up by id would find one element and
// hide a second copy, which is what the callers are after.
int childrenWithId(pugi::xml_node page, const std::string& id) {
  int n = 0;
  for (pugi::xml_node c : page.children())
    if (model::kv::id(c) == id) ++n;
  return n;
}

}  // namespace

// The document id becomes one level of an MQTT topic, so the characters with a meaning there must
// be refused: the slash starts a new level, and plus and hash are wildcards in a subscription. A
// blank, a letter outside ASCII, an empty id and one of 201 characters are refused too.
TEST(CollabWireTest, TopicOnlyForPlainDocumentIds) {
  struct Case {
    std::string id;
    bool ok;
  };
  for (const Case& c : {Case{"doc-1_A", true}, Case{"123", true}, Case{"", false}, Case{"a/b", false},
                        Case{"a+", false}, Case{"#", false}, Case{"a b", false}, Case{"dö", false},
                        Case{std::string(201, 'a'), false}}) {
    auto topic = business::topicFor(c.id);
    EXPECT_EQ(topic.has_value(), c.ok) << c.id;
    // A refused id yields an empty optional, so the value is read only for the accepted ones. The
    // topic here ends with the document id; the client adds its user as one more level when it
    // publishes.
    if (c.ok) EXPECT_EQ(*topic, "Diagrams/" + c.id);
  }
}

// Without a port in the address the scheme decides: 1883 for mqtt and 8883 with TLS for mqtts. A
// missing host, port 0, another scheme and a bare word give no address at all, not one filled up
// with defaults.
TEST(CollabWireTest, BrokerAddressFromChannelUri) {
  struct Case {
    std::string uri;
    bool ok;
    std::string host;
    int port;
    bool tls;
  };
  for (const Case& c : {Case{"mqtt://127.0.0.1:1883", true, "127.0.0.1", 1883, false},
                        Case{"mqtts://broker.example.com:8884", true, "broker.example.com", 8884, true},
                        Case{"mqtt://host", true, "host", 1883, false}, Case{"mqtts://host", true, "host", 8883, true},
                        Case{"", false, "", 0, false}, Case{"http://host:80", false, "", 0, false},
                        Case{"mqtt://:1883", false, "", 0, false}, Case{"mqtt://host:0", false, "", 0, false},
                        Case{"stream", false, "", 0, false}}) {
    auto a = platform::device::BrokerAddress::parse(c.uri);
    // This has to be an ASSERT, because the lines below read the fields through the optional. A
    // refused address has no fields to compare, so the loop goes on to the next case.
    ASSERT_EQ(a.has_value(), c.ok) << c.uri;
    if (!c.ok) continue;
    EXPECT_EQ(a->host, c.host) << c.uri;
    EXPECT_EQ(a->port, c.port) << c.uri;
    EXPECT_EQ(a->tls, c.tls) << c.uri;
  }
}

TEST(CollabWireTest, SecondConstructionIsRefused) {
  // FAIL returns from the test, so it is reached only when the constructor did not throw. The text
  // is compared in full, so changing the wording of the exception breaks this test.
  try {
    business::DocCollabrations other(nullptr);
    FAIL() << "constructed";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Invalid Singleton access. Use DocCollabrations._instance");
  }
}

using CollaborationTest = CollabTest;

// The page's content size is measured about once a second while additions come, not for each
// of them, and measured again wherever the estimate would come near the limit.
TEST(CollabWireTest, PageSizeIsMeasuredOncePerSecondAndNearTheLimit) {
  // With the clock set by hand, time moves only when the test advances it. All fifty additions
  // below therefore fall on the same instant, however slow the machine is.
  platform::Clock::instance().setManual(true);
  platform::xml::ParseResult open = platform::xml::parse(canvastest::pageText(probeAndA()));
  ASSERT_TRUE(open);
  pugi::xml_node page = open.root();
  // One estimate object is handed to every check. It carries the last measurement from one
  // addition to the next, and a fresh one for each call would have to measure each time.
  model::PageSizeEstimate size;
  int n = 0;
  // Checks an element and appends it when the reason comes back empty, since the check itself
  // leaves the page alone. The counter goes up for refused elements as well, so each id is new and
  // no refusal comes from a repeated id.
  auto addOne = [&] {
    platform::xml::ParseResult e = platform::xml::parse(shape("n" + std::to_string(++n), n, n));
    std::string reason = business::checkPeerAddition(page, {e.root()}, size);
    if (reason.empty()) page.append_copy(e.root());
    return reason;
  };
  for (int i = 0; i < 50; ++i) ASSERT_EQ(addOne(), "");
  // The first addition finds no measurement and makes one; the other forty-nine add their own size
  // to it.
  EXPECT_EQ(size.measures(), 1);
  // The estimate is what the page measures now, give or take the namespace declarations
  // that the appended copies no longer need.
  const std::uint64_t real = platform::xml::serializedSize(page);
  // The limit passed here, 2 to the power of 40, is so far off that asking for the estimate does
  // not measure the page. The count of 2 further down would be 3 if it did.
  const std::uint64_t estimate = size.current(page, 0, 1ull << 40);
  // The lower bound is the one that protects the page: an estimate below the real size could let
  // an addition past the limit.
  EXPECT_GE(estimate, real);
  // The namespace declaration that sent() puts in is 43 characters long, and an appended copy can
  // drop it because the page declares it already. Sixty bytes for each of the fifty additions,
  // 3000 in all, covers that difference.
  EXPECT_LE(estimate, real + 50 * 60);
  // Advancing by exactly the greatest age is enough for the next addition to measure again, so a
  // measurement of that age already counts as too old.
  platform::Clock::instance().advance(PageSizeEstimate::kMaxAgeMs);
  ASSERT_EQ(addOne(), "");
  EXPECT_EQ(size.measures(), 2);

  // Within the margin of the limit every addition is measured, and the one past it refused.
  const model::DocumentLimits saved = model::DocumentLimits::current();
  model::DocumentLimits near = saved;
  // Leaves room for 2000 more bytes, which is within the margin where the estimate is not relied
  // on and less than eight shapes need. The first still fits and the last does not.
  near.maxContentBytes = platform::xml::serializedSize(page) + 2000;
  model::DocumentLimits::setCurrent(near);
  std::vector<std::string> reasons;
  for (int i = 0; i < 8; ++i) reasons.push_back(addOne());
  // The limits hold for the whole process. They are put back before the expectations are checked,
  // so a failure below cannot leave the tight limit to the tests that follow.
  model::DocumentLimits::setCurrent(saved);
  // All eight calls measured, those that ended in a refusal included.
  EXPECT_EQ(size.measures(), 2 + 8);
  EXPECT_EQ(reasons.front(), "");
  EXPECT_NE(reasons.back().find("larger than"), std::string::npos) << reasons.back();
  // A refused element was not appended, so the page ends at or below the limit and not one shape
  // beyond it.
  EXPECT_LE(platform::xml::serializedSize(page), near.maxContentBytes);
}

TEST_F(CollaborationTest, StartsOnlyWithABrokerAddressAUserAndAPlainDocumentId) {
  struct Case {
    const char* what;
    std::optional<std::vector<ManageModel::Channel>> channels;
    std::string docId, user;
    bool starts;
  };
  // Bob has to be subscribed before the first case runs. The broker would not pass him a message
  // sent earlier, and a presence sent by mistake would go unnoticed.
  RawPeer& peer = bob();
  const std::string uri = broker_->uri();
  for (const Case& c : {
           Case{"no channels", std::nullopt, kDoc, kAnn, false},
           Case{"channel without an address", std::vector<ManageModel::Channel>{{"stream", ""}}, kDoc, kAnn, false},
           Case{"channel of another kind", std::vector<ManageModel::Channel>{{"stream", "http://127.0.0.1:80"}}, kDoc, kAnn, false},
           Case{"document id with a topic wildcard", std::vector<ManageModel::Channel>{{"stream", uri}}, "doc/#", kAnn, false},
           Case{"no user", std::vector<ManageModel::Channel>{{"stream", uri}}, kDoc, "", false},
           Case{"second entry names the broker", std::vector<ManageModel::Channel>{{"stream", ""}, {"poll", uri}}, kDoc, kAnn, true},
       }) {
    // Clears what the case before left behind, so that each start is judged by its own channels,
    // document id and user.
    collab().resetForTests();
    ManageModel& m = ManageModel::instance();
    m.arrChannels = c.channels;
    m.strDocId = c.docId;
    m.strUserName = c.user;
    collab().startFerrow();
    EXPECT_EQ(collab().isStarted(), c.starts) << c.what;
    // A start that is refused must not leave a client behind either; the object exists exactly in
    // the case that starts.
    EXPECT_EQ(collab().client() != nullptr, c.starts) << c.what;
    // Without a start nothing is sent.
    collab().sendDocOpen();
  }
  // These values belong to the last case, the one that started. Ann publishes under her own name,
  // while the plus in the subscription stands for any one user of this document.
  EXPECT_EQ(collab().topic(), "Diagrams/" + kDoc + "/" + kAnn);
  EXPECT_EQ(collab().subscription(), "Diagrams/" + kDoc + "/+");
  // Bob hears the one presence of the start, after everything sent before it.
  ASSERT_TRUE(waitFor([&] { return !peer.bodies("DocOpen").empty() && collab().client()->pendingCount() == 0; }));
  // Six calls of sendDocOpen were made and a single message arrived. The size is asserted because
  // the next line takes the first element.
  ASSERT_EQ(peer.received.size(), 1u);
  EXPECT_EQ(peer.bodies("DocOpen").front().value("userId").toString().toStdString(), kAnn);
}

TEST_F(CollaborationTest, PresenceIsSeenBothWays) {
  open(probeAndA());
  RawPeer& peer = bob();
  startAnn();
  // Bob sees Ann's presence.
  ASSERT_TRUE(waitFor([&] { return !peer.bodies("DocOpen").empty(); }));
  // From here on this variable hides the fixture's open() in the test body, so a page can no
  // longer be opened by that name below.
  QJsonObject open = peer.bodies("DocOpen").front();
  EXPECT_EQ(open.value("userId").toString().toStdString(), kAnn);
  EXPECT_EQ(open.value("docId").toString().toStdString(), kDoc);
  EXPECT_EQ(open.value("chatMessage").toString(), "Another user has updated this document");
  const auto& headers = peer.received.front().headers;
  // The header must be there once: a missing one gets a message dropped by the receiver, as the
  // hostile messages show, and the count would also reveal a doubled one.
  EXPECT_EQ(std::count(headers.begin(), headers.end(), std::make_pair(std::string("docId"), kDoc)), 1);

  // An "info" to a third user and Ann's own "info" change nothing.
  peer.send(peer.message("info", {{"chatMessage", "Doc Open"}, {"receiverUserId", "carol@example.com"}}));
  // Works as a fence. Both messages come from Bob's client on the same topic and arrive in order,
  // so once the probe has moved the "info" has been handled. Without it the next two checks could
  // pass merely because nothing had arrived yet.
  roundTrip(1);
  EXPECT_FALSE(collab().vexaUpdate());
  EXPECT_TRUE(ManageModel::instance().arrOnlineUsers.empty());

  // Bob enters: Ann answers him, shows the tip and publishes from now on.
  bobJoins();
  // The broker sends Bob his own messages too, as his subscription covers every user of the
  // document. bodies() leaves those out, so the "info" he sent above is not mistaken for Ann's
  // answer.
  ASSERT_TRUE(waitFor([&] { return !peer.bodies("info").empty() && peer.bodies("info").back().value("userId") == QString::fromStdString(kAnn); }));
  QJsonObject info = peer.bodies("info").back();
  EXPECT_EQ(info.value("receiverUserId").toString().toStdString(), kBob);
  EXPECT_EQ(info.value("chatMessage").toString(), "Doc Open");
  EXPECT_TRUE(ManageModel::instance().arrOnlineUsers.at(kBob).online);
  // Ann herself is not counted, nor is Carol, who was merely named as a receiver.
  EXPECT_EQ(collab().numOnlineUsers(), 1);
  auto* tip = components::UserAlertsController::instance().uiTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->lblTitle()->text(), "User Alert");
  EXPECT_EQ(tip->lblMessage()->text(), kBob + " has entered this document");

  // Bob leaves: Ann stops publishing.
  peer.send(peer.message("DocClose", {{"chatMessage", "Another user has updated this document"}}));
  ASSERT_TRUE(waitFor([&] { return !collab().vexaUpdate(); }));
  // Leaving keeps Bob's entry and marks it offline. With the entry gone, at() would throw here.
  EXPECT_FALSE(ManageModel::instance().arrOnlineUsers.at(kBob).online);

  // An "info" that answers Ann's own presence marks its sender online.
  peer.send(peer.message("info", {{"chatMessage", "Doc Open"}, {"receiverUserId", QString::fromStdString(kAnn)}}));
  // Publishing was off after Bob's close, so this condition can come true only through the "info"
  // just sent.
  ASSERT_TRUE(waitFor([&] { return collab().vexaUpdate(); }));
}

TEST_F(CollaborationTest, PublishesWhileBobIsPresentAndNothingAfterTheClose) {
  open(probeAndA());
  RawPeer& peer = bob();
  startAnn();
  // Moves the shape through the same operation an edit on the canvas uses. The collaboration flag
  // marks it for publishing. The box before the move is the same in each call, wherever the shape
  // stands by then, and the moved box carries a position without a size.
  auto moveA = [&](double x) {
    auto op = view::Operations::get()->moveShapes(editor().xmlPage(), {"a"}, {view::Box::full(100, 100, 120, 80)},
                                                  {view::Box::position(x, 100)});
    op->setUndoable(true);
    op->setCollaboration(true);
    op->doOperation();
  };
  // Alone on the document: nothing goes out.
  moveA(110);
  // Nothing is waiting to be acknowledged right after the move. The check of the first move Bob
  // receives confirms it: he must see 150, not 110.
  EXPECT_EQ(collab().client()->pendingCount(), 0);

  bobJoins();
  moveA(150);
  ASSERT_TRUE(waitFor([&] { return !peer.bodies("MoveOperation").empty(); }));
  // Taking the first and not the last is deliberate: had the move to 110 gone out while Ann was
  // alone, it would stand here.
  QJsonObject move = peer.bodies("MoveOperation").front();
  EXPECT_EQ(move.value("userId").toString().toStdString(), kAnn);
  QJsonObject data = move.value("data").toObject();
  EXPECT_EQ(data.value("name").toString(), "MoveOperation");
  EXPECT_EQ(data.value("arrShapesID").toArray(), QJsonArray{"a"});
  EXPECT_EQ(data.value("arrCurrMoveCoords").toArray().at(0).toObject().value("x").toDouble(), 150);
  EXPECT_EQ(data.value("arrPrevMoveCoords").toArray().at(0).toObject().value("width").toDouble(), 120);

  // Ann's own addition comes back to her and is not added a second time.
  std::vector<pugi::xml_node> fresh;
  pugi::xml_document holder;
  // pugixml nodes are handles into their document, so the holder has to live at least until
  // createShapes has used the node.
  holder.load_string(shapeElement("own", 400, 400, 120, 80, sideGluePoints(120, 80)).c_str());
  fresh.push_back(holder.first_child());
  editor().createShapes(fresh, true, true, true);
  frames();
  ASSERT_TRUE(waitFor([&] { return !peer.bodies("AddControlOperation").empty(); }));
  // Bob sends this only after he has seen the addition, so the broker has passed it on to Ann's
  // subscription as well by then. When the probe moves, her own copy has been through the client.
  roundTrip(2);
  EXPECT_EQ(childrenWithId(editor().xmlPage(), "own"), 1);
  EXPECT_TRUE(replayed.size() == 1 && replayed[0] == "MoveOperation");  // only the probe's

  // Ann closes the server document: her close goes out, and then nothing more, not even
  // while Bob is still counted present.
  collab().sendDocClose();
  ASSERT_TRUE(waitFor([&] { return !peer.bodies("DocClose").empty(); }));
  ASSERT_TRUE(waitFor([&] { return collab().client()->pendingCount() == 0; }));
  // Two separate states: Bob still counts as present, yet Ann's side is closed. Presence alone
  // must not be enough to publish.
  EXPECT_TRUE(collab().vexaUpdate());
  EXPECT_FALSE(collab().boolVexaUpdate());
  moveA(170);
  // Tries the direct way as well, since an operation on the canvas might be held back earlier than
  // the client's own check.
  collab().sendOperation({{"name", "MoveOperation"}});
  EXPECT_EQ(collab().client()->pendingCount(), 0);

  // A later local document (no server id) publishes nothing either, even after a new start.
  ManageModel::instance().strDocId.clear();
  collab().startFerrow();
  EXPECT_FALSE(collab().isStarted());
  moveA(180);
  // Of the moves to 110, 150, 170 and 180 just the one to 150 reached Bob. His own moves of the
  // probe are not counted, because bodies() skips messages of the same user.
  EXPECT_EQ(peer.bodies("MoveOperation").size(), 1u);
}

// What each kind of edit publishes: the payload fields, their types and values, as other
// users' programs read them.
TEST_F(CollaborationTest, EachEditPublishesItsPayload) {
  open(probeAndA() + shapeElement("b", 300, 100, 120, 80, sideGluePoints(120, 80)) +
       shapeElement("c", 500, 100, 120, 80, sideGluePoints(120, 80)));
  RawPeer& peer = bob();
  startAnn();
  bobJoins();
  view::OperationFactory& ops = *view::Operations::get();
  // Both flags are set before the operation runs: the first puts it on the undo stack, which the
  // "resize undone" case needs, and the second has it published.
  auto run = [](const view::OperationPtr& op) {
    op->setUndoable(true);
    op->setCollaboration(true);
    op->doOperation();
  };
  auto box = [](double x, double y, double w, double h) { return QJsonObject{{"x", x}, {"y", y}, {"width", w}, {"height", h}}; };
  const std::string ellipse = "<svg xmlns:kv=\"http://www.vexa.com/diagrams/kv\" kv:id=\"a\" type=\"shape\" name=\"Ellipse\" "
                              "x=\"11\" y=\"100\" width=\"120\" height=\"80\" gluepoints=\"0,40 60,0 120,40 60,80\" "
                              "fill=\"255\"><g><ellipse cx=\"60\" cy=\"40\" rx=\"60\" ry=\"40\"/></g></svg>";
  // The "shape replace" case runs long after this point and holds the document by reference, so it
  // must stay in scope until the loop is done.
  pugi::xml_document replacement;
  ASSERT_TRUE(replacement.load_string(ellipse.c_str()));
  struct Case {
    const char* what;
    std::function<void()> act;
    QJsonObject data;
  };
  // The order of the cases matters. They all work on one page, so the deleted shape cannot be used
  // again, and "resize undone" takes back the newest recorded operation, which has to be the
  // resize right before it. A case put between the two would be undone instead.
  const Case cases[] = {
      {"delete", [&] { run(ops.deleteShapes(editor().xmlPage(), {"c"})); },
       {{"name", "DeleteControlOperation"}, {"arrShapesID", QJsonArray{"c"}}}},
      {"lock", [&] { run(ops.lockShapes({"a", "b"}, true)); },
       {{"name", "LockControlOperation"}, {"arrShapesID", QJsonArray{"a", "b"}}, {"boolLock", true}}},
      {"unlock", [&] { run(ops.lockShapes({"a", "b"}, false)); },
       {{"name", "LockControlOperation"}, {"arrShapesID", QJsonArray{"a", "b"}}, {"boolLock", false}}},
      {"label", [&] { run(ops.textChange({"a"}, "Tom & <Jerry>")); },
       {{"name", "TextChangeOperation"}, {"arrShapesID", QJsonArray{"a"}}, {"strChange", "Tom & <Jerry>"}}},
      {"property",
       [&] {
         // The two lists run side by side, one change for each shape. Here the key is "prop" and
         // the value stays text.
         run(std::make_shared<operations::PropertyChangeOperation>(
             view::Editor::instance(), view::Ids{"a", "b"}, std::vector<operations::PropertyChange>{{"stroke", "16711680"}, {"stroke", "16711680"}}));
       },
       {{"name", "PropertyChangeOperation"},
        {"arrShapesID", QJsonArray{"a", "b"}},
        {"arrChangedProperties", QJsonArray{QJsonObject{{"prop", "stroke"}, {"value", "16711680"}},
                                            QJsonObject{{"prop", "stroke"}, {"value", "16711680"}}}}}},
      {"align",
       [&] {
         // Published under the same name as the property change above, but with the key "property"
         // and a number as value. A reader has to tell the two apart by the key.
         run(std::make_shared<operations::AlignPropertyChangeOperation>(
             view::Editor::instance(), view::Ids{"a", "b"}, std::vector<operations::AlignChange>{{"x", 10.5}, {"x", 10.5}}));
       },
       {{"name", "PropertyChangeOperation"},
        {"arrShapesID", QJsonArray{"a", "b"}},
        {"arrChangedProperties", QJsonArray{QJsonObject{{"property", "x"}, {"value", 10.5}},
                                            QJsonObject{{"property", "x"}, {"value", 10.5}}}}}},
      {"resize", [&] { run(ops.scaleShapes({"b"}, {view::Box::full(11, 100, 120, 80)}, {view::Box::full(20, 130, 200, 150)})); },
       {{"name", "ScaleOperation"},
        {"arrShapesID", QJsonArray{"b"}},
        {"arrCurrScaleCoords", QJsonArray{box(20, 130, 200, 150)}},
        {"arrPrevScaleCoords", QJsonArray{box(11, 100, 120, 80)}}}},
      // An undo publishes the state it applies: the lists after their swap.
      {"resize undone", [&] { operations::UndoRedoManager::instance().undo(); },
       {{"name", "ScaleOperation"},
        {"arrShapesID", QJsonArray{"b"}},
        {"arrCurrScaleCoords", QJsonArray{box(11, 100, 120, 80)}},
        {"arrPrevScaleCoords", QJsonArray{box(20, 130, 200, 150)}}}},
      {"shape replace", [&] { run(ops.shapeChange({"a"}, replacement.document_element(), element("a"))); },
       {{"name", "ShapeChangeOperation"}, {"arrShapesID", QJsonArray{"a"}}, {"xmlChange", "<the new element>"}}},
  };
  // Qt keeps the keys of a JSON object sorted, so two equal objects give the same text whatever
  // order they were filled in. The text also tells 10.5 from a quoted "10.5" and shows both sides
  // when a check fails.
  auto text = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); };
  for (const Case& c : cases) {
    const std::string action = c.data.value("name").toString().toStdString();
    // Several cases share an action: lock and unlock, property and align, resize and its undo.
    // Counting first makes the wait end at this case's message and not at one from an earlier
    // case.
    const size_t before = peer.bodies(action).size();
    c.act();
    frames();
    ASSERT_TRUE(waitFor([&] { return peer.bodies(action).size() == before + 1; })) << c.what;
    const QJsonObject body = peer.bodies(action).back();
    EXPECT_EQ(body.value("docId").toString().toStdString(), kDoc) << c.what;
    EXPECT_EQ(body.value("userId").toString().toStdString(), kAnn) << c.what;
    QJsonObject data = body.value("data").toObject();
    // The serialised element may differ in spacing or attribute order and still be right. It is
    // therefore read back and compared by content, and then replaced by the same marker the case
    // holds, so that the remaining fields can be compared as text.
    if (data.contains("xmlChange")) {
      // The element to become, as XML text: it reads back as the replacement.
      pugi::xml_document sent;
      ASSERT_TRUE(sent.load_string(data.value("xmlChange").toString().toUtf8().constData())) << c.what;
      pugi::xml_node e = sent.document_element();
      EXPECT_EQ(model::kv::id(e), "a");
      EXPECT_STREQ(e.attribute("name").value(), "Ellipse");
      EXPECT_STREQ(e.attribute("gluepoints").value(), "0,40 60,0 120,40 60,80");
      EXPECT_STREQ(e.attribute("width").value(), "120");
      EXPECT_TRUE(e.child("g").child("ellipse"));
      data["xmlChange"] = "<the new element>";
    }
    EXPECT_EQ(text(data), text(c.data)) << c.what;
  }
}

// A move of a shape far outside the viewport, come while the views far away are still to be
// built after the open, moves it.
TEST_F(CollaborationTest, AMoveOfAShapeNotBuiltYetApplies) {
  // Bob and Ann are brought together before the page is built, because waitFor advances the clock
  // and that would build the distant views this test needs unbuilt.
  RawPeer& peer = bob();
  startAnn();
  bobJoins();
  // Opened and not painted yet: nothing of the rest is built until something asks.
  buildPage(probeAndA() + shapeElement("far", 3000, 3000, 100, 100, sideGluePoints(100, 100)));
  // Makes sure the situation exists at all. If every view had been built already, the move would
  // succeed without testing anything.
  ASSERT_GT(editor().viewsWaiting(), 0u);
  QJsonObject move{{"name", "MoveOperation"},
                   {"arrShapesID", QJsonArray{"far"}},
                   {"arrCurrMoveCoords", QJsonArray{QJsonObject{{"x", 3200}, {"y", 2900}}}},
                   {"arrPrevMoveCoords", QJsonArray{QJsonObject{{"x", 3000}, {"y", 3000}, {"width", 100}, {"height", 100}}}}};
  const QJsonObject body = peer.message("MoveOperation", {{"data", move}});
  // Handed straight to the client instead of through the broker: waiting for a delivery would run
  // the frame pump and build the view in the meantime.
  collab().receive({peer.topic, QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), {{"docId", kDoc}}});
  // The replay runs on a later turn of the event loop; the clock, which would build the rest, stands.
  for (int i = 0; i < 100 && replayed.empty(); ++i) QCoreApplication::processEvents();
  // The loop above gives up after a hundred turns, so a replay that never came shows here as an
  // empty list.
  EXPECT_EQ(replayed, (std::vector<std::string>{"MoveOperation"}));
  EXPECT_EQ(num("far", "x"), 3200);
  EXPECT_EQ(num("far", "y"), 2900);
  // The shape must have a view now and not just new numbers in the page; applying the move built
  // it.
  ASSERT_NE(viewOf("far"), nullptr);
  EXPECT_EQ(viewOf("far")->y(), 2900);
}

TEST_F(CollaborationTest, ReplaysAdditionsMovesAndResizesWithoutRecordingThem) {
  open(probeAndA());
  RawPeer& peer = bob();
  startAnn();
  // Taken before the replays so that the check at the end can show that none of them landed on
  // Ann's undo stack.
  const size_t before = undoSize();
  // Clears the mark so that it can be seen to stay clear: a change made by Bob must not make Ann's
  // document count as edited by her.
  model::KVDiagramModel::instance().setHasDocChanges(false);

  peer.send(peer.message("AddControlOperation", {{"data", addData(QJsonArray{QString::fromStdString(shape("n1", 300, 200))})}}));
  // The lists run side by side, so the null position belongs to the shape that is not on the page.
  // Such an entry is passed over and the move of the other shape still applies; the message is not
  // dropped as a whole.
  QJsonObject move{{"name", "MoveOperation"},
                   {"arrShapesID", QJsonArray{"a", "missing"}},
                   {"arrCurrMoveCoords", QJsonArray{QJsonObject{{"x", 250}, {"y", 260}}, QJsonValue()}},
                   {"arrPrevMoveCoords", QJsonArray{QJsonObject{{"x", 100}, {"y", 100}, {"width", 120}, {"height", 80}},
                                                    QJsonObject{{"x", 0}, {"y", 0}, {"width", 1}, {"height", 1}}}}};
  peer.send(peer.message("MoveOperation", {{"data", move}}));
  // Resizes the shape that the first message added, so it can succeed only if the messages are
  // replayed in the order they were sent.
  QJsonObject scale{{"name", "ScaleOperation"},
                    {"arrShapesID", QJsonArray{"n1"}},
                    {"arrCurrScaleCoords", QJsonArray{QJsonObject{{"x", 310}, {"y", 210}, {"width", 200}, {"height", 150}}}},
                    {"arrPrevScaleCoords", QJsonArray{QJsonObject{{"x", 300}, {"y", 200}, {"width", 120}, {"height", 80}}}}};
  peer.send(peer.message("ScaleOperation", {{"data", scale}}));
  // A deletion, a lock and a label are not replayed.
  peer.send(peer.message("DeleteControlOperation", {{"data", QJsonObject{{"name", "DeleteControlOperation"}, {"arrShapesID", QJsonArray{"a"}}}}}));
  peer.send(peer.message("LockControlOperation", {{"data", QJsonObject{{"name", "LockControlOperation"}, {"arrShapesID", QJsonArray{"a"}}, {"boolLock", true}}}}));
  roundTrip(3);
  frames();

  ASSERT_NE(viewOf("n1"), nullptr);
  EXPECT_EQ(childrenWithId(editor().xmlPage(), "n1"), 1);
  // The values are those of the resize, not the 300, 200 and 120 by 80 the shape was added with.
  EXPECT_EQ(num("n1", "x"), 310);
  EXPECT_EQ(num("n1", "y"), 210);
  EXPECT_EQ(num("n1", "width"), 200);
  EXPECT_EQ(num("n1", "height"), 150);
  EXPECT_EQ(num("a", "x"), 250);
  EXPECT_EQ(num("a", "y"), 260);
  // The deletion was received and left aside: the shape is still there with its view. The lock
  // likewise left no attribute behind, so the next line reads an empty text.
  EXPECT_NE(viewOf("a"), nullptr);
  EXPECT_EQ(a("a", "isLocked"), "");
  EXPECT_EQ(undoSize(), before);
  EXPECT_FALSE(model::KVDiagramModel::instance().hasDocChanges());
  // The last entry is the probe's move from roundTrip. The deletion and the lock do not appear in
  // the list.
  EXPECT_EQ(replayed, (std::vector<std::string>{"AddControlOperation", "MoveOperation", "ScaleOperation", "MoveOperation"}));
  // What the replays changed is what the canvas's hit tests and glue look-ups see.
  canvastest::expectIndexAgreesWithPage(editor(), "after the replays");
  // After the resize the right edge lies at 310 + 200 = 510 and the middle of the height at 210 +
  // 75 = 285, so the point is one unit off the glue point there. With the size from the addition
  // the edge would be at 420, and a stale index would find nothing here.
  EXPECT_EQ(editor().checkConnectorGlueMatch(editor().toStage({511, 286})).control, viewOf("n1"));

  // Bob undoes a deletion he made (and that was not replayed here): the objects come again
  // as an addition, and the page keeps its one copy.
  peer.send(peer.message("AddControlOperation", {{"data", addData(QJsonArray{QString::fromStdString(shape("a", 5, 5))})}}));
  // The repeated addition asked for position 5, 5. Once the probe has moved it has been dealt
  // with, and the shape must still stand at 250.
  roundTrip(4);
  EXPECT_EQ(childrenWithId(editor().xmlPage(), "a"), 1);
  EXPECT_EQ(num("a", "x"), 250);
}

TEST_F(CollaborationTest, HostileMessagesAreDroppedWithNothingAppended) {
  open(probeAndA());
  RawPeer& peer = bob();
  startAnn();
  pugi::xml_node page = editor().xmlPage();
  // Counted once before the first message. No case may change it, so the same number serves the
  // whole loop.
  const size_t children = std::distance(page.children().begin(), page.children().end());
  auto body = [&](const std::string& action, const QJsonValue& data) {
    return QJsonDocument(peer.message(action, {{"data", data}})).toJson(QJsonDocument::Compact).toStdString();
  };
  auto add = [&](const std::string& xml) { return body("AddControlOperation", addData(QJsonArray{QString::fromStdString(xml)})); };
  // The start of a message that the cases finish by hand, for contents that Qt's JSON writer would
  // not produce or that need another document id. It ends right after the colon, so each use must
  // supply the id and the closing brace.
  const std::string doc = "{\"action\":\"AddControlOperation\",\"userId\":\"" + kBob + "\",\"docId\":";
  // An element that would be accepted by itself. Where a case pairs it with a bad entry or a wrong
  // frame, its absence shows that the whole message was refused and not just the bad part.
  const std::string good = shape("evil", 1, 1);
  // Position 5 is just behind the tag name and the blank that sent() puts there, so the filler
  // becomes the first attribute. It is 2 MiB long (2 shifted left by 20 bits), and the element
  // stays well formed: size is its one fault.
  const std::string huge = shape("huge", 1, 1).insert(5, "filler=\"" + std::string(2 << 20, 'x') + "\" ");
  struct Case {
    const char* what;
    std::string body;
    std::string header = kDoc;
  };
  // A case without a header value gets the right document id, so its body is what must be refused;
  // an empty value sends no header at all. The position 1e999 is valid JSON text but beyond the
  // range of a double. A case added here must cause exactly one drop, or the count below no longer
  // fits.
  const std::vector<Case> cases = {
      {"malformed JSON", "{\"action\": \"AddControlOperation\", "},
      {"not an object", "[\"AddControlOperation\"]"},
      {"empty body", ""},
      {"action of another type", doc + "\"" + kDoc + "\",\"action\":7,\"data\":{\"arrShapesXml\":[]}}"},
      {"user of another type", "{\"action\":\"AddControlOperation\",\"userId\":[\"x\"],\"docId\":\"" + kDoc + "\"}"},
      {"missing document id", "{\"action\":\"AddControlOperation\",\"userId\":\"" + kBob + "\",\"data\":{\"arrShapesXml\":[]}}"},
      {"data of another type", body("AddControlOperation", QJsonValue("<svg/>"))},
      {"element list of another type", body("AddControlOperation", QJsonObject{{"arrShapesXml", QString::fromStdString(good)}})},
      {"element list holding a number", body("AddControlOperation", QJsonObject{{"arrShapesXml", QJsonArray{QString::fromStdString(good), 5}}})},
      {"page number of another type", body("AddControlOperation", QJsonObject{{"intPageNumber", "0"}, {"arrShapesXml", QJsonArray{QString::fromStdString(good)}}})},
      {"huge body", add(huge)},
      {"element with a document type", add("<!DOCTYPE svg [<!ENTITY boom \"boom\">]>" + good)},
      {"element with an external entity", add("<!DOCTYPE svg [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><svg kv:id=\"evil\" type=\"shape\"><g>&x;</g></svg>")},
      {"two elements in one entry", add(good + shape("evil2", 2, 2))},
      {"one good and one bad entry", body("AddControlOperation", addData(QJsonArray{QString::fromStdString(good), "<svg"}))},
      {"element without an id", add("<svg type=\"shape\"><g/></svg>")},
      {"element that is no shape or connector", add("<svg kv:id=\"evil\" type=\"page\"><g/></svg>")},
      {"element of another name", add("<g kv:id=\"evil\" type=\"shape\"><g/></g>")},
      {"element without a drawing", add("<svg kv:id=\"evil\" type=\"shape\"/>")},
      {"element that is no XML", add("not xml at all")},
      {"id already on the page", add(shape("a", 900, 900))},
      {"id of the page layer", add("<svg kv:id=\"0\" type=\"shape\"><g/></svg>")},
      {"another document's id in the body", doc + "\"doc-2\",\"data\":" + QJsonDocument(addData(QJsonArray{QString::fromStdString(good)})).toJson(QJsonDocument::Compact).toStdString() + "}"},
      {"another document's id in the header", add(good), "doc-2"},
      {"no document header", add(good), ""},
      {"move with text coordinates", body("MoveOperation", QJsonObject{{"arrShapesID", QJsonArray{"a"}}, {"arrCurrMoveCoords", QJsonArray{QJsonObject{{"x", "900"}, {"y", 900}}}}, {"arrPrevMoveCoords", QJsonArray{QJsonObject{{"x", 1}, {"y", 1}}}}})},
      {"move with fewer coordinates than ids", body("MoveOperation", QJsonObject{{"arrShapesID", QJsonArray{"a", "probe"}}, {"arrCurrMoveCoords", QJsonArray{QJsonObject{{"x", 900}, {"y", 900}}}}, {"arrPrevMoveCoords", QJsonArray{QJsonObject{{"x", 1}, {"y", 1}}}}})},
      {"move to an endless position", "{\"action\":\"MoveOperation\",\"userId\":\"" + kBob + "\",\"docId\":\"" + kDoc + "\",\"data\":{\"arrShapesID\":[\"a\"],\"arrCurrMoveCoords\":[{\"x\":1e999,\"y\":0}],\"arrPrevMoveCoords\":[{\"x\":0,\"y\":0}]}}"},
      {"resize without a size", body("ScaleOperation", QJsonObject{{"arrShapesID", QJsonArray{"a"}}, {"arrCurrScaleCoords", QJsonArray{QJsonObject{{"x", 900}, {"y", 900}}}}, {"arrPrevScaleCoords", QJsonArray{QJsonObject{{"x", 1}, {"y", 1}, {"width", 1}, {"height", 1}}}}})},
      {"action naming the destination", body("DiagramsAddControlOperation", addData(QJsonArray{QString::fromStdString(good)}))},
      // What would take the page past the document limits, so that it opens nowhere after a save.
      {"element nested 300 deep", add(deepShape("evil", 300))},
      {"element with 20,000 glue points", add(sent(shapeElement("evil", 1, 1, 120, 80, repeat("1,1 ", 20000))))},
      {"element with 20,000 glue points of no numbers", add(sent(shapeElement("evil", 1, 1, 120, 80, repeat(", ", 20000))))},
      {"good element beside one nested too deep", body("AddControlOperation", addData(QJsonArray{QString::fromStdString(good), QString::fromStdString(deepShape("evil2", 300))}))},
      // Sizes no shape can have.
      {"shape of a negative width", add(sent(shapeElement("evil", 1, 1, -120, 80, sideGluePoints(120, 80))))},
      {"shape of no height", add(sent(shapeElement("evil", 1, 1, 120, 0, sideGluePoints(120, 80))))},
      {"shape wider than a page", add(sent(shapeElement("evil", 1, 1, 5e6, 80, sideGluePoints(120, 80))))},
      {"shape of a width that is no number", add(replaced(shape("evil", 1, 1), "width=\"120\"", "width=\"abc\""))},
      {"resize to a negative width and no height", body("ScaleOperation", QJsonObject{{"arrShapesID", QJsonArray{"a"}}, {"arrCurrScaleCoords", QJsonArray{QJsonObject{{"x", 100}, {"y", 100}, {"width", -1000000}, {"height", 0}}}}, {"arrPrevScaleCoords", QJsonArray{QJsonObject{{"x", 100}, {"y", 100}, {"width", 120}, {"height", 80}}}}})},
      {"resize wider than a page", body("ScaleOperation", QJsonObject{{"arrShapesID", QJsonArray{"a"}}, {"arrCurrScaleCoords", QJsonArray{QJsonObject{{"x", 100}, {"y", 100}, {"width", 5e6}, {"height", 80}}}}, {"arrPrevScaleCoords", QJsonArray{QJsonObject{{"x", 100}, {"y", 100}, {"width", 120}, {"height", 80}}}}})},
      {"resize from a box of no size", body("ScaleOperation", QJsonObject{{"arrShapesID", QJsonArray{"a"}}, {"arrCurrScaleCoords", QJsonArray{QJsonObject{{"x", 100}, {"y", 100}, {"width", 240}, {"height", 80}}}}, {"arrPrevScaleCoords", QJsonArray{QJsonObject{{"x", 100}, {"y", 100}, {"width", 0}, {"height", 80}}}}})},
      {"resize of a missing and a present shape, the second bad", body("ScaleOperation", QJsonObject{{"arrShapesID", QJsonArray{"missing", "a"}}, {"arrCurrScaleCoords", QJsonArray{QJsonObject{{"x", 1}, {"y", 1}, {"width", 10}, {"height", 10}}, QJsonObject{{"x", 100}, {"y", 100}, {"width", 120}, {"height", -80}}}}, {"arrPrevScaleCoords", QJsonArray{QJsonObject{{"x", 1}, {"y", 1}, {"width", 10}, {"height", 10}}, QJsonObject{{"x", 100}, {"y", 100}, {"width", 120}, {"height", 80}}}}})},
  };
  // Goes up with each case, so that roundTrip waits for a position the probe does not have yet.
  // With a repeated value the wait would end at once and the checks could run before the message
  // had arrived.
  double probe = 10;
  for (const Case& c : cases) {
    const size_t drops = dropped.size();
    // Straight onto the wire, so that even the huge body reaches the broker.
    std::vector<std::pair<std::string, std::string>> headers;
    if (!c.header.empty()) headers.emplace_back("docId", c.header);
    // Returns after the broker has acknowledged the message. The probe's move goes out over
    // another connection, so without that wait it could overtake the message under test.
    ASSERT_TRUE(publishStamped(broker_->port(), peer.topic, c.body, headers)) << c.what;
    roundTrip(++probe);
    frames();
    // The child count is compared as well as the id, since an element appended under some other id
    // would escape the look-up on the next line.
    EXPECT_EQ(std::distance(page.children().begin(), page.children().end()), static_cast<long>(children)) << c.what;
    EXPECT_FALSE(model::kv::childById(page, "evil")) << c.what;
    EXPECT_EQ(childrenWithId(page, "a"), 1) << c.what;
    // These three guard against bad moves and resizes, which leave the number of children as it
    // was.
    EXPECT_EQ(num("a", "x"), 100) << c.what;
    EXPECT_EQ(num("a", "width"), 120) << c.what;
    EXPECT_EQ(num("a", "height"), 80) << c.what;
    // The broker itself does not pass on a body larger than the client takes.
    if (std::string(c.what) != "huge body") EXPECT_EQ(dropped.size(), drops + 1) << c.what;
  }
  // Each case contributed one replay, the probe's move, so none of the hostile messages was
  // applied.
  EXPECT_EQ(replayed.size(), cases.size());  // only the probe's moves
}

// Additions that each hold but together would take the page past a limit: the page takes
// them up to the limit and drops the one that would pass it whole, so that what Ann saves
// still opens. A connector's signed extent is no bad size.
TEST_F(CollaborationTest, AdditionsStopAtThePageLimitsAndTheSavedPageStillOpens) {
  open(probeAndA() + canvastest::connectorElement("c", 400, 400, 100, 50));
  RawPeer& peer = bob();
  startAnn();
  pugi::xml_node page = editor().xmlPage();
  // Counts anew at each call, unlike a stored number, because the page grows during this test.
  auto children = [&] { return static_cast<size_t>(std::distance(page.children().begin(), page.children().end())); };
  const model::DocumentLimits saved = model::DocumentLimits::current();
  // An ASSERT that fails leaves the test early. The destructor puts the process-wide limits back
  // on that way out as well.
  struct Restore {
    model::DocumentLimits limits;
    ~Restore() { model::DocumentLimits::setCurrent(limits); }
  } restore{saved};
  model::DocumentLimits small = saved;
  // Room for exactly four more elements, which the first two steps use up.
  small.maxPageElements = children() + 4;
  model::DocumentLimits::setCurrent(small);

  // Puts all the elements into a single message, since the limit is applied to a message as a
  // whole and not element by element.
  auto addAll = [&](const std::vector<std::string>& xmls) {
    QJsonArray list;
    for (const std::string& x : xmls) list.append(QString::fromStdString(x));
    return peer.message("AddControlOperation", {{"data", addData(list)}});
  };
  const std::string filler = " filler=\"" + std::string(3000, 'x') + "\"";
  struct Step {
    const char* what;
    QJsonObject message;
    bool taken;
  };
  // The steps build on each other: the first two reach the limit, the third must fail because of
  // them, and the last shows that a connector on a full page can still be resized, even to a
  // negative width and no height.
  const std::vector<Step> steps = {
      {"two shapes", addAll({shape("s1", 10, 10), shape("s2", 20, 20)}), true},
      {"two more, to the limit", addAll({shape("s3", 30, 30), shape("s4", 40, 40)}), true},
      {"two past it", addAll({shape("s5", 50, 50), shape("s6", 60, 60)}), false},
      {"a connector of a negative extent", peer.message("ScaleOperation", {{"data", QJsonObject{{"name", "ScaleOperation"}, {"arrShapesID", QJsonArray{"c"}}, {"arrCurrScaleCoords", QJsonArray{QJsonObject{{"x", 400}, {"y", 400}, {"width", -60}, {"height", 0}}}}, {"arrPrevScaleCoords", QJsonArray{QJsonObject{{"x", 400}, {"y", 400}, {"width", 100}, {"height", 50}}}}}}}), true},
  };
  double probe = 30;
  for (const Step& step : steps) {
    const size_t before = children(), drops = dropped.size();
    peer.send(step.message);
    roundTrip(++probe);
    frames();
    if (step.taken) {
      EXPECT_EQ(dropped.size(), drops) << step.what;
    } else {
      EXPECT_EQ(children(), before) << step.what;
      ASSERT_EQ(dropped.size(), drops + 1) << step.what;
      // The reason matters: a drop for another cause, such as a bad id, would not show that the
      // limit works.
      EXPECT_EQ(dropped.back(), "limits") << step.what;
    }
  }
  // A page holding exactly the greatest number is allowed; it is the next element that gets
  // refused.
  EXPECT_EQ(children(), small.maxPageElements);
  EXPECT_FALSE(model::kv::childById(page, "s5"));
  EXPECT_EQ(num("c", "width"), -60);
  EXPECT_EQ(num("c", "height"), 0);

  // Bytes: one shape that fits, then one that would take the content past its size.
  const size_t count = children();
  // Raised far out of reach, so that the byte limit set on the next line is the only one that can
  // stop the additions.
  small.maxPageElements = 1000;
  small.maxContentBytes = platform::xml::serializedSize(page) + 5000;  // room for one filler, not two
  model::DocumentLimits::setCurrent(small);
  // The filler goes in front of the first x attribute and brings its own leading blank. Each shape
  // is thus a little over 3000 bytes, so one fits into the 5000 and two, over 6000, do not.
  peer.send(addAll({replaced(shape("f1", 1, 1), " x=", filler + " x=")}));
  roundTrip(++probe);
  peer.send(addAll({replaced(shape("f2", 1, 1), " x=", filler + " x=")}));
  roundTrip(++probe);
  frames();
  EXPECT_TRUE(model::kv::childById(page, "f1"));
  EXPECT_FALSE(model::kv::childById(page, "f2"));
  EXPECT_EQ(children(), count + 1);

  // What a save writes opens again under the same limits.
  model::ContentCheck reopened = model::checkContent(platform::xml::serialize(page));
  // The tight limits are still in force here, since they are put back only when the test ends. The
  // page is therefore judged by the same measure that the additions were.
  EXPECT_TRUE(reopened) << reopened.reason;
}

// The broker may deliver a message twice (its acknowledgement was lost with a connection); a
// repeat of what a sender already had passed on is dropped, so a late copy of an older move
// never undoes a newer one.
TEST_F(CollaborationTest, RepeatedDeliveriesArePassedOnOnce) {
  open(probeAndA());
  RawPeer& peer = bob();
  startAnn();
  struct Case {
    const char* stamp;  // nullptr: no stamp
    double x;
    bool applied;
  };
  // Traced by sender name: "other-client" is taken at 1, dropped at the second 1, taken at 3
  // although 2 is missing, and dropped at 2 because that is now behind. "third-client" has a count
  // of its own, and no stamp means no check. A stamp without a number or without a name is
  // dropped, and 4 is still taken afterwards, so the malformed stamps did not disturb the count.
  const std::vector<Case> cases = {
      {"other-client:1", 11, true},  {"other-client:1", 12, false}, {"other-client:3", 13, true},
      {"other-client:2", 14, false}, {"third-client:1", 15, true},  {nullptr, 16, true},
      {"other-client:x", 17, false}, {":4", 18, false},             {"other-client:4", 19, true},
  };
  // Starts at the position the shape has on the opened page and changes only with an applied move.
  // After a drop the check therefore expects the last accepted position.
  double expected = 100, probe = 20;
  for (const Case& c : cases) {
    QJsonObject data{{"name", "MoveOperation"},
                     {"arrShapesID", QJsonArray{"a"}},
                     {"arrCurrMoveCoords", QJsonArray{QJsonObject{{"x", c.x}, {"y", 100}}}},
                     {"arrPrevMoveCoords", QJsonArray{QJsonObject{{"x", 0}, {"y", 0}, {"width", 1}, {"height", 1}}}}};
    std::vector<std::pair<std::string, std::string>> headers{{"docId", kDoc}};
    if (c.stamp) headers.emplace_back("msgSeq", c.stamp);
    const std::string body = QJsonDocument(peer.message("MoveOperation", {{"data", data}})).toJson().toStdString();
    // Each message comes over a new connection, so what Ann remembers must hang on the name in the
    // stamp and not on the connection.
    ASSERT_TRUE(publishStamped(broker_->port(), peer.topic, body, headers));
    roundTrip(++probe);
    if (c.applied) expected = c.x;
    EXPECT_EQ(num("a", "x"), expected) << (c.stamp ? c.stamp : "no stamp") << " " << c.x;
  }
}

TEST_F(CollaborationTest, TipsNameTheOtherUser) {
  open(probeAndA());
  RawPeer& peer = bob();
  startAnn();
  struct Case {
    const char* action;
    std::string tip;
  };
  // The order follows the tips on screen: each wait looks for its own text, which differs from the
  // one before, so a tip still showing cannot satisfy it.
  for (const Case& c : {Case{"DocOpen", kBob + " has entered this document"},
                        Case{"InviteAcceptedByConsumer", kBob + " has accepted your remote presentation invitation. "
                                                                "You can enter slideshow mode at any time"},
                        Case{"InviteRejectedByConsumer", kBob + " has rejected your remote presentation invitation."}}) {
    // Each tip shows once the one before has had its time.
    peer.send(peer.message(c.action, {{"chatMessage", "Another user has updated this document"}}));
    auto* tips = &components::UserAlertsController::instance();
    // waitFor also advances the clock, and that is what lets the time of the previous tip run out.
    // The tip is tested for null first, because there may be none between two of them.
    ASSERT_TRUE(waitFor([&] { return tips->uiTip() && tips->uiTip()->lblMessage()->text() == c.tip; })) << c.action;
    EXPECT_EQ(tips->uiTip()->lblTitle()->text(), "User Alert");
  }
}

// An "mqtts" address is spoken to only through TLS: the broker's plain listener never gets a
// login from it.
TEST_F(CollaborationTest, SecureAddressNeverConnectsInTheClear) {
  platform::device::MosquittoClient client;
  // The address asks for TLS, but the port is that of the broker's plain listener, so the
  // handshake cannot succeed.
  auto address = platform::device::BrokerAddress::parse("mqtts://127.0.0.1:" + std::to_string(broker_->port()));
  ASSERT_TRUE(address);
  // True means that the attempt has begun, not that a connection exists. The next check is the one
  // about the connection.
  ASSERT_TRUE(client.connect(*address, {kBob, "session-bob"}));
  client.subscribe("Diagrams/" + kDoc);
  // The wait is expected to run out, so this line takes the full 1.5 seconds whenever the test
  // passes.
  EXPECT_FALSE(waitFor([&] { return client.isConnected(); }, 1500));
  client.disconnect();
}

TEST_F(CollaborationTest, SecondStartKeepsOneSubscription) {
  open(probeAndA());
  // Called for its effect: it connects and subscribes Bob before Ann starts.
  bob();
  startAnn();
  // Runs the whole start again without a reset in between, including a second subscription and
  // presence.
  startAnn();
  roundTrip(5);
  roundTrip(6);
  // A copy through a second subscription arrives close behind the first: give it the time.
  QDeadlineTimer quiet(500);
  while (!quiet.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    platform::Clock::instance().advance(20);
  }
  // A copy from a second subscription could show up as an extra replay or be caught as a repeat
  // and dropped. That is why both lists are checked.
  EXPECT_EQ(replayed, (std::vector<std::string>{"MoveOperation", "MoveOperation"}));
  EXPECT_TRUE(dropped.empty()) << dropped.front();
}

TEST_F(CollaborationTest, BrokerRestartKeepsTheSubscriptionAndLosesNothing) {
  open(probeAndA());
  RawPeer& peer = bob();
  startAnn();
  // Without another user present Ann publishes nothing, so the operations sent below would not
  // even be queued.
  bobJoins();
  ASSERT_TRUE(broker_->restart()) << broker_->log();
  // While the connection is down and coming back, Ann keeps publishing.
  for (int i = 0; i < 20; ++i) collab().sendOperation({{"name", "MoveOperation"}, {"seq", i}});
  // Both clients have to find their way back to the broker first, so this wait gets twice the
  // usual time.
  ASSERT_TRUE(waitFor([&] { return peer.bodies("MoveOperation").size() >= 20; }, 20000)) << broker_->log();
  ASSERT_TRUE(waitFor([&] { return collab().client()->pendingCount() == 0; }));
  auto moves = peer.bodies("MoveOperation");
  // The wait above accepts twenty or more; this line insists on exactly twenty, so a message
  // delivered twice fails here.
  ASSERT_EQ(moves.size(), 20u);
  // The numbers must come back in the order they were sent, 0 to 19: messages held back during the
  // break may not be overtaken by later ones.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(moves[i].value("data").toObject().value("seq").toInt(), i);
  // Ann is still subscribed: Bob's messages reach her.
  roundTrip(6);
}

}  // namespace collabtest
