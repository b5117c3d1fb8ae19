/*
 * Runs one MQTT 5 session on the Qt event loop. connect() starts the housekeeping timer and a
 * probe of the port; a probe that gets through leads to openLibraryConnection(), whose socket the
 * notifiers then watch. The library's callbacks run inside the calls made by onReadable(),
 * onWritable(), housekeeping() and publish(), so those methods may find the state changed when a
 * call returns. A failed attempt ends in scheduleRetry(), and the timer starts the next one once
 * retryAt_ has passed. Incoming messages go through firstDelivery(), which drops repeats by their
 * sequence stamp, before they reach onMessage.
 */
#include "platform/device/MosquittoClient.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDebug>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cstdlib>

#include <poll.h>

namespace platform::device {

namespace {

constexpr int kKeepAliveSeconds = 30;
// A retry starts on a tick of this timer, so it can come about 100 ms later than retryAt_.
constexpr int kHousekeepingMs = 100;
constexpr int kMaxRetryDelayMs = 4000;
constexpr int kProbeTimeoutMs = 3000;

// The initializer of a local static runs once, so further clients skip the library's set-up.
void initLibrary() {
  static const bool done = [] {
    mosquitto_lib_init();
    return true;
  }();
  (void)done;
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

constexpr int kReadSliceMs = 5;

// The zero timeout makes poll() return at once, so asking never holds up the UI thread.
bool socketHasData(int fd) {
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// The prefix of 9 characters and 14 random hex digits make 23. Ids must differ between clients,
// since a broker closes the older connection when a second one arrives with the same id; the id is
// also the sender name in the stamps of publish().
std::string randomClientId() {
  static const char digits[] = "0123456789abcdef";
  std::string id = "diagrams-";
  for (int i = 0; i < 14; ++i) id += digits[QRandomGenerator::system()->bounded(16)];
  return id;
}

// Frees the list on every way out of a scope, such as the early returns in publish(). It must not
// be copied, as both copies would free the same list.
struct Properties {
  mosquitto_property* list = nullptr;
  ~Properties() { mosquitto_property_free_all(&list); }
};

}  // namespace

std::optional<BrokerAddress> BrokerAddress::parse(const std::string& uri) {
  const QUrl url(QString::fromStdString(uri), QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  BrokerAddress a;
  if (scheme == "mqtt")
    a.tls = false;
  else if (scheme == "mqtts")
    a.tls = true;
  else
    return std::nullopt;
  a.host = url.host().toStdString();
  a.port = url.port(a.tls ? 8883 : 1883);
  if (a.host.empty() || a.port < 1 || a.port > 65535) return std::nullopt;
  return a;
}

MessagingFactory& messagingFactory() {
  // Callers get a reference to this one object, so assigning to it changes which client later
  // calls make.
  static MessagingFactory factory = [] { return std::make_unique<MosquittoClient>(); };
  return factory;
}

MosquittoClient::MosquittoClient() {
  initLibrary();
  timer_ = std::make_unique<QTimer>();
  timer_->setInterval(kHousekeepingMs);
  QObject::connect(timer_.get(), &QTimer::timeout, this, [this] { housekeeping(); });
}

MosquittoClient::~MosquittoClient() {
  wanted_ = false;
  timer_->stop();
  probe_.reset();
  // The notifiers must go before mosquitto_destroy() closes the descriptor they watch.
  unwatchSocket();
  if (mosq_) mosquitto_destroy(mosq_);
}

bool MosquittoClient::connect(const BrokerAddress& broker, const MessagingLogin& login) {
  // mosq_ stays set after disconnect(), so an object that has connected once refuses a second
  // connect().
  if (mosq_ || broker.host.empty() || broker.port <= 0) return false;
  broker_ = broker;
  login_ = login;
  clientId_ = randomClientId();
  // Clean start off: the broker keeps the subscription and the undelivered messages of a
  // lost connection for the session's expiry.
  mosq_ = mosquitto_new(clientId_.c_str(), false, this);
  if (!mosq_) return false;
  mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
  mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);
  mosquitto_connect_v5_callback_set(mosq_, &MosquittoClient::onConnectCb);
  mosquitto_disconnect_v5_callback_set(mosq_, &MosquittoClient::onDisconnectCb);
  mosquitto_publish_v5_callback_set(mosq_, &MosquittoClient::onPublishCb);
  mosquitto_message_v5_callback_set(mosq_, &MosquittoClient::onMessageCb);
  mosquitto_subscribe_v5_callback_set(mosq_, &MosquittoClient::onSubscribeCb);
  mosquitto_username_pw_set(mosq_, login_.userName.c_str(), login_.password.c_str());
  if (broker_.tls) {
    // The system's certificate authorities; the certificate and the host name are verified.
    mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
    int rc = mosquitto_tls_set(mosq_, nullptr, "/etc/ssl/certs", nullptr, nullptr, nullptr);
    if (rc == MOSQ_ERR_INVAL) rc = MOSQ_ERR_SUCCESS;  // no certificate folder: the system store alone
    if (rc != MOSQ_ERR_SUCCESS || mosquitto_tls_opts_set(mosq_, 1, nullptr, nullptr) != MOSQ_ERR_SUCCESS) {
      // Clearing mosq_ lets a later connect() start afresh after a failed TLS set-up.
      mosquitto_destroy(mosq_);
      mosq_ = nullptr;
      return false;
    }
  }
  wanted_ = true;
  retryAt_ = 0;
  timer_->start();
  // The first attempt starts at once; returning true says only that attempts have begun, not that
  // the broker answered.
  tryConnect();
  return true;
}

void MosquittoClient::tryConnect() {
  // The timer calls this on every due tick, so a probe still under way or an open socket must hold
  // back a second attempt.
  if (!wanted_ || socketOpen_ || probe_) return;
  probe_ = std::make_unique<QTcpSocket>();
  QTcpSocket* probe = probe_.get();
  QObject::connect(probe, &QTcpSocket::connected, this, [this] {
    // The broker's port answers: the library's own (blocking) connect returns at once.
    probe_->abort();
    // release() empties probe_ so that a later tryConnect() may start, and deleteLater() keeps the
    // socket alive until its own signal has returned.
    probe_.release()->deleteLater();
    openLibraryConnection();
  });
  QObject::connect(probe, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    if (!probe_) return;
    probe_->abort();
    probe_.release()->deleteLater();
    scheduleRetry();
  });
  // With the probe as context, the timeout is dropped when the probe is destroyed; the comparison
  // covers a probe already given up but still awaiting deletion.
  QTimer::singleShot(kProbeTimeoutMs, probe, [this, probe] {
    if (probe_.get() != probe) return;
    probe_->abort();
    probe_.release()->deleteLater();
    scheduleRetry();
  });
  probe->connectToHost(QString::fromStdString(broker_.host), static_cast<quint16>(broker_.port));
}

void MosquittoClient::openLibraryConnection() {
  if (!wanted_ || !mosq_) return;
  int rc;
  if (!libraryStarted_) {
    Properties props;
    mosquitto_property_add_int32(&props.list, MQTT_PROP_SESSION_EXPIRY_INTERVAL, kSessionExpirySeconds);
    // 1,048,576 + 65,536 = 1,114,112 bytes; the extra leaves room for the topic and headers beside
    // a body of the largest size.
    mosquitto_property_add_int32(&props.list, MQTT_PROP_MAXIMUM_PACKET_SIZE, kMaxBodyBytes + 64 * 1024);
    rc = mosquitto_connect_bind_v5(mosq_, broker_.host.c_str(), broker_.port, kKeepAliveSeconds, nullptr, props.list);
    // Stays false after a failed first attempt, so the next attempt passes the properties again.
    if (rc == MOSQ_ERR_SUCCESS) libraryStarted_ = true;
  } else {
    // The library connects again with the properties of its first connection.
    rc = mosquitto_reconnect(mosq_);
  }
  if (rc != MOSQ_ERR_SUCCESS) {
    qDebug() << "messaging: connection attempt failed:" << mosquitto_strerror(rc);
    scheduleRetry();
    return;
  }
  // Must come before watchSocket(), because updateWriteInterest() enables the write notifier only
  // while this is set. connected_ waits for onConnectCb().
  socketOpen_ = true;
  watchSocket();
}

void MosquittoClient::watchSocket() {
  unwatchSocket();
  socket_ = mosquitto_socket(mosq_);
  if (socket_ < 0) return;
  readNotifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
  QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, this, [this] { onReadable(); });
  writeNotifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Write);
  QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, this, [this] { onWritable(); });
  updateWriteInterest();
}

