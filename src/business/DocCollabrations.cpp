/*
 * Carries presence and edit operations between this editor and the other users of the open
 * document. startFerrow connects and fixes the topics and the document id; receive then checks
 * each delivered message, asks users_ whether its sender is admitted and passes it to handle.
 * Presence is dealt with there at once, while additions, moves and resizes go into replays_, which
 * calls back into replay when their turn comes. Outgoing edits leave through sendOperation, which
 * depends on vexaUpdate_, a flag that recompute derives from the online users in ManageModel and
 * that must be refreshed after that list changes.
 */
#include "business/DocCollabrations.h"

#include "business/CollabConstants.h"
#include "business/CollabMessage.h"
#include "business/PeerLimits.h"
#include "components/UserAlerts.h"
#include "model/ManageModel.h"
#include "model/namespaces/KVNamespace.h"
#include "view/Editor.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <pugixml.hpp>

#include <set>
#include <stdexcept>

namespace business {

namespace C = CollabConstants;
using model::ManageModel;

// Defined in this source file alone, so code that sees just the header has an incomplete type and
// cannot create a Key.
struct DocCollabrations::Key {};

namespace {

// The address of a private static serves as the key. It is compared and not dereferenced, so the
// cast to an unrelated type does no harm; a null or foreign pointer fails the constructor's test.
const DocCollabrations::Key* ownKey() {
  static const char tag = 0;
  return reinterpret_cast<const DocCollabrations::Key*>(&tag);
}

constexpr size_t kMaxIdLength = 200;

// One page element received from another user: a shape or a connector with an id and a
// drawing, parsed without a document type (so without entity declarations).
bool parsePageElement(const std::string& text, pugi::xml_document& into, pugi::xml_node& element) {
  // By default pugixml skips a document type silently. Asking for it as a node lets the loop below
  // see it and refuse the text; declarations are requested too, but tolerated.
  const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_declaration;
  if (!into.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8)) return false;
  pugi::xml_node found;
  for (pugi::xml_node n = into.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_declaration) continue;
    if (n.type() != pugi::node_element || found) return false;  // a document type, a second element, text
    found = n;
  }
  if (!found || std::string(found.name()) != "svg") return false;
  const std::string type = found.attribute("type").value();
  if (type != "shape" && type != "connector") return false;
  const std::string id = model::kv::id(found);
  if (id.empty() || id.size() > kMaxIdLength) return false;
  // An svg that is empty or holds nothing but text has no drawing, so at least one child element
  // is required.
  if (!found.find_child([](const pugi::xml_node& c) { return c.type() == pugi::node_element; })) return false;
  // The node is a handle into the caller's document and is valid only while that document lives.
  element = found;
  return true;
}

}  // namespace

DocCollabrations& DocCollabrations::instance() {
  static DocCollabrations client(ownKey());
  return client;
}

DocCollabrations::DocCollabrations(const Key* key) {
  if (key != ownKey()) throw std::logic_error("Invalid Singleton access. Use DocCollabrations._instance");
  // A released message went through receive's checks before it was held, so its sender is read
  // back from the body without testing it again.
  users_.onReleased = [this](const QJsonObject& body) { handle(body.value("userId").toString().toStdString(), body); };
  users_.onDropped = [this](const std::string& reason) { drop(reason); };
  replays_.apply = [this](const std::string& action, const QJsonObject& data) { replay(action, data); };
  replays_.onDropped = [this](const std::string& reason) { drop(reason); };
  // The observer is looked up at call time, so setting or clearing onMerged after construction
  // takes effect.
  replays_.onMerged = [this](const QJsonObject& data) {
    if (onMerged) onMerged(data);
  };
}

DocCollabrations::~DocCollabrations() {
  // Another publisher may have been registered since; that one must stay.
  if (operations::Collaboration::get() == this) operations::Collaboration::set(nullptr);
}

void DocCollabrations::registerPublisher() { operations::Collaboration::set(&instance()); }

