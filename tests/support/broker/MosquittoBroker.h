#pragma once

// Runs a mosquitto broker for a test: a free loopback port, a configuration of its own that
// listens on 127.0.0.1 only, refuses anonymous clients, lets a client publish only on the
// collaboration topics of its own user name ("Diagrams/<docId>/<user>") and keeps its sessions
// on disk (so a restart loses no session), and a password file written with mosquitto_passwd. Works
// both as root (the broker is told to stay the current user instead of dropping to its
// own account) and as a normal user.

#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace testsupport {

class MosquittoBroker {
 public:
  MosquittoBroker();
  ~MosquittoBroker();

  // Starts the broker and waits until it takes connections; false when it did not come up.
  bool start();
  // Ends the broker as an operator would (SIGTERM): it writes its sessions to disk first.
  void stop();
  // Stops and starts again on the same port with the same files.
  bool restart();
  bool isRunning() const;

  // Adds a login (or changes its password), makes the broker read its password file again
  // and waits until the broker takes that login.
  bool allow(const std::string& user, const std::string& password);

  int port() const { return port_; }
  // "mqtt://127.0.0.1:<port>"
  std::string uri() const;
  // The broker's log so far (for failure messages).
  std::string log() const;
  // Where mosquitto is, or empty when it is not installed.
  static std::string executable();

 private:
  bool launch();
  bool waitForPort(int timeoutMs);
  bool loginWorks(const std::string& user, const std::string& password, int timeoutMs);
  void writeConfig();

  QTemporaryDir dir_;
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
  bool hasLogins_ = false;
};

}  // namespace testsupport
