#pragma once

// Watches whether the application server can be reached: it probes the host and port of a
// URL (a TCP connection, nothing sent), reports after its first probe and again at every
// change of availability, and probes again at a fixed interval until stopped.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <cstdint>
#include <memory>

class QTcpSocket;

namespace platform::device {

class ReachabilityMonitor {
 public:
  virtual ~ReachabilityMonitor() = default;
  virtual void start(const QString& url) = 0;
  virtual void stop() = 0;
  virtual bool isRunning() const = 0;
  // Called with the availability after the first probe and at every change.
  std::function<void(bool available)> onStatus;
};

class TcpReachabilityMonitor : public ReachabilityMonitor {
 public:
  explicit TcpReachabilityMonitor(double intervalMs = 10000, double timeoutMs = 3000);
  ~TcpReachabilityMonitor() override;
  void start(const QString& url) override;
  void stop() override;
  bool isRunning() const override { return running_; }

 private:
  void probe();
  void finish(bool available);
  double intervalMs_, timeoutMs_;
  QString host_;
  quint16 port_ = 0;
  bool running_ = false;
  bool reported_ = false;
  bool last_ = false;
  std::unique_ptr<QTcpSocket> socket_;
  std::uint64_t timer_ = 0;
  std::uint64_t generation_ = 0;
};

// Makes the monitor the application uses; tests replace it.
using ReachabilityFactory = std::function<std::unique_ptr<ReachabilityMonitor>()>;
ReachabilityFactory& reachabilityFactory();

}  // namespace platform::device