// ---- Start and stop --------------------------------------------------------------------

void DocCollabrations::startFerrow() {
  ManageModel& m = ManageModel::instance();
  // Without a channel list the method returns before stopFerrow, so a running connection stays as
  // it is.
  if (!m.arrChannels) return;
  stopFerrow();
  std::optional<platform::device::BrokerAddress> broker;
  // The first address that parses is used; later channels are not tried, even if connecting to it
  // fails.
  for (const auto& channel : *m.arrChannels) {
    broker = platform::device::BrokerAddress::parse(channel.channelURI);
    if (broker) break;
  }
  if (!broker) return;  // no channel names a broker
  std::optional<std::string> topic = senderTopicFor(m.strDocId, m.strUserName);
  std::optional<std::string> subscription = subscriptionFor(m.strDocId);
  if (!topic || !subscription) return;  // no plain document id, or a user name no topic can carry
  auto client = platform::device::messagingFactory()();
  if (!client) return;
  // Set before connecting, so that no message finds the client without a handler. Until client_ is
  // assigned below, receive drops whatever arrives.
  client->onMessage = [this](const platform::device::ReceivedMessage& message) { receive(message); };
  if (!client->connect(*broker, {m.strUserName, m.strSessionId})) {
    qDebug() << "collaboration: the messaging client did not start";
    return;
  }
  client->subscribe(*subscription);
  // Ownership passes to the member only after a successful connect; on failure the local pointer
  // destroys the client and isStarted() stays false.
  client_ = std::move(client);
  pageSize_ = {};
  topic_ = *topic;
  subscription_ = *subscription;
  docId_ = m.strDocId;
  closed_ = false;
  // Started last, because a message released by users_ reaches handle, which may publish and then
  // needs client_, topic_ and docId_.
  users_.start(docId_);
}

void DocCollabrations::stopFerrow() {
  if (!client_) return;
  // Detached first, so that disconnecting cannot call back into receive.
  client_->onMessage = nullptr;
  client_->disconnect();
  // The client may be inside its own callback: let it go once the event loop is back.
  platform::device::MessagingClient* old = client_.release();
  // The lambda holds the raw pointer by value, since client_ is already empty and may take a new
  // client before the deletion runs.
  QTimer::singleShot(0, [old] { delete old; });
  topic_.clear();
  subscription_.clear();
  docId_.clear();
  users_.stop();
  pace_.reset();
  // Waiting operations belong to the document being left and must not be replayed onto the next
  // one. vexaUpdate_ is kept, but boolVexaUpdate answers false while client_ is empty.
  replays_.clear();
}

void DocCollabrations::resetForTests() {
  stopFerrow();
  // Repeated here because stopFerrow returns early when no client is connected.
  pace_.reset();
  vexaUpdate_ = false;
  closed_ = false;
  strAction.clear();
  onReplayed = nullptr;
  onDropped = nullptr;
  onMerged = nullptr;
}

// ---- Sending -----------------------------------------------------------------------------

void DocCollabrations::sendDocOpen() {
  strAction = C::DOC_OPEN;
  send();
}

void DocCollabrations::sendDocClose() {
  // Sent before closed_ is set. send itself does not look at closed_; the flag silences edit
  // operations through boolVexaUpdate.
  strAction = C::DOC_CLOSE;
  send();
  // Whatever is edited after the close belongs to no shared document.
  closed_ = true;
}

// strAction keeps its value after sending, so calling this directly repeats the last announcement
// unless the caller changes it.
void DocCollabrations::send() {
  if (!client_) return;
  publish({{"chatMessage", C::PRESENCE_TEXT},
           {"docId", docId_},
           {"userId", ManageModel::instance().strUserName},
           {"action", strAction}});
}

bool DocCollabrations::boolVexaUpdate() {
  // The model's document id can change while this client is still connected for the earlier
  // document; comparing the two keeps edits of the new one off the old topic.
  return vexaUpdate_ && client_ && !closed_ && !docId_.empty() && ManageModel::instance().strDocId == docId_;
}