void MosquittoClient::unwatchSocket() {
  readNotifier_.reset();
  writeNotifier_.reset();
  socket_ = -1;
}

void MosquittoClient::updateWriteInterest() {
  // A socket is writable nearly all the time, so a notifier left on with nothing to send would
  // fire again and again and keep the event loop busy.
  if (writeNotifier_) writeNotifier_->setEnabled(mosq_ && socketOpen_ && mosquitto_want_write(mosq_));
}

void MosquittoClient::onReadable() {
  if (!mosq_ || !socketOpen_) return;
  // The library reads about one packet a call. Read on while the socket holds more, for a
  // few milliseconds at most: one turn of the event loop per message would let a fast
  // sender's messages pile up at the broker ahead of everyone else's.
  QElapsedTimer slice;
  slice.start();
  do {
    int rc = mosquitto_loop_read(mosq_, 1);
    // A callback run inside the read may have called disconnect() or marked the socket closed; the
    // state is therefore checked before rc, and the loop ends without another read.
    if (!mosq_ || !socketOpen_) return;
    if (rc != MOSQ_ERR_SUCCESS) {
      connectionLost();
      return;
    }
  } while (slice.elapsed() < kReadSliceMs && socketHasData(socket_));
  updateWriteInterest();
}

void MosquittoClient::onWritable() {
  if (!mosq_ || !socketOpen_) return;
  int rc = mosquitto_loop_write(mosq_, 16);
  if (rc != MOSQ_ERR_SUCCESS) {
    connectionLost();
    return;
  }
  updateWriteInterest();
}

