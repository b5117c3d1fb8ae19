#pragma once

// The collaboration client: announces the user's presence on the open server document,
// keeps track of the other users present, publishes every edit operation while at least
// one of them is, and replays the additions, moves and resizes that the others publish.
//
// One messaging connection serves as producer and consumer: it publishes on the user's own
// topic "Diagrams/<docId>/<user name>" and is subscribed to the topics of all the
// document's users; every message carries the document id as the header `docId` and its
// fields as a JSON body. Bodies come from other clients and are checked field by field; a
// message that does not hold is dropped and changes nothing. The sender a body names must
// be the one its topic names (the broker lets a client publish only under its own user
// name) and one of the document's users.
//
// However fast messages come, each costs a bounded amount of work on arrival: presence is
// paced per sender, and operations wait in a queue that replays them in short slices and
// lets a waiting move give way to a later move of the same objects.

#include "business/DocumentUsers.h"
#include "business/PeerLimits.h"
#include "business/PresencePace.h"
#include "business/ReplayQueue.h"
#include "operations/services/CollaborationServices.h"
#include "platform/Value.h"
#include "platform/device/MessagingClient.h"

#include <functional>
#include <memory>
#include <string>

class QJsonObject;

namespace business {

class DocCollabrations : public operations::CollaborationPublisher {
 public:
  static DocCollabrations& instance();
  struct Key;
  // Throws std::logic_error "Invalid Singleton access. Use DocCollabrations._instance" for
  // any caller but instance().
  explicit DocCollabrations(const Key* key);
  ~DocCollabrations() override;

  // Registers the client as the edit operations' publisher.
  static void registerPublisher();

  // Connects for the open document (ManageModel.strDocId) to the broker of the first
  // channel with an address; nothing without such a channel, a user or a valid id.
  void startFerrow();
  // Ends the connection of the last start, when there is one.
  void stopFerrow();
  void sendDocOpen();
  // Announces the close, and publishes nothing more for that document.
  void sendDocClose();
  // A presence message with strAction.
  void send();
  // Publishes an operation payload while another user is present on the started document.
  void sendOperation(const platform::Record& payload) override;
  // True while another user is present and the started document is still the open one.
  bool boolVexaUpdate() override;
  // The flag itself: another user is present (kept for the run).
  bool vexaUpdate() const { return vexaUpdate_; }
  int numOnlineUsers() const;

  // One message as the messaging client delivers it.
  void receive(const platform::device::ReceivedMessage& message);

  bool isStarted() const { return client_ != nullptr; }
  // The user's own topic, on which this client publishes.
  const std::string& topic() const { return topic_; }
  // What this client is subscribed to: the topics of all the document's users.
  const std::string& subscription() const { return subscription_; }
  const std::string& startedDocId() const { return docId_; }
  platform::device::MessagingClient* client() const { return client_.get(); }

  // The users of the started document, asked of the server at the start; a caller that
  // knows them another way may set them.
  DocumentUsers& documentUsers() { return users_; }
  // Operations of others waiting for their replay.
  const ReplayQueue& replays() const { return replays_; }
  const PresencePace& presencePace() const { return pace_; }

  // Observers: called after another user's operation was applied here, and for every
  // message dropped by the checks (with the reason); for diagnostics and measurements.
  std::function<void(const std::string& action, const QJsonObject& data)> onReplayed;
  std::function<void(const std::string& reason)> onDropped;
  // Called for another user's move that gave way, still waiting, to a later move of the same
  // objects: it is not replayed, the later one places them.
  std::function<void(const QJsonObject& data)> onMerged;

  std::string strAction;

  // Drops the connection, the presence flag and the observers (between tests).
  void resetForTests();

 private:
  void publish(const platform::Record& body);
  void drop(const std::string& reason);
  void recompute();
  void showTip(const std::string& text);
  void handle(const std::string& sender, const QJsonObject& body);
  void sendInfo(const std::string& receiver);
  void replay(const std::string& action, const QJsonObject& data);
  void replayAdd(const QJsonObject& data);
  void replayMove(const QJsonObject& data);
  void replayScale(const QJsonObject& data);

  std::unique_ptr<platform::device::MessagingClient> client_;
  std::string topic_;
  std::string subscription_;
  std::string docId_;
  DocumentUsers users_;
  PresencePace pace_;
  ReplayQueue replays_;
  bool closed_ = false;  // the started document has been announced closed
  model::PageSizeEstimate pageSize_;  // of the page that additions are checked against
  bool vexaUpdate_ = false;
};

}  // namespace business
