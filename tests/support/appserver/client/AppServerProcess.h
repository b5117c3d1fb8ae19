#pragma once

// Runs the application-server double for a test: starts it on a free loopback port,
// drives its control endpoints and reads its request log. Control calls travel on a
// network manager of their own, so they never touch the application's cookies.

#include <QProcess>

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace appserver {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Runs the event loop until the condition holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

class AppServerProcess {
 public:
  AppServerProcess();
  ~AppServerProcess();

  // Starts the double and waits for its port; false when it did not come up.
  // `tls`: https with a self-signed certificate that the application must refuse.
  bool start(bool tls = false);
  void stop();
  bool isRunning() const;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/"
  std::string baseUrl() const;

  // POSTs to "/__control/<name>" and returns the answer text (empty on failure).
  std::string control(const std::string& name, const Fields& fields = {}, const std::string& body = {});

  std::string addAccount(const std::string& email, const std::string& password);
  std::string addDocument(const Fields& fields);
  // kind: failure, constraint, nonxml, text, empty, http, drop, slow, noanswer, none.
  void setFault(const std::string& endpoint, const std::string& kind, const std::string& code = {},
                const std::string& msg = {}, int delayMs = 0, int times = -1);
  void clearFault(const std::string& endpoint) { setFault(endpoint, "none"); }
  void reset() { control("reset"); }
  // The capabilities answer names this broker ("mqtt://host:port") from now on.
  void setBroker(const std::string& uri) { control("broker", {{"uri", uri}}); }

  // Every request the double received, as <log><request .../>...</log>.
  std::unique_ptr<pugi::xml_document> log();
  // The requests to one endpoint, in order.
  std::vector<pugi::xml_node> requests(const pugi::xml_document& log, const std::string& endpoint);
  void clearLog() { control("clearlog"); }
  std::unique_ptr<pugi::xml_document> documentState(const std::string& docId);

 private:
  std::unique_ptr<QProcess> process_;
  std::unique_ptr<QNetworkAccessManager> nam_;
  int port_ = 0;
  bool tls_ = false;
};

// The value of a logged query or form field, or empty.
std::string field(const pugi::xml_node& request, const char* kind, const std::string& name);

}  // namespace appserver