void MosquittoClient::housekeeping() {
  if (!mosq_) return;
  if (socketOpen_) {
    int rc = mosquitto_loop_misc(mosq_);
    if (rc != MOSQ_ERR_SUCCESS) {
      connectionLost();
      return;
    }
    // The library may have closed or replaced its socket.
    if (mosquitto_socket(mosq_) != socket_) {
      if (mosquitto_socket(mosq_) < 0) {
        connectionLost();
        return;
      }
      watchSocket();
    }
    // The library call above may have left bytes to send, so the write notifier is brought up to
    // date on each tick.
    updateWriteInterest();
  } else if (wanted_ && nowMs() >= retryAt_) {
    tryConnect();
  }
}

void MosquittoClient::connectionLost() {
  unwatchSocket();
  socketOpen_ = false;
  setConnected(false);
  // Read after setConnected(), whose callback may have called disconnect(); no retry is planned
  // then.
  if (!wanted_) return;
  scheduleRetry();
}

// Successive failures wait 250, 500, 1000, 2000 and then 4000 ms each time, until onConnectCb()
// sets the delay back.
void MosquittoClient::scheduleRetry() {
  retryAt_ = nowMs() + retryDelayMs_;
  retryDelayMs_ = std::min(retryDelayMs_ * 2, kMaxRetryDelayMs);
}

// onDisconnectCb() and connectionLost() can both report the same loss; the comparison lets the
// application hear of it once.
void MosquittoClient::setConnected(bool connected) {
  if (connected_ == connected) return;
  connected_ = connected;
  if (onConnectionChanged) onConnectionChanged(connected);
}

void MosquittoClient::subscribe(const std::string& topic) {
  // A topic already known is not sent again. Without a connection a new one is only remembered,
  // and onConnectCb() sends it.
  if (!topics_.insert(topic).second) return;
  if (connected_) sendSubscribe(topic);
  updateWriteInterest();
}

