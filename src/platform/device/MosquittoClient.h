#pragma once

// The messaging client over MQTT 5 with libmosquitto, driven from the Qt event loop: the
// connection's socket is watched by socket notifiers and a timer runs the library's
// housekeeping (keep-alive, resending) and the reconnection. No thread of its own.
//
// A connection attempt first probes the broker's port without blocking; only once it
// answers does the library open its own connection, so an unreachable broker never holds
// up the UI thread. The session is kept by the broker across a lost connection (clean
// start off, with a session expiry), subscriptions are renewed at every connection, and
// messages not yet acknowledged are sent again after a reconnection.

#include "platform/device/MessagingClient.h"

#include <QObject>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

struct mosquitto;
struct mosquitto_message;
typedef struct mqtt5__property mosquitto_property;
class QSocketNotifier;
class QTcpSocket;
class QTimer;

namespace platform::device {

class MosquittoClient : public QObject, public MessagingClient {
 public:
  MosquittoClient();
  ~MosquittoClient() override;

  bool connect(const BrokerAddress& broker, const MessagingLogin& login) override;
  void subscribe(const std::string& topic) override;
  bool publish(const std::string& topic, const std::string& body, const MessageHeaders& headers) override;
  void disconnect() override;
  bool isConnected() const override { return connected_; }
  bool isSubscribed() const override { return connected_ && !topics_.empty() && awaitingSubAck_.empty(); }
  int pendingCount() const override { return static_cast<int>(unacknowledged_.size()); }

  // How long the broker keeps the session of a lost connection, in seconds.
  static constexpr int kSessionExpirySeconds = 600;
  // How many senders' sequence numbers are remembered.
  static constexpr size_t kMaxSenders = 1024;
  size_t rememberedSenders() const { return lastSeen_.size(); }

 private:
  static void onConnectCb(mosquitto*, void* self, int rc, int flags, const mosquitto_property*);
  static void onDisconnectCb(mosquitto*, void* self, int rc, const mosquitto_property*);
  static void onPublishCb(mosquitto*, void* self, int mid, int reason, const mosquitto_property*);
  static void onSubscribeCb(mosquitto*, void* self, int mid, int count, const int* granted, const mosquitto_property*);
  static void onMessageCb(mosquitto*, void* self, const mosquitto_message* msg, const mosquitto_property* props);

  void tryConnect();
  void openLibraryConnection();
  void watchSocket();
  void unwatchSocket();
  void onReadable();
  void onWritable();
  void housekeeping();
  void updateWriteInterest();
  void connectionLost();
  void scheduleRetry();
  void setConnected(bool connected);
  void sendSubscribe(const std::string& topic);
  // False for a repeat of a message already passed on.
  bool firstDelivery(const ReceivedMessage& m);

  mosquitto* mosq_ = nullptr;
  BrokerAddress broker_;
  MessagingLogin login_;
  std::string clientId_;
  std::set<std::string> topics_;
  std::set<int> unacknowledged_;
  std::set<int> awaitingSubAck_;
  std::uint64_t sent_ = 0;                         // sequence number of the last message sent
  // By sender (topic and stamp prefix): the last sequence passed on, the most recently
  // heard first. A topic is a sender's own, so no one else's stamps can silence a sender.
  // Only so many senders are remembered; the longest silent is forgotten first.
  struct Seen {
    std::string sender;
    std::uint64_t last;
  };
  std::list<Seen> seenOrder_;
  std::unordered_map<std::string, std::list<Seen>::iterator> lastSeen_;
  std::unique_ptr<QSocketNotifier> readNotifier_, writeNotifier_;
  std::unique_ptr<QTcpSocket> probe_;
  std::unique_ptr<QTimer> timer_;
  int socket_ = -1;
  bool wanted_ = false;           // a connection is wanted (between connect and disconnect)
  bool connected_ = false;        // the broker accepted the connection
  bool libraryStarted_ = false;   // the library's first connection has been made
  bool socketOpen_ = false;       // the library holds an open socket
  qint64 retryAt_ = 0;            // when the next attempt may start (ms since the epoch)
  int retryDelayMs_ = 250;
};

}  // namespace platform::device
