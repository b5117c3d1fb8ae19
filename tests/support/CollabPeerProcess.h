#pragma once

// Drives one collaborator process (tests/support/collabpeer: the real collaboration client
// and edit operations on a canvas page of its own) by lines: it prints what it sees
// ("ready", "subscribed", "online 1", "replayed MoveOperation a", "progress 500", ...) and
// takes commands ("open", "move a 300 320", "dump <file>", "quit", ...) on its input. The
// program's path is COLLAB_PEER_PATH, which the test or benchmark target defines.

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

class CollabPeerProcess {
 public:
  struct Options {
    std::string user, doc, broker;
    std::string users;    // every user of the document, comma-separated
    std::string session;  // the broker password
    QString page;         // the page file to start from; none for the collaborator's own
    QStringList extra;    // further arguments
    int quitWaitMs = 10000;
  };

  explicit CollabPeerProcess(const Options& o) : quitWaitMs_(o.quitWaitMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("COLLAB_PEER_SESSION", QString::fromStdString(o.session));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
      while (process.canReadLine()) {
        std::string line = process.readLine().trimmed().toStdString();
        if (line.rfind("progress ", 0) == 0) progress = std::atoi(line.c_str() + 9);
        lines.push_back(std::move(line));
      }
    });
    QStringList args{"--user", QString::fromStdString(o.user), "--doc", QString::fromStdString(o.doc),
                     "--broker", QString::fromStdString(o.broker), "--users", QString::fromStdString(o.users)};
    if (!o.page.isEmpty()) args << "--page" << o.page;
    process.start(COLLAB_PEER_PATH, args + o.extra);
  }
  ~CollabPeerProcess() {
    if (process.state() == QProcess::NotRunning) return;
    send("quit");
    if (!process.waitForFinished(quitWaitMs_)) process.kill();
  }
  CollabPeerProcess(const CollabPeerProcess&) = delete;
  CollabPeerProcess& operator=(const CollabPeerProcess&) = delete;

  void send(const std::string& line) {
    process.write(QByteArray::fromStdString(line + "\n"));
    process.waitForBytesWritten(1000);
  }
  bool hasLine(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  // A line that starts with the prefix.
  bool has(const std::string& prefix) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  int count(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // The first line with the prefix, or empty.
  std::string find(const std::string& prefix) const {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return l;
    return {};
  }
  // The process's resident memory in kB (0 when unknown).
  long rssKb() const {
    QFile f(QString("/proc/%1/status").arg(process.processId()));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
  }

  QProcess process;
  std::vector<std::string> lines;
  // The number of the last "progress <n>" line.
  int progress = 0;

 private:
  int quitWaitMs_;
};

}  // namespace testsupport