void DocCollabrations::sendOperation(const platform::Record& payload) {
  if (!boolVexaUpdate()) return;
  // The payload's own name becomes the message's action, which the receiving handle matches: a
  // payload named "MoveOperation" arrives there as OPERATION_MOVE. A payload without a text name
  // is not sent.
  auto name = payload.find("name");
  if (name == payload.end() || !name->second.isText()) return;
  publish({{"action", name->second.toText()},
           {"docId", docId_},
           {"userId", ManageModel::instance().strUserName},
           {"data", payload}});
}

void DocCollabrations::publish(const platform::Record& body) {
  if (!client_ || docId_.empty()) return;
  // The receiving side demands exactly one docId header equal to its own document id, so this
  // header must stay in step with the body's docId.
  client_->publish(topic_, toJson(body), {{"docId", docId_}});
}

int DocCollabrations::numOnlineUsers() const {
  int n = 0;
  for (const auto& [name, user] : ManageModel::instance().arrOnlineUsers)
    if (user.online) ++n;
  return n;
}

void DocCollabrations::recompute() { vexaUpdate_ = numOnlineUsers() > 0; }

void DocCollabrations::showTip(const std::string& text) {
  components::UserAlertsController::instance().addNewTip(C::TIP_KEY, text);
}

void DocCollabrations::drop(const std::string& reason) {
  if (onDropped) onDropped(reason);
}

// ---- Receiving -----------------------------------------------------------------------------

void DocCollabrations::receive(const platform::device::ReceivedMessage& message) {
  // A message can still come in after a stop, or during a start before client_ is assigned; there
  // is no document to check it against then.
  if (!client_) return drop("topic");
  std::optional<std::string> topicSender = senderOfTopic(message.topic, docId_);
  if (!topicSender) return drop("topic");
  int headers = 0;
  // A wrong value ends the check at once; the count afterwards catches a missing or repeated
  // header.
  for (const auto& [name, value] : message.headers)
    if (name == "docId") {
      ++headers;
      if (value != docId_) return drop("header");
    }
  if (headers != 1) return drop("header");
  // Measured before parsing, so an oversized body costs no JSON work.
  if (message.body.size() > static_cast<size_t>(platform::device::MessagingClient::kMaxBodyBytes))
    return drop("size");
  std::optional<QJsonObject> body = parseBody(message.body);
  if (!body) return drop("json");
  auto action = textField(*body, "action");
  auto docId = textField(*body, "docId");
  auto sender = textField(*body, "userId");
  if (!action || !docId || !sender || sender->empty()) return drop("fields");

  ManageModel& m = ManageModel::instance();
  // The subscription covers this user's own topic too. The echo is expected, so it returns without
  // reporting a drop.
  if (*sender == m.strUserName) return;  // one's own messages come back
  // Both ids are compared because the open document may already differ from the one this client
  // was started for.
  if (*docId != m.strDocId || *docId != docId_) return drop("document");
  if (action->find(C::DESTINATION) != std::string::npos) return drop("action");
  // The broker vouches for the topic's sender only.
  if (*sender != *topicSender) return drop("sender");
  // Asked last, after the checks that need nothing but the message and local state. A message that
  // must wait comes back through users_.onReleased or users_.onDropped, wired in the constructor.
  switch (users_.admit(*sender, *body, message.body.size())) {
    case DocumentUsers::Verdict::Pass:
      return handle(*sender, *body);
    case DocumentUsers::Verdict::Wait:
      return;  // handled or dropped when the users are known
    case DocumentUsers::Verdict::Drop:
      return drop("sender");
  }
}

