// Login, sign-up and logout against the application-server double, which decrypts the
// credential with its own private key and checks all seven lines.
#include "ServerFixture.h"
#include "model/constants/KVEventConstants.h"
#include "server/ServerPaths.h"
#include "server/ValidateLogin.h"
#include "server/services/DocumentFiles.h"

#include <QFile>
#include <QtGlobal>

#include <mutex>

namespace servertest {
namespace {

using model::KVEventConstants;
using server::ValidateLogin;

// Everything written to the debug output while it is alive.
class DebugCapture {
 public:
  // The list behind lines() outlives this object, so it is emptied first. Qt takes a plain
  // function pointer as handler, so the lambda can capture nothing and reaches the list through
  // the static lines().
  DebugCapture() {
    lines().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
      lines().push_back(msg.toStdString());
    });
  }
  // Puts back the handler that was active before, so output after this scope takes its former way
  // again.
  ~DebugCapture() { qInstallMessageHandler(previous_); }
  // One list serves all instances. A second capture made while the first is alive would wipe the
  // lines the first has collected.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  // An empty secret counts as not found, because find("") matches any text. The search goes line
  // by line, so a secret split over two messages is not seen.
  bool contains(const std::string& secret) const {
    for (const std::string& l : lines())
      if (!secret.empty() && l.find(secret) != std::string::npos) return true;
    return false;
  }

 private:
  QtMessageHandler previous_;
};

// Tests drive the one ValidateLogin instance, which carries its state from test to test, so it is
// reset both before and after each of them. A test usually adds an account to the double, calls
// exchange(), and then compares the events, the session model, the double's request log and the
// stored data.
class LoginTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ValidateLogin::instance().reset();
  }
  // Mirrors SetUp(): the login state is reset while the server fixture is still up, and only then
  // is the fixture taken down.
  void TearDown() override {
    ValidateLogin::instance().reset();
    ServerTest::TearDown();
  }
  // Runs one exchange and returns its events.
  std::unique_ptr<EventLog> exchange(const std::function<void()>& start) {
    // The listener must be in place before start() runs, or an event raised during the call itself
    // would be missed.
    auto events = std::make_unique<EventLog>(
        ValidateLogin::instance(),
        std::vector<std::string>{KVEventConstants::EVENT_LOGIN_SUCCESS, KVEventConstants::EVENT_LOGIN_FAILURE,
                                 KVEventConstants::EVENT_LOGOUT_SUCCESS});
    start();
    // An EXPECT and not an ASSERT, since gtest's fatal assertions need a function that returns
    // void. On a timeout the caller still gets the log, with no events in it.
    EXPECT_TRUE(events->waitForAny(15000));
    // The condition never becomes true, so this spends the 50 ms handling events. A wrongly
    // repeated event can then still arrive and spoil a count of 1.
    appserver::waitUntil([] { return false; }, 50);
    return events;
  }
  // A file that cannot be opened reads as empty text, so callers cannot tell a missing file from
  // an empty one.
  std::string userDataText() {
    QFile f(QString::fromStdString(server::paths::userDataFile()));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  // Lets the secure store's answer arrive.
  void settle() { appserver::waitUntil([] { return false; }, 30); }

  // Long enough that the credential takes more than one block of the 1024-bit key.
  const std::string user = "a.very.long.user.name.for.testing+blocks@example-domain.com";
  // In UTF-8 this is 78 bytes, as the two umlauts take two bytes each. With the 59 bytes of the
  // user name that makes 137, more than the 128 bytes of a 1024-bit block. The blanks and the
  // signs + & = / would also be damaged by missing or double URL encoding.
  const std::string password = "pässwörd with blanks + plus & ampersand = equals / and more than fifty bytes";
};

