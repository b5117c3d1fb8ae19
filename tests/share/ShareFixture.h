#pragma once

// The sharing and contacts screens against the application-server double: a logged-in
// owner, a server document, a stage to put the screens on, the tips they report and the
// browser pages they open.

#include "ServerFixture.h"
#include "components/CustomImageLoader.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "platform/EventDispatcher.h"
#include "platform/net/UrlEncoding.h"
#include "server/NetworkPictureLoader.h"
#include "server/ServerServices.h"
#include "server/services/Browser.h"
#include "server/services/FilePicker.h"
#include "skins/DarkTheme.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace sharetest {

struct Tip {
  std::string type, message;
  bool operator==(const Tip&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Tip& t) { return os << "[" << t.type << "] " << t.message; }

class RecordingBrowser : public server::host::Browser {
 public:
  void openUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// Answers every pick with the path it holds (none: a cancel).
class FixedPicker : public server::host::FilePicker {
 public:
  void browse(const std::vector<server::host::FileFilter>& f, std::function<void(std::optional<std::string>)> done) override {
    filters = f;
    auto p = path;
    QMetaObject::invokeMethod(qApp, [done, p] { done(p); }, Qt::QueuedConnection);
  }
  std::optional<std::string> path;
  std::vector<server::host::FileFilter> filters;
};

class ShareTest : public servertest::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    skins::registerDarkTheme();
    server::registerServices();
    server::NetworkPictureLoader::instance().clearCache();
    components::CustomImageLoader::setPictureLoader(server::NetworkPictureLoader::instance().loader());
    server::host::setBrowser(&browser);
    server::host::setFilePicker(&picker);
    model::ManageModel::instance().intProfileImageSize = 300;
    stage = std::make_unique<QWidget>();
    stage->resize(1024, 700);
    stage->show();
  }
  void TearDown() override {
    stage.reset();
    server::host::setBrowser(nullptr);
    server::host::setFilePicker(nullptr);
    model::ManageModel::instance().strDocId.clear();
    ServerTest::TearDown();
  }

  // An account with contacts, logged in; the user name becomes the session's.
  void logInAs(const std::string& user, const std::string& contacts = {}) {
    server().control("account", {{"email", user}, {"password", "pw"}, {"contacts", contacts}});
    servertest::EventLog events(server::ValidateLogin::instance(), {"loginSuccess", "loginFailure"});
    server::ValidateLogin::instance().loginUser(user, "pw", false, false);
    ASSERT_TRUE(events.waitForAny());
    ASSERT_EQ(events.count("loginSuccess"), 1);
  }
  // A server document owned by `owner`, shared as given; its id.
  std::string serverDoc(const std::string& owner, const appserver::Fields& more = {}) {
    appserver::Fields f{{"name", "Team Plan"}, {"owner", owner}};
    f.insert(f.end(), more.begin(), more.end());
    std::string answer = server().addDocument(f);
    return answer;
  }
  // Collects the "userAlert" reports that reach the dispatcher.
  void collectTips(platform::EventDispatcher& from) {
    from.addEventListener(
        model::KVEventConstants::EVENT_USER_ALERT,
        [this](platform::Event& e) { tips.push_back({e.data()["type"].toText(), e.data()["message"].toText()}); }, this);
  }
  // Spins the event loop for a while of real time.
  static void settle(int ms = 150) {
    appserver::waitUntil([] { return false; }, ms);
  }
  static bool waitFor(const std::function<bool()>& c, int ms = 8000) { return appserver::waitUntil(c, ms); }
  static void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    settle(30);
  }
  std::vector<pugi::xml_node> requestsTo(const std::string& endpoint) {
    log_ = server().log();
    return server().requests(*log_, endpoint);
  }

  std::unique_ptr<QWidget> stage;
  std::vector<Tip> tips;
  RecordingBrowser browser;
  FixedPicker picker;
  std::unique_ptr<pugi::xml_document> log_;
};

}  // namespace sharetest
