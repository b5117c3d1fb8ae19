#pragma once

// Starting the editor again while it runs hands the new launch's arguments to the running
// editor instead of starting a second one. The running editor listens on a local socket
// that only the same user can reach; a new launch first tries to deliver its arguments
// there and, when that works, ends.
//
// Message: the arguments as UTF-8 lines, a document path made absolute by the sender, the
// whole message at most 64 KB.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace platform::device {

class LaunchChannel : public QObject {
 public:
  // `name` names the channel; the default is one per user of this machine, or the one
  // DIAGRAMS_LAUNCH_CHANNEL names.
  explicit LaunchChannel(QString name = defaultName());
  ~LaunchChannel() override;

  static QString defaultName();

  // Tries to give the arguments to a running editor; true when one took them.
  bool sendToRunning(const QStringList& arguments, int timeoutMs = 1000);
  // Starts listening; false when the channel cannot be opened (the editor then runs without it).
  bool listen();
  void close();
  bool isListening() const;

  // The arguments of each later launch.
  std::function<void(const QStringList&)> onLaunch;

  static constexpr qint64 MAX_MESSAGE = 64 * 1024;

 private:
  void accept();
  QString name_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace platform::device
