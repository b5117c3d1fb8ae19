/*
 * Finds out whether a server answers by opening a TCP connection to it, and reports changes.
 * start() leads to probe(), whose outcome (connected, error or time-out) goes to finish(), and
 * finish() sets the timer for the next probe until stop(). timer_ holds either the running
 * time-out or the wait between probes, 0 meaning neither. generation_ goes up when a connection is
 * begun, finished or stopped, so a callback carrying an older number does nothing.
 */
#include "platform/device/ReachabilityMonitor.h"

#include "platform/Clock.h"

#include <QTcpSocket>
#include <QUrl>

namespace platform::device {

TcpReachabilityMonitor::TcpReachabilityMonitor(double intervalMs, double timeoutMs)
    : intervalMs_(intervalMs), timeoutMs_(timeoutMs) {}

TcpReachabilityMonitor::~TcpReachabilityMonitor() { stop(); }

void TcpReachabilityMonitor::start(const QString& url) {
  stop();
  QUrl u(url);
  host_ = u.host();
  int defaultPort = u.scheme() == "https" ? 443 : 80;
  port_ = static_cast<quint16>(u.port(defaultPort));
  running_ = true;
  reported_ = false;
  probe();
}

void TcpReachabilityMonitor::stop() {
  running_ = false;
  ++generation_;
  if (timer_) Clock::instance().clear(timer_);
  timer_ = 0;
  if (socket_) {
    socket_->disconnect();
    socket_->abort();
    socket_.release()->deleteLater();
  }
}

void TcpReachabilityMonitor::probe() {
  if (!running_) return;
  if (host_.isEmpty()) {
    // No usable address: the server cannot be reached.
    Clock::instance().callLater([this, g = generation_] {
      if (g == generation_) finish(false);
    });
    return;
  }
  socket_ = std::make_unique<QTcpSocket>();
  std::uint64_t g = ++generation_;
  QObject::connect(socket_.get(), &QTcpSocket::connected, [this, g] {
    if (g == generation_) finish(true);
  });
  QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, [this, g] {
    if (g == generation_) finish(false);
  });
  timer_ = Clock::instance().setTimeout(timeoutMs_, [this, g] {
    timer_ = 0;
    if (g == generation_) finish(false);
  });
  socket_->connectToHost(host_, port_);
}

void TcpReachabilityMonitor::finish(bool available) {
  ++generation_;
  if (timer_) Clock::instance().clear(timer_);
  timer_ = 0;
  if (socket_) {
    socket_->disconnect();
    socket_->abort();
    // This may run inside a signal of this very socket, so the deletion waits for the event loop.
    socket_.release()->deleteLater();
  }
  // last_ starts as false, so without reported_ a failing first probe would go unreported.
  bool changed = !reported_ || available != last_;
  reported_ = true;
  last_ = available;
  if (running_) {
    timer_ = Clock::instance().setTimeout(intervalMs_, [this] {
      timer_ = 0;
      probe();
    });
  }
  // Called last, so that a handler's stop() or start() is not undone by the lines above.
  if (changed && onStatus) onStatus(available);
}

ReachabilityFactory& reachabilityFactory() {
  static ReachabilityFactory factory = [] { return std::make_unique<TcpReachabilityMonitor>(); };
  return factory;
}

}  // namespace platform::device
