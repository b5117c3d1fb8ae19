#pragma once

// The publish/subscribe messaging client: one connection to a broker, subscriptions that
// outlive a lost connection, and publishing with at-least-once delivery. Everything runs
// on the UI thread; messages and connection changes arrive as callbacks from the event loop.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::device {

// Where the broker is: "mqtt://host:port" or, for TLS, "mqtts://host:port".
struct BrokerAddress {
  std::string host;
  int port = 0;
  bool tls = false;
  // Nothing for another scheme, a missing host or a port outside 1..65535.
  static std::optional<BrokerAddress> parse(const std::string& uri);
};

struct MessagingLogin {
  std::string userName;
  std::string password;
};

// Message headers travel as named text properties beside the body.
using MessageHeaders = std::map<std::string, std::string>;

struct ReceivedMessage {
  std::string topic;
  std::string body;
  // Every header as it came; a name sent twice keeps all its values.
  std::vector<std::pair<std::string, std::string>> headers;
};

class MessagingClient {
 public:
  virtual ~MessagingClient() = default;
  // Starts connecting; a connection that is refused or lost is tried again until
  // disconnect(). Returns false when the client cannot even begin (bad address).
  virtual bool connect(const BrokerAddress& broker, const MessagingLogin& login) = 0;
  // Subscribes now when connected, and again after every reconnection.
  virtual void subscribe(const std::string& topic) = 0;
  // Queues the message for delivery; messages queued while the connection is down go out
  // after it comes back. The broker delivers at least once (a message whose acknowledgement
  // was lost with the connection is sent again), so every message carries its sender's own
  // sequence number and a receiver drops one it has already passed on: each message arrives
  // once, in its sender's order. False when the message was refused outright.
  virtual bool publish(const std::string& topic, const std::string& body, const MessageHeaders& headers) = 0;
  // Sends what is queued as far as the connection allows, then closes it; no reconnection.
  virtual void disconnect() = 0;
  virtual bool isConnected() const = 0;
  // True once the broker has confirmed every subscription on the current connection.
  virtual bool isSubscribed() const = 0;
  // Messages published but not yet acknowledged by the broker.
  virtual int pendingCount() const = 0;

  std::function<void(const ReceivedMessage&)> onMessage;
  std::function<void(bool connected)> onConnectionChanged;

  // The header that carries "<sender>:<sequence number>".
  static constexpr const char* kSequenceHeader = "msgSeq";

  // Bodies larger than this are dropped on receipt, and the broker is asked not to send them.
  static constexpr int kMaxBodyBytes = 1 << 20;
};

// Makes the client the application uses (the libmosquitto one); tests may replace it.
using MessagingFactory = std::function<std::unique_ptr<MessagingClient>()>;
MessagingFactory& messagingFactory();

}  // namespace platform::device
