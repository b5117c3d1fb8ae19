// Floods against a collaborator: Ann's collaborator process (the real collaboration client and
// canvas) is on a document with Bob, a real collaborator who moves his probe shape every 250 ms,
// while a third broker user floods the document for 10 s:
//
//   presence       "DocOpen" naming a new user in every message (5,000 a second)
//   presence-self  "DocOpen" of the flooder, a user of the document, under its own name
//                  (5,000 a second)
//   moves          moves of one of Ann's shapes (100,000 a second)
//
// The flood is published at QoS 0, the cheapest for a flooder; what reached Ann shows in her
// counts at the end (replayed, merged into a later move, dropped).
//
// For each flood, before, during and for 10 s after it: how late Ann's event loop ran a 20 ms
// timer (median, 99th percentile, worst), how long Bob's moves took from his publishing to
// Ann's replay, how long after the flood's end the last of Bob's moves made during the flood
// was replayed, and Ann's resident memory.
//
//   bench_collab_flood [presence|presence-self|moves] [seconds] [rate]

#include "MosquittoBroker.h"
#include "support/CollabPeerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* kDoc = "flood-doc";
const char* kAnn = "ann@example.com";
const char* kBob = "bob@example.com";
const char* kEve = "eve@example.com";
const char* kUsers = "ann@example.com,bob@example.com,eve@example.com";