void MosquittoClient::sendSubscribe(const std::string& topic) {
  int mid = 0;
  if (mosquitto_subscribe_v5(mosq_, &mid, topic.c_str(), 1, 0, nullptr) == MOSQ_ERR_SUCCESS) awaitingSubAck_.insert(mid);
}

// Strikes off the id that sendSubscribe() noted; isSubscribed() stays false while such an id is
// left.
void MosquittoClient::onSubscribeCb(mosquitto*, void* self, int mid, int, const int*, const mosquitto_property*) {
  static_cast<MosquittoClient*>(self)->awaitingSubAck_.erase(mid);
}

bool MosquittoClient::publish(const std::string& topic, const std::string& body, const MessageHeaders& headers) {
  if (!mosq_ || !wanted_ || body.size() > static_cast<size_t>(kMaxBodyBytes)) return false;
  Properties props;
  // A caller's header with the reserved name refuses the whole message, since firstDelivery()
  // drops a message that bears two stamps.
  for (const auto& [name, value] : headers)
    if (name == kSequenceHeader ||
        mosquitto_property_add_string_pair(&props.list, MQTT_PROP_USER_PROPERTY, name.c_str(), value.c_str()) !=
            MOSQ_ERR_SUCCESS)
      return false;
  // sent_ grows only after the library has taken the message, so a refused one does not use up its
  // number: after 4 accepted messages the stamp ends in ":5" until one is taken.
  const std::string sequence = clientId_ + ":" + std::to_string(sent_ + 1);
  if (mosquitto_property_add_string_pair(&props.list, MQTT_PROP_USER_PROPERTY, kSequenceHeader, sequence.c_str()) !=
      MOSQ_ERR_SUCCESS)
    return false;
  int mid = 0;
  int rc = mosquitto_publish_v5(mosq_, &mid, topic.c_str(), static_cast<int>(body.size()), body.data(), 1, false,
                                props.list);
  // Without a connection, or when it broke while sending, the message waits in the
  // library's queue and goes out again after the next connection.
  const bool queued = rc == MOSQ_ERR_SUCCESS || rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_ERRNO;
  // mid is still 0 when the library gave the message no id, and no acknowledgement could then be
  // matched to it.
  if (!queued || mid == 0) {
    qDebug() << "messaging: publish refused:" << mosquitto_strerror(rc);
    return false;
  }
  ++sent_;
  unacknowledged_.insert(mid);
  if (rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_ERRNO) {
    // The library's disconnect callback may already have cleared socketOpen_, in which case the
    // loss has been reported. The result stays true because the message is queued.
    if (socketOpen_) connectionLost();
    return true;
  }
  updateWriteInterest();
  return true;
}

void MosquittoClient::disconnect() {
  if (!mosq_) return;
  // Cleared first, so that nothing called from here on starts another attempt.
  wanted_ = false;
  probe_.reset();
  if (socketOpen_) {
    // End the session on the broker: nobody comes back for it.
    Properties props;
    mosquitto_property_add_int32(&props.list, MQTT_PROP_SESSION_EXPIRY_INTERVAL, 0);
    mosquitto_disconnect_v5(mosq_, 0, props.list);
    // Writes what it can now, because the write notifier is removed next.
    mosquitto_loop_write(mosq_, 16);
  }
  unwatchSocket();
  socketOpen_ = false;
  timer_->stop();
  setConnected(false);
}

void MosquittoClient::onConnectCb(mosquitto*, void* self, int rc, int, const mosquitto_property*) {
  auto* c = static_cast<MosquittoClient*>(self);
  if (rc != 0) {
    qDebug() << "messaging: the broker refused the connection:" << mosquitto_reason_string(rc);
    return;  // the library closes the socket; the housekeeping tries again
  }
  c->retryDelayMs_ = 250;
  // Acknowledgements for ids of an earlier connection no longer count; left in the set, they would
  // keep isSubscribed() false.
  c->awaitingSubAck_.clear();
  for (const auto& topic : c->topics_) c->sendSubscribe(topic);
  // Comes after the loop: a topic subscribed from within the callback is sent by subscribe()
  // itself and would otherwise be sent twice.
  c->setConnected(true);
}

