// What hostile answers cost the client: for each, how long until the request ends and how
// the resident memory moves (now, and the process's peak so far). Runs against the
// application-server double on a loopback port, with the network in real time.
//
//   an answer dripped one byte every 100 ms, under a 10 s request limit
//   a 300 MB XML answer, its length announced, and the same unannounced
//   six 5,000 × 5,000 pictures of 75 KB each, kept decoded as the frames showing them keep them

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppServerProcess.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "server/DataController.h"
#include "server/NetworkPictureLoader.h"
#include "server/RequestResult.h"

namespace {

long peakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

long residentMb() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * 4096 / (1024 * 1024) : -1;
}

void row(const char* what, qint64 ms, long before, const std::string& outcome) {
  std::printf("%-44s %8lld ms   resident %4ld -> %4ld MB   peak %4ld MB   %s\n", what,
              static_cast<long long>(ms), before, residentMb(), peakMb(), outcome.c_str());
  std::fflush(stdout);
}

// One envelope request; the outcome as "Success" or the failure kind.
std::string envelope(const std::string& url, qint64& ms) {
  server::DataController request;
  std::string outcome;
  request.addEventListener(model::KVEventConstants::EVENT_REQ_RESULT, [&outcome](platform::Event& e) {
    server::RequestResultPtr r = server::resultOf(e.data());
    outcome = !r ? "none" : r->result == "Success" ? "Success" : r->type;
  });
  QElapsedTimer clock;
  clock.start();
  request.send(url);
  appserver::waitUntil([&] { return !outcome.empty(); }, 120000);
  ms = clock.elapsed();
  return outcome.empty() ? "still under way" : outcome;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  appserver::AppServerProcess server;
  if (!server.start()) {
    std::fprintf(stderr, "the application-server double did not start\n");
    return 1;
  }
  model::ManageModel& m = model::ManageModel::instance();
  m.appBaseURL = server.baseUrl();
  m.isNetStatus = true;
  m.intUploadWaitTime = 10;
  const std::string url = server.baseUrl() + "getAppsInfoX.do";
  qint64 ms = 0;
  envelope(url, ms);  // the connection and the client's first-use costs

  long before = residentMb();
  server.setFault("getAppsInfoX.do", "drip", "",
                  "<response status=\"0\">" + std::string(400, ' ') + "</response>", 100, 1);
  std::string outcome = envelope(url, ms);
  row("answer dripped a byte every 100 ms", ms, before, outcome);

  for (const char* chunked : {"", "chunked"}) {
    before = residentMb();
    server.setFault("getAppsInfoX.do", "huge", "300", chunked, 0, 1);
    outcome = envelope(url, ms);
    row(*chunked ? "300 MB answer, length unannounced" : "300 MB answer, length announced", ms, before,
        outcome);
  }

  // Each picture is kept decoded, as the frame that shows it keeps it.
  std::vector<QImage> kept;
  std::vector<std::shared_ptr<void>> loads;
  int ended = 0;
  before = residentMb();
  server.setFault("getProfileImage.do", "picture", "5000x5000");
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 6; ++i) {
    loads.push_back(server::NetworkPictureLoader::instance().loader()(
        server.baseUrl() + "getProfileImage.do?email=u" + std::to_string(i) + "%40example.com",
        [&](const QByteArray& bytes) {
          kept.push_back(QImage::fromData(bytes));
          ++ended;
        },
        [&] { ++ended; }));
  }
  appserver::waitUntil([&] { return ended == 6; }, 120000);
  row("six 5,000 x 5,000 pictures of 75 KB", clock.elapsed(), before,
      std::to_string(kept.size()) + " of 6 decoded");
  return 0;
}
