#pragma once

// A reachability monitor that never probes the network, for tests and benchmarks. The test
// says when the server is reachable (report()), or the monitor gives one answer of its own
// on the frame after its start, as a probe that answers at once.

#include "platform/Clock.h"
#include "platform/device/ReachabilityMonitor.h"

#include <QString>

#include <memory>
#include <optional>

namespace testsupport {

class FakeMonitor : public platform::device::ReachabilityMonitor {
 public:
  // The monitor made last, while it lives.
  static inline FakeMonitor* last = nullptr;

  explicit FakeMonitor(std::optional<bool> answerOnStart = std::nullopt) : answerOnStart_(answerOnStart) { last = this; }
  ~FakeMonitor() override {
    if (last == this) last = nullptr;
  }
  void start(const QString& url) override {
    startedUrl = url;
    running = true;
    if (!answerOnStart_) return;
    platform::Clock::instance().callLater([this, available = *answerOnStart_] { report(available); });
  }
  void stop() override { running = false; }
  bool isRunning() const override { return running; }
  void report(bool available) {
    if (onStatus) onStatus(available);
  }

  QString startedUrl;
  bool running = false;

 private:
  std::optional<bool> answerOnStart_;
};

// Every monitor made from now on waits for the test's report.
inline void useFakeMonitors() {
  platform::device::reachabilityFactory() = [] { return std::make_unique<FakeMonitor>(); };
}

// Every monitor made from now on finds the server unreachable at its start.
inline void useOfflineMonitors() {
  platform::device::reachabilityFactory() = [] { return std::make_unique<FakeMonitor>(false); };
}

}  // namespace testsupport
