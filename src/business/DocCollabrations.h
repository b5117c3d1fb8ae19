#pragma once

// The collaboration client: announces the user's presence on the open server document,
// keeps track of the other users present, publishes every edit operation while at least
// one of them is, and replays the additions, moves and resizes that the others publish.
//
// One messaging connection serves as producer and consumer: it publishes on the topic
// "Diagrams/<docId>" and is subscribed to it; every message carries the document id as
// the header `docId` and its fields as a JSON body. Bodies come from other clients and are
// checked field by field; a message that does not hold is dropped and changes nothing.

#include "business/PeerLimits.h"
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
  const std::string& topic() const { return topic_; }
  const std::string& startedDocId() const { return docId_; }
  platform::device::MessagingClient* client() const { return client_.get(); }

  // Observers: called after another user's operation was applied here, and for every
  // message dropped by the checks (with the reason); for diagnostics and measurements.
  std::function<void(const std::string& action, const QJsonObject& data)> onReplayed;
  std::function<void(const std::string& reason)> onDropped;

  std::string strAction;

  // Drops the connection, the presence flag and the observers (between tests).
  void resetForTests();

 private:
  void publish(const platform::Record& body);
  void drop(const std::string& reason);
  void recompute();
  void showTip(const std::string& text);
  void replayAdd(const QJsonObject& data);
  void replayMove(const QJsonObject& data);
  void replayScale(const QJsonObject& data);

  std::unique_ptr<platform::device::MessagingClient> client_;
  std::string topic_;
  std::string docId_;
  bool closed_ = false;  // the started document has been announced closed
  PageSizeEstimate pageSize_;  // of the page that additions are checked against
  bool vexaUpdate_ = false;
};

}  // namespace business
