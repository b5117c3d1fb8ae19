#pragma once

// Runs the real client against the application-server double on a loopback port. The
// double is started once per test suite and emptied before each test.

#include "SuiteDouble.h"
#include "model/ManageModel.h"
#include "platform/Clock.h"
#include "platform/EventDispatcher.h"
#include "platform/net/CredentialStore.h"
#include "server/RequestResult.h"
#include "server/ServerServices.h"
#include "server/ValidateLogin.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QRandomGenerator>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servertest {

// Records every event of the given types sent on a dispatcher.
class EventLog {
 public:
  EventLog(platform::EventDispatcher& target, const std::vector<std::string>& types) : target_(target) {
    for (const std::string& t : types)
      target.addEventListener(
          t, [this](platform::Event& e) { events.emplace_back(e.type(), e.data()); }, this);
  }
  ~EventLog() { target_.removeEventListeners(this); }
  bool waitForAny(int timeoutMs = 10000) {
    return appserver::waitUntil([this] { return !events.empty(); }, timeoutMs);
  }
  bool waitFor(const std::string& type, int timeoutMs = 10000) {
    return appserver::waitUntil([this, &type] { return count(type) > 0; }, timeoutMs);
  }
  int count(const std::string& type) const {
    int n = 0;
    for (const auto& e : events) n += e.first == type;
    return n;
  }
  platform::Value first(const std::string& type) const {
    for (const auto& e : events)
      if (e.first == type) return e.second;
    return {};
  }
  std::vector<std::pair<std::string, platform::Value>> events;

 private:
  platform::EventDispatcher& target_;
};

// Repeatable bytes that do not compress, for archives of a chosen size.
inline QByteArray randomBytes(qsizetype n, quint32 seed) {
  QByteArray b(n, '\0');
  QRandomGenerator g(seed);
  for (qsizetype i = 0; i < n; ++i) b[i] = static_cast<char>(g.generate() & 0xFF);
  return b;
}

class ServerTest : public appserver::SuiteDouble<::testing::Test> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(double_ && double_->isRunning());
    double_->reset();
    // The request factory, as the program registers it at start.
    server::registerServices();
    platform::net::setCredentialStore(&store_);
    model::ManageModel& m = model::ManageModel::instance();
    m.appBaseURL = double_->baseUrl();
    m.isNetStatus = true;
    m.strAppType = "kvg";
    m.resetAccount();
    m.intUploadWaitTime = 0;
    QDir(QString::fromStdString(m.appStorageDirectory())).removeRecursively();
  }
  void TearDown() override {
    platform::Clock::instance().setManual(false);
    platform::net::setCredentialStore(nullptr);
  }

  appserver::AppServerProcess& server() { return *double_; }

  // Gives `user` an account on the double (password "pw") and logs in with it: the number
  // of "loginSuccess" reports, or -1 when the login service answered nothing.
  int logIn(const std::string& user) {
    server().addAccount(user, "pw");
    EventLog events(server::ValidateLogin::instance(), {"loginSuccess", "loginFailure"});
    server::ValidateLogin::instance().loginUser(user, "pw", false, false);
    if (!events.waitForAny()) return -1;
    return events.count("loginSuccess");
  }
  static server::RequestResultPtr result(const platform::Value& v) { return server::resultOf(v); }

  platform::net::MemoryCredentialStore store_;
};

}  // namespace servertest