namespace {

// Replaces the user's online record unless it already is what the update would write, so
// that a repeated presence changes nothing and tells nobody.
bool setOnline(ManageModel& m, const std::string& user, bool online) {
  auto it = m.arrOnlineUsers.find(user);
  // An unset optional does not equal false, so an offline user without an invitation value still
  // gets an update. An online user counts as unchanged only with the value unset.
  if (it != m.arrOnlineUsers.end() && it->second.online == online &&
      (online ? !it->second.invitationPending.has_value() : it->second.invitationPending == false))
    return false;
  m.updateUser(user, online);
  return true;
}

}  // namespace

// The message goes out on the user's own topic like any other, so every subscriber gets it;
// receiverUserId lets the others ignore it.
void DocCollabrations::sendInfo(const std::string& receiver) {
  publish({{"action", C::INFO},
           {"docId", docId_},
           {"userId", ManageModel::instance().strUserName},
           {"chatMessage", C::INFO_TEXT},
           {"receiverUserId", receiver}});
}

void DocCollabrations::handle(const std::string& sender, const QJsonObject& body) {
  ManageModel& m = ManageModel::instance();
  const std::string action = body.value("action").toString().toStdString();
  if (action == C::DOC_OPEN) {
    // A newcomer has not heard the earlier announcements of those already present. When Ann opens
    // the document, Ben's client answers with an info naming her, and her client then marks Ben
    // online. pace_ decides whether an answer goes out.
    pace_.answer(sender, [this](const std::string& receiver) { sendInfo(receiver); });
    if (pace_.tipDue(sender, action)) showTip(sender + " has entered this document");
    if (setOnline(m, sender, true)) recompute();
  } else if (action == C::DOC_CLOSE) {
    if (setOnline(m, sender, false)) recompute();
  } else if (action == C::INFO) {
    auto receiver = textField(body, "receiverUserId");
    if (!receiver) return drop("fields");
    // An answer meant for another user is normal traffic, so it is ignored without a drop.
    if (*receiver != m.strUserName) return;
    if (setOnline(m, sender, true)) recompute();
  } else if (action == C::INVITE_ACCEPTED_BY_CONSUMER || action == C::INVITE_REJECTED_BY_CONSUMER) {
    // When no tip is due the whole message is ignored, including the recompute below.
    if (!pace_.tipDue(sender, action)) return;
    if (action == C::INVITE_ACCEPTED_BY_CONSUMER)
      showTip(sender + " has accepted your remote presentation invitation. You can enter slideshow mode at any time");
    else
      showTip(sender + " has rejected your remote presentation invitation.");
    recompute();
  } else if (action == C::OPERATION_ADD_CONTROL || action == C::OPERATION_MOVE || action == C::OPERATION_SCALE) {
    QJsonValue data = body.value("data");
    // Only the outer shape is checked here. The fields inside are checked at replay, against the
    // page as it is then.
    if (!data.isObject()) return drop("fields");
    replays_.push(action, data.toObject());
  }
  // Any other action is not replayed here.
}

// Called by replays_ and not from handle, so the editor may have changed since the message
// arrived; each replay method therefore looks up the page anew.
void DocCollabrations::replay(const std::string& action, const QJsonObject& data) {
  if (action == C::OPERATION_ADD_CONTROL)
    replayAdd(data);
  else if (action == C::OPERATION_MOVE)
    replayMove(data);
  else if (action == C::OPERATION_SCALE)
    replayScale(data);
}

