// The collaboration soak: one collaborator publishes 10,000 operations (additions, moves and
// resizes) while another replays them, through a real broker that is restarted once half-way.
// Reports what was lost or duplicated, whether both pages end equal, the latency from
// publishing to replay (median and 99th percentile) and the operations per second.
//
//   bench_collab [operations [operations per second]]
//
// Without a rate the publisher goes as fast as it can (the figure of interest is then the
// throughput, and the latency is mostly the replayer's backlog); with a rate below the
// throughput the latency is that of one operation's way through.

#include "MosquittoBroker.h"
#include "support/CollabPeerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

bool waitFor(const std::function<bool()>& condition, int ms) {
  QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A collaborator on the soak document, its broker password "soak-<user>".
class Peer : public testsupport::CollabPeerProcess {
 public:
  Peer(const char* user, const std::string& broker, const QStringList& extra)
      : CollabPeerProcess({user, "soak-doc", broker, "ann@example.com,bob@example.com", std::string("soak-") + user, {},
                           extra, 10000}) {}
};

std::map<int, std::vector<long long>> readLog(const QString& path) {
  std::map<int, std::vector<long long>> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  while (!f.atEnd()) {
    int seq = 0;
    long long t = 0;
    if (std::sscanf(f.readLine().constData(), "%d %lld", &seq, &t) == 2) out[seq].push_back(t);
  }
  return out;
}

// The page's objects by id, each as its text.
std::map<std::string, std::string> objects(const QString& path) {
  std::map<std::string, std::string> out;
  pugi::xml_document doc;
  if (!doc.load_file(path.toStdString().c_str())) return out;
  for (pugi::xml_node c : doc.document_element().children()) {
    struct W : pugi::xml_writer {
      std::string s;
      void write(const void* d, size_t n) override { s.append(static_cast<const char*>(d), n); }
    } w;
    c.print(w, "", pugi::format_raw);
    out[c.attribute("kv:id").value()] = w.s;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int total = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rate = argc > 2 ? std::atoi(argv[2]) : 0;
  QTemporaryDir dir;
  testsupport::MosquittoBroker broker;
  if (!broker.start() || !broker.allow("ann@example.com", "soak-ann@example.com") ||
      !broker.allow("bob@example.com", "soak-bob@example.com")) {
    std::fprintf(stderr, "the broker did not start\n%s\n", broker.log().c_str());
    return 1;
  }
  const QString sendLog = dir.filePath("sent.log"), replayLog = dir.filePath("replayed.log");
  auto bob = std::make_unique<Peer>("bob@example.com", broker.uri(), QStringList{"--replay-log", replayLog});
  bob->send("open");
  if (!waitFor([&] { return bob->has("subscribed"); }, 10000)) return 1;
  auto ann = std::make_unique<Peer>("ann@example.com", broker.uri(), QStringList{"--send-log", sendLog});
  ann->send("open");
  if (!waitFor([&] { return ann->has("online 1") && bob->has("online 1"); }, 10000)) {
    std::fprintf(stderr, "the two collaborators never saw each other\n");
    return 1;
  }

  ann->send("soak " + std::to_string(total) + " " + std::to_string(rate));
  bool restarted = false;
  const bool done = waitFor(
      [&] {
        if (!restarted && bob->progress >= total / 2) {
          restarted = true;
          if (!broker.restart()) std::fprintf(stderr, "the broker did not come back\n");
        }
        return ann->has("soak-sent") && bob->progress >= total - total % 500;
      },
      300000);
  // The last replays after the final progress report.
  QDeadlineTimer settle(3000);
  size_t replayed = 0;
  while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ann->send("dump " + dir.filePath("ann.xml").toStdString());
  bob->send("dump " + dir.filePath("bob.xml").toStdString());
  waitFor([&] { return ann->has("dumped") && bob->has("dumped"); }, 20000);
  const std::string annState = ann->find("soak-sent");
  ann.reset();
  bob.reset();  // closes the replay log

  auto sent = readLog(sendLog);
  auto got = readLog(replayLog);
  int lost = 0, duplicated = 0;
  std::vector<double> latencyMs;
  long long first = 0, last = 0;
  for (const auto& [seq, times] : sent) {
    if (seq < 0) continue;
    first = first ? std::min(first, times.front()) : times.front();
    auto it = got.find(seq);
    if (it == got.end()) {
      ++lost;
      continue;
    }
    if (it->second.size() > 1) duplicated += static_cast<int>(it->second.size()) - 1;
    latencyMs.push_back((it->second.front() - times.front()) / 1000.0);
    last = std::max(last, it->second.front());
    replayed += 1;
  }
  std::sort(latencyMs.begin(), latencyMs.end());
  auto pct = [&](double p) {
    return latencyMs.empty() ? 0.0 : latencyMs[std::min(latencyMs.size() - 1, static_cast<size_t>(p * latencyMs.size()))];
  };
  auto a = objects(dir.filePath("ann.xml")), b = objects(dir.filePath("bob.xml"));
  int differing = 0;
  for (const auto& [id, text] : a)
    if (!b.count(id) || b.at(id) != text) ++differing;
  for (const auto& [id, text] : b)
    if (!a.count(id)) ++differing;

  std::printf("operations published   %zu (%s, %s)\n", sent.size(), annState.c_str(),
              rate > 0 ? (std::to_string(rate) + " a second").c_str() : "unpaced");
  std::printf("replayed               %zu\n", replayed);
  std::printf("lost                   %d\n", lost);
  std::printf("duplicated             %d\n", duplicated);
  std::printf("broker restarted       %s\n", restarted ? "yes, once, half-way" : "no");
  std::printf("pages equal            %s (%zu and %zu objects, %d differing)\n", differing == 0 ? "yes" : "NO",
              a.size(), b.size(), differing);
  std::printf("latency median         %.1f ms\n", pct(0.5));
  std::printf("latency p99            %.1f ms\n", pct(0.99));
  std::printf("throughput             %.0f operations/s\n",
              last > first ? replayed / ((last - first) / 1e6) : 0.0);
  return done && lost == 0 && duplicated == 0 && differing == 0 ? 0 : 1;
}
