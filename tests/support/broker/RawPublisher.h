#pragma once

// Another client program speaking MQTT directly, as a hostile one may: any topic, any headers
// (sequence stamps among them), many messages over one connection, and the broker's answer
// to each.

#include <QDeadlineTimer>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class RawPublisher {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;
  RawPublisher(int port, const std::string& user, const std::string& password) {
    mosquitto_lib_init();
    m_ = mosquitto_new(nullptr, true, this);
    mosquitto_int_option(m_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_publish_v5_callback_set(m_, [](mosquitto*, void* self, int, int reason, const mosquitto_property*) {
      auto* p = static_cast<RawPublisher*>(self);
      ++p->acknowledged;
      if (reason >= 0x80) ++p->refused;
    });
    mosquitto_username_pw_set(m_, user.c_str(), password.c_str());
    connected_ = mosquitto_connect(m_, "127.0.0.1", port, 10) == MOSQ_ERR_SUCCESS;
  }
  ~RawPublisher() {
    mosquitto_disconnect(m_);
    mosquitto_destroy(m_);
  }
  // Queues one message at QoS 1.
  bool publish(const std::string& topic, const std::string& body, const Headers& headers) {
    mosquitto_property* props = nullptr;
    for (const auto& [k, v] : headers) mosquitto_property_add_string_pair(&props, MQTT_PROP_USER_PROPERTY, k.c_str(), v.c_str());
    const bool ok = connected_ && mosquitto_publish_v5(m_, nullptr, topic.c_str(), static_cast<int>(body.size()),
                                                       body.data(), 1, false, props) == MOSQ_ERR_SUCCESS;
    mosquitto_property_free_all(&props);
    if (ok) ++sent;
    return ok;
  }
  // Runs the connection until the broker has answered every message sent.
  bool flush(int timeoutMs = 30000) {
    QDeadlineTimer deadline(timeoutMs);
    while (connected_ && acknowledged < sent && !deadline.hasExpired())
      if (mosquitto_loop(m_, 20, 1) != MOSQ_ERR_SUCCESS) return false;
    return connected_ && acknowledged == sent;
  }

  int sent = 0, acknowledged = 0;
  // Messages the broker answered with a refusal (not authorised, among others).
  int refused = 0;

 private:
  mosquitto* m_ = nullptr;
  bool connected_ = false;
};

}  // namespace testsupport