long long nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool waitFor(const std::function<bool()>& condition, int ms) {
  QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void pause(int ms) {
  waitFor([] { return false; }, ms);
}

const char* kPage =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style type=\"text/css\"/><defs id=\"Patterns_And_Gradients\"/>"
    "<g kv:id=\"0\" kv:name=\"page\"/>"
    "<svg kv:id=\"a\" type=\"shape\" name=\"Rectangle\" x=\"100\" y=\"100\" width=\"120\" height=\"80\" "
    "gluepoints=\"0,40 60,0 120,40 60,80\"><g transform=\"translate(0,0)\"><g transform=\"translate(0,0)\">"
    "<rect width=\"120\" height=\"80\" fill=\"#FFFFFF\" stroke=\"#000000\"/></g></g></svg>"
    "<svg kv:id=\"p\" type=\"shape\" name=\"Rectangle\" x=\"100\" y=\"400\" width=\"60\" height=\"40\" "
    "gluepoints=\"0,20 30,0 60,20 30,40\"><g transform=\"translate(0,0)\"><g transform=\"translate(0,0)\">"
    "<rect width=\"60\" height=\"40\" fill=\"#FFFFFF\" stroke=\"#000000\"/></g></g></svg></svg>";

// A collaborator on the flood document, its broker password "flood-<user>".
class Peer : public testsupport::CollabPeerProcess {
 public:
  Peer(const char* user, const std::string& broker, const QString& page, const QStringList& extra)
      : CollabPeerProcess({user, kDoc, broker, kUsers, std::string("flood-") + user, page, extra, 20000}) {}
};

// Publishes on its own thread, as fast as asked, until told to stop.
class Flooder {
 public:
  Flooder(int port, const std::string& kind, int rate) : kind_(kind), rate_(rate), port_(port) {}
  ~Flooder() { stop(); }
  void start() {
    thread_ = std::thread([this] { run(); });
  }
  void stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
  }
  long sent() const { return sent_; }

 private:
  std::string body(long i) const {
    if (kind_ == "presence" || kind_ == "presence-self")
      return std::string("{\"action\":\"DocOpen\",\"chatMessage\":\"Another user has updated this document\",\"docId\":\"") +
             kDoc + "\",\"userId\":\"" + (kind_ == "presence" ? "user" + std::to_string(i) + "@example.com" : kEve) + "\"}";
    // Moves of Ann's shape "a" to positions that no collaborator move uses.
    return std::string("{\"action\":\"MoveOperation\",\"docId\":\"") + kDoc + "\",\"userId\":\"" + kEve +
           "\",\"data\":{\"name\":\"MoveOperation\",\"arrShapesID\":[\"a\"],\"arrCurrMoveCoords\":[{\"x\":" +
           std::to_string(20 + (i % 50)) + ",\"y\":" + std::to_string(100 + (i % 300)) +
           "}],\"arrPrevMoveCoords\":[{\"x\":20,\"y\":100,\"width\":120,\"height\":80}]}}";
  }
  void run() {
    mosquitto* m = mosquitto_new(nullptr, true, this);
    mosquitto_int_option(m, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);

    mosquitto_username_pw_set(m, kEve, "flood-eve@example.com");
    if (mosquitto_connect(m, "127.0.0.1", port_, 30) != MOSQ_ERR_SUCCESS) {
      std::fprintf(stderr, "the flooder did not connect\n");
      mosquitto_destroy(m);
      return;
    }
    mosquitto_property* props = nullptr;
    mosquitto_property_add_string_pair(&props, MQTT_PROP_USER_PROPERTY, "docId", kDoc);
    const std::string topic = std::string("Diagrams/") + kDoc + "/" + kEve;
    const auto start = std::chrono::steady_clock::now();
    while (!stopping_) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const long due = static_cast<long>(elapsed * rate_);
      while (sent_ < due && !stopping_) {
        const std::string b = body(sent_);
        if (mosquitto_publish_v5(m, nullptr, topic.c_str(), static_cast<int>(b.size()), b.data(), 0, false, props) !=
            MOSQ_ERR_SUCCESS)
          break;
        ++sent_;
        if (sent_ % 64 == 0) mosquitto_loop(m, 0, 1);
      }
      mosquitto_loop(m, 0, 1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    mosquitto_property_free_all(&props);
    mosquitto_disconnect(m);
    mosquitto_destroy(m);
  }

  std::string kind_;
  int rate_;
  int port_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<long> sent_{0};
};

std::vector<std::pair<long long, long long>> readPairs(const QString& path) {
  std::vector<std::pair<long long, long long>> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  while (!f.atEnd()) {
    long long a = 0, b = 0;
    if (std::sscanf(f.readLine().constData(), "%lld %lld", &a, &b) == 2) out.emplace_back(a, b);
  }
  return out;
}

double pct(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

struct Phase {
  const char* name;
  long long from, to;  // µs since the epoch
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string kind = argc > 1 ? argv[1] : "moves";
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  const int rate = argc > 3 ? std::atoi(argv[3]) : (kind == "moves" ? 100000 : 5000);
  if (kind != "presence" && kind != "presence-self" && kind != "moves") {
    std::fprintf(stderr, "usage: bench_collab_flood [presence|presence-self|moves] [seconds] [rate]\n");
    return 2;
  }
  QTemporaryDir dir;
  testsupport::MosquittoBroker broker;
  if (!broker.start() || !broker.allow(kAnn, "flood-ann@example.com") || !broker.allow(kBob, "flood-bob@example.com") ||
      !broker.allow(kEve, "flood-eve@example.com")) {
    std::fprintf(stderr, "the broker did not start\n%s\n", broker.log().c_str());
    return 1;
  }
  QFile page(dir.filePath("page.xml"));
  page.open(QIODevice::WriteOnly);
  page.write(kPage);
  page.close();
  const QString lagLog = dir.filePath("lag.log"), replayLog = dir.filePath("replayed.log"),
                sendLog = dir.filePath("sent.log");
  auto ann = std::make_unique<Peer>(kAnn, broker.uri(), page.fileName(),
                                    QStringList{"--lag-log", lagLog, "--replay-log", replayLog});
  auto bob = std::make_unique<Peer>(kBob, broker.uri(), page.fileName(), QStringList{"--send-log", sendLog});
  ann->send("open");
  if (!waitFor([&] { return ann->has("subscribed"); }, 10000)) return 1;
  bob->send("open");
  if (!waitFor([&] { return ann->has("online 1") && bob->has("online 1"); }, 10000)) {
    std::fprintf(stderr, "the two collaborators never saw each other\n");
    return 1;
  }
  const long rssStart = ann->rssKb();

  // Bob's probe moves carry their number in x (100 + n / 16384), as the soak's moves do.
  int probes = 0;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    ++probes;
    char line[64];
    std::snprintf(line, sizeof line, "move p %.10g 400", 100 + probes / 16384.0);
    bob->send(line);
  });
  probe.start(250);

  pause(3000);
  const long long floodStart = nowUs();
  Flooder flooder(broker.port(), kind, rate);
  flooder.start();
  pause(seconds * 1000);
  flooder.stop();
  const long long floodEnd = nowUs();
  const long rssFlood = ann->rssKb();
  pause(10000);
  probe.stop();
  pause(3000);
  const long rssAfter = ann->rssKb();
  const long long end = nowUs();
  ann->send("state");
  waitFor([&] { return ann->has("state "); }, 10000);
  std::string state;
  for (const auto& l : ann->lines)
    if (l.rfind("state ", 0) == 0) state = l;
  ann.reset();
  bob.reset();

  std::map<long long, long long> sent, replayed;
  for (auto [seq, t] : readPairs(sendLog))
    if (seq >= 0) sent[seq] = t;
  for (auto [seq, t] : readPairs(replayLog))
    if (seq >= 0 && !replayed.count(seq)) replayed[seq] = t;
  const auto lags = readPairs(lagLog);

  std::printf("flood                  %s, %ld messages in %d s (%.0f a second)\n", kind.c_str(), flooder.sent(),
              seconds, flooder.sent() / static_cast<double>(seconds));
  const Phase phases[] = {{"before", floodStart - 3000000, floodStart},
                          {"during", floodStart, floodEnd},
                          {"after", floodEnd, end}};
  std::printf("%-8s %12s %12s %12s %10s %14s %14s %10s\n", "phase", "lag median", "lag p99", "lag worst",
              "moves", "delay median", "delay worst", "lost");
  long long lastDuringReplay = 0;
  int duringLost = 0;
  for (const Phase& p : phases) {
    std::vector<double> lag, delay;
    for (auto [t, l] : lags)
      if (t >= p.from && t < p.to) lag.push_back(l / 1000.0);
    int lost = 0, moves = 0;
    for (auto [seq, t] : sent) {
      if (t < p.from || t >= p.to) continue;
      ++moves;
      auto r = replayed.find(seq);
      if (r == replayed.end()) {
        ++lost;
        continue;
      }
      delay.push_back((r->second - t) / 1000.0);
      if (&p == &phases[1]) lastDuringReplay = std::max(lastDuringReplay, r->second);
    }
    if (&p == &phases[1]) duringLost = lost;
    std::printf("%-8s %9.1f ms %9.1f ms %9.1f ms %10d %11.1f ms %11.1f ms %10d\n", p.name, pct(lag, 0.5), pct(lag, 0.99),
                lag.empty() ? 0.0 : *std::max_element(lag.begin(), lag.end()), moves, pct(delay, 0.5),
                delay.empty() ? 0.0 : *std::max_element(delay.begin(), delay.end()), lost);
  }
  std::printf("Ann's collaborator      %s\n", state.c_str());
  const double caughtUp = lastDuringReplay > floodEnd ? (lastDuringReplay - floodEnd) / 1e6 : 0.0;
  std::printf("last of Bob's moves made during the flood replayed %.2f s after its end\n", caughtUp);
  std::printf("Ann's memory           %.0f MB before, %.0f MB at the flood's end, %.0f MB 13 s later\n",
              rssStart / 1024.0, rssFlood / 1024.0, rssAfter / 1024.0);
  return duringLost == 0 && caughtUp <= 2.0 ? 0 : 1;
}