TEST_F(LoginTest, LoginWithACredentialLongerThanOneBlock) {
  server().addAccount(user, password);
  // Installed before the login and alive until the test ends, so it also sees what is written
  // during the key request and while the account data is stored.
  DebugCapture debug;
  auto events = exchange([&] { ValidateLogin::instance().loginUser(user, password, true, false); });
  // Fatal, because everything below needs a finished login. On failure it prints the name of the
  // first event, and the check for an empty list keeps events[0] from being read when nothing
  // arrived.
  ASSERT_EQ(events->count("loginSuccess"), 1) << (events->events.empty() ? "" : events->events[0].first);
  EXPECT_EQ(events->count("loginFailure"), 0);

  model::ManageModel& m = model::ManageModel::instance();
  EXPECT_EQ(m.strUserName, user);
  EXPECT_FALSE(m.strUserId().empty());
  EXPECT_EQ(m.strSessionId.size(), 32u);
  EXPECT_TRUE(ValidateLogin::instance().isLoggedIn);
  platform::Value payload = events->first("loginSuccess");
  EXPECT_EQ(payload["userName"].toText(), user);
  EXPECT_EQ(payload["userId"].toText(), m.strUserId());

  auto log = server().log();
  auto keys = server().requests(*log, "getAuthKeyX.do");
  auto logins = server().requests(*log, "loginX.do");
  // The sizes are asserted before keys[0] and logins[0] are used. They also show that one login
  // costs exactly one key request and one login request.
  ASSERT_EQ(keys.size(), 1u);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_FALSE(appserver::field(keys[0], "query", "cet").empty());
  const std::string pass = appserver::field(logins[0], "query", "pass");
  // One block of a 1024-bit key is 128 bytes, or 256 hex digits, so the length must be a multiple
  // of 256. Zero would pass here too; the next check, at least 2 * 256 = 512, rules that out.
  EXPECT_EQ(pass.size() % 256, 0u);
  EXPECT_GE(pass.size(), 512u) << "the credential should span two blocks";
  EXPECT_EQ(pass.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(appserver::field(logins[0], "query", "mobileApp"), "true");
  EXPECT_EQ(appserver::field(logins[0], "query", "loginApp"), "kvg");
  // The query keys in their order.
  std::vector<std::string> keysInOrder;
  for (pugi::xml_node q : logins[0].children("query")) keysInOrder.push_back(q.attribute("name").value());
  // Comparing whole vectors also catches an extra, a missing or a repeated key, not just a wrong
  // order.
  EXPECT_EQ(keysInOrder, (std::vector<std::string>{"pass", "n", "mobileApp", "loginApp"}));

  // Stored account data: no password in the file, the password in the secure store.
  settle();
  const std::string stored = userDataText();
  EXPECT_NE(stored.find("<username>" + user + "</username>"), std::string::npos) << stored;
  EXPECT_NE(stored.find("<userid>" + m.strUserId() + "</userid>"), std::string::npos);
  // Looks for the plain word, as an element name would contain it. The test password is spelled
  // with umlauts and so cannot cause a match itself.
  EXPECT_EQ(stored.find("password"), std::string::npos);
  EXPECT_EQ(store_.entries[user], password);

  EXPECT_FALSE(debug.contains(password));
  // The first 40 digits are enough to find a log line that holds only the beginning of the
  // credential.
  EXPECT_FALSE(debug.contains(pass.substr(0, 40)));
  // This check has substance because the id was seen to have 32 characters above; contains()
  // answers false for an empty one.
  EXPECT_FALSE(debug.contains(m.strSessionId));
}

// Logout serves as the later request: it needs the session that the login opened, and the double
// notes in the "session" attribute how that session reached it.
TEST_F(LoginTest, LaterRequestsCarryTheSessionCookie) {
  server().addAccount(user, password);
  exchange([&] { ValidateLogin::instance().loginUser(user, password, false, false); });
  exchange([&] { ValidateLogin::instance().logoutUser(); });
  auto log = server().log();
  auto logouts = server().requests(*log, "logoutX.do");
  ASSERT_EQ(logouts.size(), 1u);
  EXPECT_STREQ(logouts[0].attribute("session").value(), "cookie");
  EXPECT_FALSE(appserver::field(logouts[0], "query", "v").empty());
}

// User and password are the same both times, so any difference in "pass" and "n" has to come from
// the exchange itself and not from the input.
TEST_F(LoginTest, TwoLoginsSendDifferentCredentialsAndOneTimeValues) {
  server().addAccount(user, password);
  exchange([&] { ValidateLogin::instance().loginUser(user, password, false, false); });
  exchange([&] { ValidateLogin::instance().loginUser(user, password, false, false); });
  auto log = server().log();
  auto logins = server().requests(*log, "loginX.do");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_NE(appserver::field(logins[0], "query", "pass"), appserver::field(logins[1], "query", "pass"));
  EXPECT_NE(appserver::field(logins[0], "query", "n"), appserver::field(logins[1], "query", "n"));
}

// A good login comes first, so that there is stored data, a held password and a user id which the
// failed attempt could damage.
TEST_F(LoginTest, WrongPasswordFailsWithTheServersTextAndKeepsStoredData) {
  server().addAccount(user, password);
  exchange([&] { ValidateLogin::instance().loginUser(user, password, false, false); });
  settle();
  // Taken after settle(), so that a late write from the first login is not mistaken for a change
  // made by the second.
  const std::string before = userDataText();
  model::ManageModel& m = model::ManageModel::instance();
  const std::string idBefore = m.strUserId();

  auto events = exchange([&] { ValidateLogin::instance().loginUser(user, "wrong", false, false); });
  ASSERT_EQ(events->count("loginFailure"), 1);
  platform::Value failure = events->first("loginFailure");
  EXPECT_EQ(failure["type"].toText(), "Failure");
  EXPECT_EQ(failure["message"].toText(), "Invalid user id or password");
  // Gives a wrong write the time to happen before the file and the store are compared.
  settle();
  EXPECT_EQ(userDataText(), before);
  EXPECT_EQ(store_.entries[user], password);
  EXPECT_EQ(m.strUserId(), idBefore);
}

// The connection is dropped at the first of the two steps. The login must end there, with the
// failed request's own record as the event payload and no credential sent.
TEST_F(LoginTest, KeyRequestFailureReportsTheRecord) {
  server().setFault("getAuthKeyX.do", "drop");
  auto events = exchange([&] { ValidateLogin::instance().loginUser(user, password, false, false); });
  ASSERT_EQ(events->count("loginFailure"), 1);
  server::RequestResultPtr r = result(events->first("loginFailure"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->type, "serverFailure");
  auto log = server().log();
  EXPECT_TRUE(server().requests(*log, "loginX.do").empty());
}

// Each answer has status 0, so the envelope counts as a success and the refusal has to come from
// looking at the key. C0FFEE, for example, is 6 hex digits, only 24 bits.
TEST_F(LoginTest, WeakOrMalformedKeysAreRefusedWithoutSending) {
  const char* answers[] = {
      "<r status=\"0\"><n>1</n><pm>C0FFEE</pm><pe>10001</pe></r>",           // far under 1024 bits
      "<r status=\"0\"><n>1</n><pm>not hex</pm><pe>10001</pe></r>",          // malformed
      "<r status=\"0\"><n>1</n><pm></pm><pe></pe></r>",                      // empty
  };
  for (const char* answer : answers) {
    // Empties the log on each pass, so the check for login requests concerns this answer alone.
    server().clearLog();
    server().setFault("getAuthKeyX.do", "body", "", answer);
    auto events = exchange([&] { ValidateLogin::instance().loginUser(user, password, false, false); });
    // Non-fatal, so the remaining answers are still tried; the streamed text tells which one
    // failed.
    EXPECT_EQ(events->count("loginFailure"), 1) << answer;
    auto log = server().log();
    EXPECT_TRUE(server().requests(*log, "loginX.do").empty()) << answer;
  }
}

TEST_F(LoginTest, SignUpFollowedByLogin) {
  auto events = exchange([&] { ValidateLogin::instance().registerUser(user, password, false, false); });
  // exchange() may return before the login that follows the sign-up has ended. The log is still
  // listening, so this waits for the outcome, and returns at once if it is already there.
  appserver::waitUntil([&] { return events->count("loginSuccess") + events->count("loginFailure") > 0; });
  ASSERT_EQ(events->count("loginSuccess"), 1);
  EXPECT_EQ(events->count("loginFailure"), 0);
  EXPECT_EQ(model::ManageModel::instance().strUserName, user);

  auto log = server().log();
  std::vector<std::string> order;
  for (pugi::xml_node r : log->child("log").children("request")) order.push_back(r.attribute("endpoint").value());
  // The key is requested twice: the login after the sign-up fetches its own and does not reuse the
  // first one.
  EXPECT_EQ(order, (std::vector<std::string>{"getAuthKeyX.do", "registerMobileUserX.do", "getAuthKeyX.do", "loginX.do"}));
  auto signup = server().requests(*log, "registerMobileUserX.do");
  EXPECT_EQ(appserver::field(signup[0], "query", "email"), user);
  std::vector<std::string> keys;
  for (pugi::xml_node q : signup[0].children("query")) keys.push_back(q.attribute("name").value());
  EXPECT_EQ(keys, (std::vector<std::string>{"email", "pass", "n", "mobileApp", "loginApp"}));
  // The registration state must be over after the automatic login, or the next plain login could
  // be taken for a sign-up.
  EXPECT_FALSE(ValidateLogin::instance().isRegistration());
}

// The account exists beforehand, so the double refuses the sign-up. Although the password would be
// right, no login may follow.
TEST_F(LoginTest, RefusedSignUpLogsNobodyIn) {
  server().addAccount(user, password);
  auto events = exchange([&] { ValidateLogin::instance().registerUser(user, password, false, false); });
  ASSERT_EQ(events->count("loginFailure"), 1);
  EXPECT_EQ(events->count("loginSuccess"), 0);
  EXPECT_EQ(events->first("loginFailure")["message"].toText(), "User already exists.");
  EXPECT_TRUE(model::ManageModel::instance().strUserName.empty());
  auto log = server().log();
  EXPECT_TRUE(server().requests(*log, "loginX.do").empty());
}

// Here the refusal comes as a constraint violation and not as a plain failure; its text must reach
// the listener just the same.
TEST_F(LoginTest, SignUpConstraintViolationReportsTheServersText) {
  server().setFault("registerMobileUserX.do", "constraint", "", "Address taken");
  auto events = exchange([&] { ValidateLogin::instance().registerUser(user, password, false, false); });
  ASSERT_EQ(events->count("loginFailure"), 1);
  EXPECT_EQ(events->first("loginFailure")["message"].toText(), "Address taken");
}

TEST_F(LoginTest, LogoutForgetsUserAndSessionButKeepsStoredData) {
  server().addAccount(user, password);
  exchange([&] { ValidateLogin::instance().loginUser(user, password, false, false); });
  // Lets the account data be written before the logout, so the last check is about data that the
  // logout left alone.
  settle();
  auto events = exchange([&] { ValidateLogin::instance().logoutUser(); });
  ASSERT_EQ(events->count("logoutSuccess"), 1);
  model::ManageModel& m = model::ManageModel::instance();
  EXPECT_TRUE(m.strUserName.empty());
  EXPECT_TRUE(m.strUserId().empty());
  EXPECT_TRUE(m.strSessionId.empty());
  EXPECT_FALSE(ValidateLogin::instance().isLoggedIn);
  // Logout empties the session model only; the user name remains in the file.
  EXPECT_NE(userDataText().find(user), std::string::npos);
}

TEST_F(LoginTest, FailedLogoutStillLogsOutLocally) {
  server().addAccount(user, password);
  exchange([&] { ValidateLogin::instance().loginUser(user, password, false, false); });
  // Set only after the login, so that just the logout request is lost. The user must not stay
  // logged in because the server could not be reached.
  server().setFault("logoutX.do", "drop");
  auto events = exchange([&] { ValidateLogin::instance().logoutUser(); });
  EXPECT_EQ(events->count("logoutSuccess"), 1);
  EXPECT_TRUE(model::ManageModel::instance().strUserName.empty());
}

// storeDBLogin() marks the user as logged in without any exchange. updateLoginStatus() is called
// without credentials, so the login it runs has to use the ones handed over before.
TEST_F(LoginTest, RestoredLoginLogsInAgainWithHeldCredentials) {
  server().addAccount(user, password);
  ValidateLogin::instance().storeDBLogin(user, password);
  EXPECT_TRUE(ValidateLogin::instance().isLoggedIn);
  auto events = exchange([&] { ValidateLogin::instance().updateLoginStatus(); });
  EXPECT_EQ(events->count("loginSuccess"), 1);
  EXPECT_TRUE(ValidateLogin::instance().isSave());
  EXPECT_TRUE(ValidateLogin::instance().isEncrypted());
}

TEST_F(LoginTest, WithoutAKeychainThePasswordIsNotRemembered) {
  // Must be set before the login, which is when the password would be stored. It may then appear
  // neither in the store nor, as a fallback, in the file.
  store_.available = false;
  server().addAccount(user, password);
  exchange([&] { ValidateLogin::instance().loginUser(user, password, true, false); });
  settle();
  EXPECT_TRUE(store_.entries.empty());
  EXPECT_EQ(userDataText().find(password), std::string::npos);
}

// The file is prepared with a foreign element and a clear-text password. A login has to update it
// in place: the theme stays, the password element's text goes.
TEST_F(LoginTest, ExistingUserDataKeepsItsOtherElements) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("userInfo");
  root.append_child("theme").text().set("dark");
  root.append_child("password").text().set("old clear text");
  ASSERT_TRUE(server::host::files().writeXMLFile(server::paths::userDataFile(), root));
  server().addAccount(user, password);
  exchange([&] { ValidateLogin::instance().loginUser(user, password, false, false); });
  const std::string stored = userDataText();
  EXPECT_NE(stored.find("<theme>dark</theme>"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("old clear text"), std::string::npos);
}

// A plain TEST without fixture or server, as the constructor throws before any of that matters.
// FAIL() is reached only if it returns normally; an exception of another type passes the handler
// and is reported by gtest.
TEST(LoginSingleton, OtherConstructionFails) {
  model::SingletonKey other;
  try {
    ValidateLogin login(other);
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Invalid Singleton access.  Use ValidateLogin._instance");
  }
}

}  // namespace
}  // namespace servertest
