/*
 * Runs the application-server double as a child process and drives it over its HTTP control
 * endpoints. A successful start() learns the port from the child's standard output, and baseUrl()
 * builds on that port, so it has to come before any control call. The helpers for accounts,
 * documents, faults, log and state all go through control(), which posts a request and parses
 * nothing; they read its XML answer with pugixml where they need one. Waiting is done in
 * waitUntil(), which keeps the Qt event loop turning so that replies can arrive on the same
 * thread.
 */
#include "AppServerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace appserver {

namespace {

// Escapes the separators too, so "a&b=c" becomes "a%26b%3Dc" and cannot split a form field.
std::string encode(const std::string& s) {
  // Byte for byte: a field may carry a binary answer for the double to send.
  return QByteArray::fromStdString(s).toPercentEncoding().toStdString();
}

}  // namespace

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. Other events of this thread are handled during the wait, so callers' slots and timers may
// run inside it.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
  }
  return true;
}

AppServerProcess::AppServerProcess() : nam_(std::make_unique<QNetworkAccessManager>()) {}

AppServerProcess::~AppServerProcess() { stop(); }

bool AppServerProcess::start(bool tls) {
  // A second start() replaces the running double, and port_ is back at 0 until a new port is read.
  stop();
  tls_ = tls;
  process_ = std::make_unique<QProcess>();
  process_->setProgram(QStringLiteral(APPSERVER_DOUBLE_PATH));
  QStringList args{"--port", "0"};
  if (tls) args << "--tls";
  process_->setArguments(args);
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  process_->start();
  if (!process_->waitForStarted(10000)) return false;
  QByteArray line;
  bool ok = waitUntil(
      [&] {
        // Output may arrive in pieces, so it is gathered until a newline completes the line; a
        // child that exits early ends the wait as well.
        line += process_->readAllStandardOutput();
        return line.contains('\n') || process_->state() == QProcess::NotRunning;
      },
      15000);
  if (!ok || !line.startsWith("PORT ")) return false;
  // For "PORT 4567\n" the newline is at index 9, so 4 characters are taken from index 5. Text that
  // is no number gives 0, which counts as failure.
  port_ = line.mid(5, line.indexOf('\n') - 5).trimmed().toInt();
  return port_ > 0;
}

// Does nothing without a process, so repeated calls and the destructor after an explicit stop are
// harmless. A child that ignores the polite request for 5 seconds is killed.
void AppServerProcess::stop() {
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning) {
    process_->closeWriteChannel();
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
      process_->kill();
      process_->waitForFinished(5000);
    }
  }
  process_.reset();
  port_ = 0;
}

bool AppServerProcess::isRunning() const { return process_ && process_->state() == QProcess::Running; }

std::string AppServerProcess::baseUrl() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string AppServerProcess::control(const std::string& name, const Fields& fields, const std::string& body) {
  std::string url = baseUrl() + "__control/" + name;
  std::string form;
  for (const auto& [k, v] : fields) form += (form.empty() ? "" : "&") + encode(k) + "=" + encode(v);
  // With a body, the fields move to the query string, since the body takes the place of the form.
  QNetworkRequest request(QUrl(QString::fromStdString(url + (body.empty() ? "" : "?" + form))));
  request.setHeader(QNetworkRequest::ContentTypeHeader, body.empty() ? "application/x-www-form-urlencoded" : "text/xml");
  QNetworkReply* reply = nam_->post(request, QByteArray::fromStdString(body.empty() ? form : body));
  // The control channel trusts the double's own certificate; the application never does.
  if (tls_) reply->ignoreSslErrors();
  bool done = waitUntil([reply] { return reply->isFinished(); }, 10000);
  // A timeout and a network or HTTP error both give an empty string, just as an empty answer does.
  std::string answer = done && reply->error() == QNetworkReply::NoError ? reply->readAll().toStdString() : std::string();
  if (!done) reply->abort();
  reply->deleteLater();
  return answer;
}

std::string AppServerProcess::addAccount(const std::string& email, const std::string& password) {
  pugi::xml_document doc;
  // An empty or unparsable answer leaves null nodes, which pugixml reads as empty text, so the
  // returned id is then empty.
  doc.load_string(control("account", {{"email", email}, {"password", password}}).c_str());
  return doc.child("account").attribute("id").value();
}

std::string AppServerProcess::addDocument(const Fields& fields) {
  pugi::xml_document doc;
  doc.load_string(control("document", fields).c_str());
  return doc.child("doc").attribute("id").value();
}

void AppServerProcess::setFault(const std::string& endpoint, const std::string& kind, const std::string& code,
                                const std::string& msg, int delayMs, int times) {
  control("fault", {{"endpoint", endpoint},
                    {"kind", kind},
                    {"code", code},
                    {"msg", msg},
                    {"delay", std::to_string(delayMs)},
                    {"times", std::to_string(times)}});
}

std::unique_ptr<pugi::xml_document> AppServerProcess::log() {
  auto doc = std::make_unique<pugi::xml_document>();
  doc->load_string(control("log").c_str());
  return doc;
}

// The returned nodes point into `log`, which must outlive them; they keep the order of the log.
std::vector<pugi::xml_node> AppServerProcess::requests(const pugi::xml_document& log, const std::string& endpoint) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node r : log.child("log").children("request"))
    if (endpoint == r.attribute("endpoint").value()) out.push_back(r);
  return out;
}

std::unique_ptr<pugi::xml_document> AppServerProcess::documentState(const std::string& docId) {
  auto doc = std::make_unique<pugi::xml_document>();
  doc->load_string(control("docstate", {{"docId", docId}}).c_str());
  return doc;
}

// The first match wins, and a missing field looks the same as one with an empty value.
std::string field(const pugi::xml_node& request, const char* kind, const std::string& name) {
  for (pugi::xml_node f : request.children(kind))
    if (name == f.attribute("name").value()) return f.attribute("value").value();
  return {};
}

}  // namespace appserver
