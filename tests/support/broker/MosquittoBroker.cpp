/*
 * Starts, checks and ends a mosquitto process whose configuration, passwords, sessions and log all
 * sit in one temporary directory. Starting picks a port, writes the configuration, launches the
 * process and polls until a TCP connection succeeds. A restart reuses port and directory, so the
 * address, the logins and the saved sessions carry over. Logins need a running broker, since they
 * are added by changing the password file, signalling the process and then logging in as a client
 * until that works.
 */
#include "MosquittoBroker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <mosquitto.h>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Port 0 lets the system choose. The probe closes on return so that the broker can bind the port;
// another process may grab it in between, which is why start() retries with a new one. 0 means
// failure.
int freeLoopbackPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

std::string currentUserName() {
  if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name;
  return "root";
}

// The second search covers the sbin directories, which a normal user's PATH often leaves out.
std::string findTool(const char* name) {
  QString found = QStandardPaths::findExecutable(name);
  if (found.isEmpty()) found = QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/local/sbin", "/sbin"});
  return found.toStdString();
}

}  // namespace

MosquittoBroker::MosquittoBroker() = default;

// Stops the process before the members go, as destroying dir_ removes the files the broker works
// on.
MosquittoBroker::~MosquittoBroker() { stop(); }

std::string MosquittoBroker::executable() { return findTool("mosquitto"); }

std::string MosquittoBroker::uri() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }

bool MosquittoBroker::isRunning() const { return process_ && process_->state() == QProcess::Running; }

std::string MosquittoBroker::log() const {
  QFile f(dir_.filePath("broker.log"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

void MosquittoBroker::writeConfig() {
  QFile passwords(dir_.filePath("passwd"));
  // Created only when absent, so a restart keeps the logins; the other two files are rewritten at
  // each launch.
  if (!passwords.exists() && passwords.open(QIODevice::WriteOnly)) passwords.close();
  // Everyone reads every document's topics; a client publishes only on the topics of its own
  // user name, so a message's topic names its sender (as the README asks of a broker).
  QFile acl(dir_.filePath("acl"));
  if (acl.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    // The broker puts the client's user name for %u: "ann" may publish on Diagrams/7/ann but not
    // on Diagrams/7/bob.
    acl.write("pattern read Diagrams/#\npattern write Diagrams/+/%u\n");
    acl.close();
  }
  QFile conf(dir_.filePath("mosquitto.conf"));
  conf.open(QIODevice::WriteOnly | QIODevice::Truncate);
  const QByteArray d = dir_.path().toUtf8();
  QByteArray text;
  text += "listener " + QByteArray::number(port_) + " 127.0.0.1\n";
  text += "allow_anonymous false\n";
  text += "password_file " + d + "/passwd\n";
  text += "acl_file " + d + "/acl\n";
  // Sessions and their queued messages survive a restart.
  text += "persistence true\n";
  text += "persistence_location " + d + "/\n";
  text += "max_queued_messages 100000\n";
  // Started as root the broker would switch to its own account and lose access to these
  // files; naming the current user keeps it as it is (for a normal user it changes nothing).
  text += "user " + QByteArray::fromStdString(currentUserName()) + "\n";
  text += "log_dest file " + d + "/broker.log\n";
  text += "log_type error\nlog_type warning\nlog_type notice\n";
  conf.write(text);
}

// On failure process_ may still hold a process, so callers run stop() before the next try.
bool MosquittoBroker::launch() {
  const std::string exe = executable();
  if (exe.empty() || !dir_.isValid()) return false;
  writeConfig();
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_->setStandardOutputFile(QProcess::nullDevice());
  process_->start(QString::fromStdString(exe), {"-c", dir_.filePath("mosquitto.conf")});
  if (!process_->waitForStarted(5000)) return false;
  return waitForPort(5000);
}

bool MosquittoBroker::start() {
  if (isRunning()) return true;
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = freeLoopbackPort();
    if (port_ && launch()) return true;
    stop();
  }
  return false;
}

void MosquittoBroker::stop() {
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning) {
    process_->terminate();
    // The wait leaves time to save the sessions; a killed broker gets no such chance.
    if (!process_->waitForFinished(5000)) {
      process_->kill();
      process_->waitForFinished(2000);
    }
  }
  process_.reset();
}

bool MosquittoBroker::restart() {
  stop();
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (launch()) return true;
    stop();
    QThread::msleep(100);  // the port may still be held by the old process
  }
  return false;
}

bool MosquittoBroker::waitForPort(int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    // A broker that exited, say because its port was taken, ends the wait at once.
    if (!isRunning()) return false;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
    if (s.waitForConnected(200)) {
      s.abort();
      return true;
    }
    QThread::msleep(20);
  }
  return false;
}

bool MosquittoBroker::allow(const std::string& user, const std::string& password) {
  const std::string tool = findTool("mosquitto_passwd");
  if (tool.empty() || !isRunning()) return false;
  QProcess p;
  p.start(QString::fromStdString(tool),
          {"-b", dir_.filePath("passwd"), QString::fromStdString(user), QString::fromStdString(password)});
  if (!p.waitForFinished(10000) || p.exitCode() != 0) return false;
  hasLogins_ = true;
  ::kill(static_cast<pid_t>(process_->processId()), SIGHUP);
  return loginWorks(user, password, 5000);
}

// The reload after SIGHUP is asynchronous, so a refused login is tried again with a fresh client
// until the time is up.
bool MosquittoBroker::loginWorks(const std::string& user, const std::string& password, int timeoutMs) {
  mosquitto_lib_init();
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    mosquitto* m = mosquitto_new(nullptr, true, nullptr);
    // -1 means no answer yet, 0 accepted, above 0 refused. The loop below gives each attempt about
    // a second (20 turns of up to 50 ms).
    int result = -1;
    mosquitto_user_data_set(m, &result);
    mosquitto_connect_callback_set(m, [](mosquitto*, void* data, int rc) { *static_cast<int*>(data) = rc; });
    mosquitto_username_pw_set(m, user.c_str(), password.c_str());
    if (mosquitto_connect(m, "127.0.0.1", port_, 10) == MOSQ_ERR_SUCCESS) {
      for (int i = 0; i < 20 && result < 0; ++i)
        if (mosquitto_loop(m, 50, 1) != MOSQ_ERR_SUCCESS) break;
      mosquitto_disconnect(m);
    }
    mosquitto_destroy(m);
    if (result == 0) return true;
    QThread::msleep(50);
  }
  return false;
}

}  // namespace testsupport