void MosquittoClient::onDisconnectCb(mosquitto*, void* self, int, const mosquitto_property*) {
  auto* c = static_cast<MosquittoClient*>(self);
  c->socketOpen_ = false;
  c->setConnected(false);
}

void MosquittoClient::onPublishCb(mosquitto*, void* self, int mid, int reason, const mosquitto_property*) {
  auto* c = static_cast<MosquittoClient*>(self);
  // A refused message is struck off as well, so pendingCount() counts only messages still without
  // an answer.
  c->unacknowledged_.erase(mid);
  if (reason >= 0x80) qDebug() << "messaging: the broker refused a message:" << mosquitto_reason_string(reason);
}

void MosquittoClient::onMessageCb(mosquitto*, void* self, const mosquitto_message* msg, const mosquitto_property* props) {
  auto* c = static_cast<MosquittoClient*>(self);
  if (!msg || !msg->topic || msg->payloadlen < 0 || msg->payloadlen > kMaxBodyBytes) return;
  ReceivedMessage m;
  m.topic = msg->topic;
  // Copying by length keeps zero bytes inside the body.
  if (msg->payloadlen > 0) m.body.assign(static_cast<const char*>(msg->payload), static_cast<size_t>(msg->payloadlen));
  char* name = nullptr;
  char* value = nullptr;
  // The library hands out copies of name and value, which are freed here. The last argument is
  // true inside the loop to step past the pair just read; with false the same pair would come back
  // forever.
  const mosquitto_property* p = mosquitto_property_read_string_pair(props, MQTT_PROP_USER_PROPERTY, &name, &value, false);
  while (p) {
    m.headers.emplace_back(name ? name : "", value ? value : "");
    std::free(name);
    std::free(value);
    name = value = nullptr;
    p = mosquitto_property_read_string_pair(p, MQTT_PROP_USER_PROPERTY, &name, &value, true);
  }
  if (!c->firstDelivery(m)) return;
  if (c->onMessage) c->onMessage(m);
}

bool MosquittoClient::firstDelivery(const ReceivedMessage& m) {
  const std::string* stamp = nullptr;
  for (const auto& [name, value] : m.headers)
    if (name == kSequenceHeader) {
      if (stamp) return false;  // two stamps: no message of ours
      stamp = &value;
    }
  if (!stamp) return true;  // a sender that does not number its messages
  // The last colon separates the number, so a sender name may itself contain colons.
  const size_t colon = stamp->rfind(':');
  // Accepts a sender of 1 to 64 characters and 1 to 19 digits. The largest such number,
  // 9999999999999999999, is below 2^64, so the sum below cannot overflow.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= stamp->size() || colon > 64 ||
      stamp->size() - colon > 20)
    return false;
  std::uint64_t n = 0;
  for (size_t i = colon + 1; i < stamp->size(); ++i) {
    const char d = (*stamp)[i];
    if (d < '0' || d > '9') return false;
    n = n * 10 + static_cast<std::uint64_t>(d - '0');
  }
  std::string sender = m.topic;
  sender += '\n';
  sender.append(*stamp, 0, colon);
  auto found = lastSeen_.find(sender);
  if (found != lastSeen_.end()) {
    // With 7 as the last number, 7 and 5 are dropped while 9 passes and becomes the last; gaps are
    // accepted.
    if (n <= found->second->last) return false;
    found->second->last = n;
    // splice() moves the node without invalidating the iterator that lastSeen_ holds.
    seenOrder_.splice(seenOrder_.begin(), seenOrder_, found->second);
    return true;
  }
  if (lastSeen_.size() >= kMaxSenders) {
    // The map entry goes first, since its key is read from the list node that pop_back() destroys.
    // A forgotten sender's next message passes with any number.
    lastSeen_.erase(seenOrder_.back().sender);
    seenOrder_.pop_back();
  }
  // Copies the key into the list before the next line moves it into the map.
  seenOrder_.push_front({sender, n});
  lastSeen_.emplace(std::move(sender), seenOrder_.begin());
  return true;
}

}  // namespace platform::device