void DocCollabrations::replayAdd(const QJsonObject& data) {
  auto texts = textList(data, "arrShapesXml");
  if (!texts) return drop("fields");
  // The page number may be missing, but a value of another type refuses the message.
  if (data.contains("intPageNumber") && !data.value("intPageNumber").isDouble()) return drop("fields");
  view::Editor& ed = view::Editor::instance();
  pugi::xml_node page = ed.xmlPage();
  if (!page || !ed.getCurrentPage()) return drop("page");

  // Every element must hold before any is added.
  std::vector<std::unique_ptr<pugi::xml_document>> holders;
  // These nodes point into the documents in holders, which must outlive createShapes. Moving a
  // unique_ptr into the vector leaves the document where it is, so the nodes stay valid.
  std::vector<pugi::xml_node> elements;
  for (const std::string& text : *texts) {
    auto holder = std::make_unique<pugi::xml_document>();
    pugi::xml_node element;
    if (!parsePageElement(text, *holder, element)) return drop("element");
    elements.push_back(element);
    holders.push_back(std::move(holder));
  }
  // Deletions are not replayed, so an undone deletion arrives as an addition of objects
  // the page may still hold: those stay as they are.
  std::set<std::string> seen;
  std::vector<pugi::xml_node> fresh;
  for (pugi::xml_node e : elements) {
    const std::string id = model::kv::id(e);
    // The canvas knows every id of its page tree without visiting it.
    if (!seen.insert(id).second || ed.pageHoldsId(id)) continue;
    fresh.push_back(e);
  }
  // Also reached when the message lists no elements at all.
  if (fresh.empty()) return drop("duplicate");
  // A page past the document limits would open for nobody afterwards.
  if (!checkPeerAddition(page, fresh, pageSize_).empty()) return drop("limits");
  ed.createShapes(fresh, false, false, false, false, false);
  // The observer gets the message's full data, including elements skipped as already present.
  if (onReplayed) onReplayed(C::OPERATION_ADD_CONTROL, data);
}

void DocCollabrations::replayMove(const QJsonObject& data) {
  auto ids = textList(data, "arrShapesID");
  auto prev = boxList(data, "arrPrevMoveCoords", false);
  auto curr = boxList(data, "arrCurrMoveCoords", false);
  // The three lists are parallel: entry i of each describes the same object. Two ids with one box
  // are refused before anything moves.
  if (!ids || !prev || !curr || prev->size() != ids->size() || curr->size() != ids->size()) return drop("fields");
  auto* factory = view::Operations::get();
  view::Editor& ed = view::Editor::instance();
  if (!factory || !ed.xmlPage()) return drop("page");
  std::vector<view::Box> before;
  // An object without an earlier position gets a default box, while an empty entry in the current
  // list is passed on as unset.
  for (const auto& b : *prev) before.push_back(b.value_or(view::Box{}));
  // No operation means nothing to apply: neither onReplayed nor onDropped is called.
  auto op = factory->moveShapes(ed.xmlPage(), *ids, before, *curr);
  if (!op) return;
  op->doOperation();
  if (onReplayed) onReplayed(C::OPERATION_MOVE, data);
}

void DocCollabrations::replayScale(const QJsonObject& data) {
  auto ids = textList(data, "arrShapesID");
  auto prev = boxList(data, "arrPrevScaleCoords", true);
  auto curr = boxList(data, "arrCurrScaleCoords", true);
  if (!ids || !prev || !curr || prev->size() != ids->size() || curr->size() != ids->size()) return drop("fields");
  std::vector<view::Box> before;
  for (const auto& b : *prev) {
    // Unlike a move, a resize needs the earlier box of every object, so one empty entry refuses
    // the message.
    if (!b) return drop("fields");
    before.push_back(*b);
  }
  auto* factory = view::Operations::get();
  view::Editor& ed = view::Editor::instance();
  if (!factory || !ed.xmlPage()) return drop("page");
  // The callback tells the check three cases apart: unset for an id without a view, false for a
  // connector and true for other elements. The check runs before the operation is built, so a
  // refused resize leaves the page untouched.
  if (!peerResizeHolds(*ids, before, *curr, [&ed](const std::string& id) -> std::optional<bool> {
        view::ElementView* v = ed.viewById(id);
        if (!v) return std::nullopt;
        return v->getType() != "connector";
      }))
    return drop("extent");
  auto op = factory->scaleShapes(*ids, before, *curr);
  if (!op) return;
  op->doOperation();
  if (onReplayed) onReplayed(C::OPERATION_SCALE, data);
}

}  // namespace business
