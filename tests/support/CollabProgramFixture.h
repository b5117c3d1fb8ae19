#pragma once

// The program as main() starts it, against the application-server double and a real broker
// of its own (both started for each test): Ann and Bob have accounts, and Ann's server
// document "Plan" (one rectangle "a") is shared with Bob. For a test folder whose executable
// links `app`, `appserver_client` and `broker_fixture`.

#include "AppServerProcess.h"
#include "MosquittoBroker.h"
#include "support/WindowDriver.h"

#include "app/Program.h"
#include "control/CreateLayout.h"
#include "model/ManageModel.h"
#include "platform/Clock.h"
#include "server/ValidateLogin.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace collabtest {

inline const std::string kAnn = "ann@example.com";
inline const std::string kBob = "bob@example.com";

inline const char* const kPlanPage =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style type=\"text/css\"/><defs id=\"Patterns_And_Gradients\"/>"
    "<g kv:id=\"0\" kv:name=\"page\"/>"
    "<svg kv:id=\"a\" type=\"shape\" name=\"Rectangle\" x=\"100\" y=\"100\" width=\"120\" height=\"80\" "
    "gluepoints=\"0,40 60,0 120,40 60,80\"><g transform=\"translate(0,0)\"><g transform=\"translate(0,0)\">"
    "<rect width=\"120\" height=\"80\" fill=\"#FFFFFF\" stroke=\"#000000\"/></g></g></svg></svg>";

// Runs the event loop (and the program's hand-moved clock) until the condition holds or
// `ms` of wall time have passed.
inline bool waitFor(const std::function<bool()>& condition, int ms = 15000) {
  QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    platform::Clock::instance().advance(20);
  }
  return true;
}

class CollabProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(appServer.start());
    ASSERT_TRUE(broker.start()) << broker.log();
    appServer.setBroker(broker.uri());
    appServer.addAccount(kAnn, "ann pw");
    appServer.addAccount(kBob, "bob pw");
    docId = appServer.addDocument({{"name", "Plan"}, {"owner", kAnn}, {"stamp", "rev-1"}, {"users", kBob},
                                   {"read", "true"}, {"edit", "true"}, {"content", kPlanPage}});
    ASSERT_FALSE(docId.empty());
  }
  void TearDown() override {
    ui.reset();
    program.reset();
    platform::Clock::instance().setManual(false);
  }

  // Starts the program against the double and waits for the document list and the
  // capabilities (which name the broker).
  void startProgram() {
    app::StartOptions options;
    options.serverAddress = QString::fromStdString(appServer.baseUrl());
    options.manualClock = true;
    program = app::startProgram(options);
    ui.emplace(program->window());
    ASSERT_TRUE(waitFor([] {
      return control::CreateLayout::instance().docListView() && model::ManageModel::instance().arrChannels.has_value();
    }));
  }

  // Logs the program's session in as the user; the session id the server gave.
  std::string login(const std::string& user, const std::string& password) {
    bool done = false;
    auto& l = server::ValidateLogin::instance();
    l.addEventListener("loginSuccess", [&](platform::Event&) { done = true; }, this);
    l.addEventListener("loginFailure", [&](platform::Event&) { done = true; }, this);
    l.loginUser(user, password, false, false);
    EXPECT_TRUE(waitFor([&] { return done; }));
    l.removeEventListeners(this);
    EXPECT_TRUE(l.isLoggedIn) << user;
    return model::ManageModel::instance().strSessionId;
  }
  // Logs in as each user in turn, ending with the last one: their session ids, in order.
  // Each user's session stays open on the server when the next one logs in.
  std::vector<std::string> loginInTurn(const std::vector<std::pair<std::string, std::string>>& users) {
    std::vector<std::string> sessions;
    for (size_t i = 0; i < users.size(); ++i) {
      if (i > 0) {
        server::ValidateLogin::instance().reset();
        model::ManageModel::instance().resetAccount();
      }
      sessions.push_back(login(users[i].first, users[i].second));
    }
    return sessions;
  }

  appserver::AppServerProcess appServer;
  testsupport::MosquittoBroker broker;
  std::string docId;
  std::unique_ptr<app::Program> program;
  std::optional<WindowDriver> ui;
};

}  // namespace collabtest
