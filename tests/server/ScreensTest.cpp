// The login panel, the sign-up screen and the server-name panel, driven by real input
// events; the login and sign-up run against the application-server double.
#include "ServerFixture.h"
#include "components/framework/Controls.h"
#include "model/constants/KVEventConstants.h"
#include "server/ValidateLogin.h"
#include "skins/DarkTheme.h"
#include "server/services/Browser.h"
#include "server/ui/PopupFileNew.h"
#include "server/ui/PopupLogin.h"
#include "server/ui/RegisterView.h"
#include "server/ui/ScreenTips.h"

#include <QLineEdit>
#include <QTest>

namespace servertest {
namespace {

using server::PopupLogin;
using server::RegisterView;

// Drives the screens with key and mouse events and checks what reaches the user and the server.
// Tips arrive through an observer and are compared as key and message pairs, link clicks end in a
// recording browser, and requests are read from the double's log. ScreensTest installs these hooks
// and SignUpTest builds on it. Checks made before any request can be read straight after the
// click, while tests that reach the server first wait for a success event or for the busy flag to
// clear.
struct Tip {
  std::string key, message;
  bool operator==(const Tip&) const = default;
};
// Lets a failed comparison print the tips as text. It has to stay in the namespace of Tip for the
// test library to find it.
std::ostream& operator<<(std::ostream& os, const Tip& t) { return os << t.key << " / " << t.message; }

// Takes the place of the real browser, so a link click opens nothing and its address is kept in
// click order.
class RecordingBrowser : public server::host::Browser {
 public:
  void openUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class ScreensTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    skins::registerDarkTheme();
    // ValidateLogin is shared by the whole process, so it is reset before and after each test to
    // keep one test's login out of the next.
    server::ValidateLogin::instance().reset();
    server::ui::setTipObserver([this](const std::string& k, const std::string& m) { tips.push_back({k, m}); });
    server::host::setBrowser(&browser);
  }
  // The tip observer and the browser pointer both lead into this fixture, so they are removed
  // before it is destroyed.
  void TearDown() override {
    server::ui::setTipObserver(nullptr);
    server::host::setBrowser(nullptr);
    server::ValidateLogin::instance().reset();
    ServerTest::TearDown();
  }
  // Sends key events to the inner line edit, so character filters and edit handlers react as they
  // do to a user.
  static void type(components::TextInput* input, const QString& text) {
    input->textDisplay()->setFocus();
    QTest::keyClicks(input->textDisplay(), text);
  }
  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
  // The size is fixed because the layout checks count on a width of 390. validateNow runs the
  // layout at once, so positions can be read and buttons clicked straight away. The panel is
  // destroyed at the end of the test body, before TearDown removes the hooks.
  std::unique_ptr<PopupLogin> openLogin() {
    auto panel = std::make_unique<PopupLogin>();
    panel->resize(390, 185);
    panel->show();
    panel->validateNow();
    return panel;
  }
  std::vector<Tip> tips;
  RecordingBrowser browser;
};

TEST_F(ScreensTest, LoginPanelLayoutAndLinks) {
  auto panel = openLogin();
  EXPECT_TRUE(panel->txtUserId()->text().empty());
  EXPECT_TRUE(panel->txtPassword()->text().empty());
  EXPECT_FALSE(panel->chkRemember()->selected());
  EXPECT_EQ(panel->txtPassword()->textDisplay()->echoMode(), QLineEdit::Password);
  // Inputs stretch to the right padding; Login and Register are right-aligned with them.
  const int right = panel->txtUserId()->x() + panel->txtUserId()->width();
  // The panel is 390 wide with a padding of 10, so the inputs and both right-aligned buttons end
  // at 380.
  EXPECT_EQ(right, 390 - 10);
  EXPECT_EQ(panel->btnLogin()->x() + panel->btnLogin()->width(), right);
  EXPECT_EQ(panel->btnRegister()->x() + panel->btnRegister()->width(), right);
  EXPECT_EQ(panel->btnForgot()->x() + panel->btnForgot()->width() + 10, panel->btnRegister()->x());
  EXPECT_GT(panel->btnRegister()->y(), panel->btnLogin()->y());
  panel->txtUserId()->setText("someone@example.com");
  // The condition is never true, so this simply lets events run for the full 100 ms.
  appserver::waitUntil([] { return false; }, 100);  // deferred layouts of the controls
  QImage shot = panel->grab().toImage();
  panel->txtUserId()->setText("");
  // QImage::save does not create folders, so the folder has to exist first. The picture is not
  // compared with anything.
  QDir().mkpath(QDir::tempPath() + "/server-shots");
  shot.save(QDir::tempPath() + "/server-shots/login-panel.png");

  click(panel->btnForgot());
  click(panel->btnRegister());
  EXPECT_EQ(browser.opened, (std::vector<std::string>{server().baseUrl() + "jsp/RemindPassword.jsp",
                                                      server().baseUrl() + "showRegistrationPage.do"}));
}

// Return in the user field submits the form like the button. The empty password is caught before
// any request, so the tip is there without waiting.
TEST_F(ScreensTest, EnterWithAnEmptyPasswordSendsNothing) {
  auto panel = openLogin();
  type(panel->txtUserId(), "someone@example.com");
  QTest::keyClick(panel->txtUserId()->textDisplay(), Qt::Key_Return);
  EXPECT_EQ(tips, (std::vector<Tip>{{"Validation", "UserID/Password can not be empty"}}));
  EXPECT_FALSE(panel->isAuthenticating());
  auto log = server().log();
  EXPECT_TRUE(server().requests(*log, "getAuthKeyX.do").empty());
}

TEST_F(ScreensTest, LoginPanelLogsInAndStaysDisabledMeanwhile) {
  server().addAccount("user@example.com", "secret");
  auto panel = openLogin();
  int successes = 0;
  panel->addEventListener(model::KVEventConstants::EVENT_LOGIN_SUCCESS, [&successes](platform::Event&) { ++successes; });
  type(panel->txtUserId(), "user@example.com");
  type(panel->txtPassword(), "secret");
  // Taken before the label changes. The longer label widens the button, so its left edge must move
  // for the right edge to stay put.
  const int right = panel->btnLogin()->x() + panel->btnLogin()->width();
  QTest::keyClick(panel->txtPassword()->textDisplay(), Qt::Key_Return);
  EXPECT_TRUE(panel->isAuthenticating());
  EXPECT_FALSE(panel->btnLogin()->isEnabled());
  EXPECT_EQ(panel->btnLogin()->label(), "Authenticating...");
  EXPECT_GE(panel->btnLogin()->width(), 106);
  EXPECT_EQ(panel->btnLogin()->x() + panel->btnLogin()->width(), right);
  // The button is disabled by now, and the single getAuthKeyX.do request counted below shows that
  // this click was ignored.
  click(panel->btnLogin());  // a second tap sends nothing
  ASSERT_TRUE(appserver::waitUntil([&] { return successes > 0; }));
  EXPECT_EQ(successes, 1);
  auto log = server().log();
  EXPECT_EQ(server().requests(*log, "getAuthKeyX.do").size(), 1u);
  EXPECT_TRUE(tips.empty());
}

// The last two cases drop the same request and differ only in isNetStatus, which alone decides
// between the server tip and the connection tip.
TEST_F(ScreensTest, LoginPanelNamesEachKindOfFailure) {
  server().addAccount("user@example.com", "secret");
  struct Case {
    const char* password;
    const char* faultEndpoint;
    const char* fault;
    bool online;
    Tip tip;
  };
  const Case cases[] = {
      {"wrong", nullptr, nullptr, true, {"Validation", "Invalid UserID/Password"}},
      {"secret", "getAuthKeyX.do", "drop", true, {"Failure", "Server failure. Please try after some time"}},
      {"secret", "getAuthKeyX.do", "drop", false, {"nointernetconnection", ""}},
  };
  for (const Case& c : cases) {
    // Removes the previous case's fault along with its account, so the account is added again
    // before each login.
    server().reset();
    server().addAccount("user@example.com", "secret");
    if (c.fault) server().setFault(c.faultEndpoint, c.fault);
    model::ManageModel::instance().isNetStatus = c.online;
    tips.clear();
    auto panel = openLogin();
    type(panel->txtUserId(), "user@example.com");
    type(panel->txtPassword(), c.password);
    click(panel->btnLogin());
    ASSERT_TRUE(appserver::waitUntil([&] { return !panel->isAuthenticating(); }));
    // The fault is null in the first case, and a null char pointer must not be streamed.
    EXPECT_EQ(tips, std::vector<Tip>{c.tip}) << c.password << " " << (c.fault ? c.fault : "");
    EXPECT_TRUE(panel->btnLogin()->isEnabled());
    EXPECT_EQ(panel->btnLogin()->label(), "Login");
    EXPECT_GE(panel->btnLogin()->width(), 50);
    // The busy label needs at least 106, so a width below that shows that the button shrank back
    // with its label.
    EXPECT_LT(panel->btnLogin()->width(), 106);
    EXPECT_EQ(panel->txtUserId()->text(), "user@example.com") << "fields stay as typed";
  }
}

// The name and the stored password are put in place before the panel is built. The name is
// expected at once, but the password may arrive later and is waited for. One typed character is
// then enough to end the remembered state.
TEST_F(ScreensTest, RememberedLoginIsPrefilledAndEditingForgetsIt) {
  PopupLogin::setRememberedUserName("kept@example.com");
  store_.entries["kept@example.com"] = "kept-secret";
  auto panel = openLogin();
  EXPECT_EQ(panel->txtUserId()->text(), "kept@example.com");
  EXPECT_TRUE(panel->chkRemember()->selected());
  ASSERT_TRUE(appserver::waitUntil([&] { return !panel->txtPassword()->text().empty(); }));
  EXPECT_EQ(panel->txtPassword()->text(), "kept-secret");
  EXPECT_TRUE(panel->isRemembered());
  type(panel->txtPassword(), "x");
  EXPECT_FALSE(panel->isRemembered());
  // The remembered name outlives this panel, so it is cleared; otherwise a later test that expects
  // empty fields would find it filled in.
  PopupLogin::setRememberedUserName("");
}

// In these cases a dot or hyphen has to stand singly between other characters: "a..b", "a-.b",
// "ab." and "exa--mple" all fail. The domain needs a dot, and "c0m" fails for the digit in its
// last part.
TEST(SignUpAddress, PatternCases) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"john.smith@example.com", true},  {"John-Smith@Example.COM", true}, {"a_b-c.d@sub-domain.example.org", true},
      {"a..b@example.com", false},       {"a-.b@example.com", false},      {"ab@examplecom", false},
      {"ab@example.c0m", false},         {"ab@example.", false},           {"@example.com", false},
      {"ab@-example.com", false},        {"ab@exa--mple.com", false},      {"ab.@example.com", false},
      {"ab@@example.com", false},        {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RegisterView::isValidEmail(c.text), c.valid) << c.text;
  // A long hostile text is answered at once.
  EXPECT_FALSE(RegisterView::isValidEmail(std::string(5000, 'a') + "!"));
}

class SignUpTest : public ScreensTest {
 protected:
  // Like openLogin, shows the view and forces its layout, so that clicks land on placed buttons.
  std::unique_ptr<RegisterView> open() {
    auto view = std::make_unique<RegisterView>();
    view->resize(800, 600);
    view->show();
    view->validateNow();
    return view;
  }
};

// The space and the plus are dropped as they are typed while both hyphens stay, so "a-b c+d"
// becomes "a-bcd".
TEST_F(SignUpTest, AddressFieldTakesTheHyphen) {
  auto view = open();
  type(view->txtEmail(), "a-b c+d@x-y.com");
  EXPECT_EQ(view->txtEmail()->text(), "a-bcd@x-y.com");
}

// Several rows break more than one rule, which fixes the order. With all fields empty the address
// tip wins, and "p" against an empty repeat gives the tip for the empty field, not the one for a
// mismatch. Exactly one tip is expected, so the checks must stop at the first failure.
TEST_F(SignUpTest, ChecksInOrderShowTheFirstFailingTip) {
  auto view = open();
  struct Case {
    const char *email, *password, *repeat, *tip;
  };
  const Case cases[] = {{"", "", "", "emailempty"},
                        {"a@b.com", "", "", "passwordempty"},
                        {"a@b.com", "p", "", "confirmpasswordempty"},
                        {"a@b.com", "p", "q", "passwordmatch"},
                        {"a..b@b.com", "p", "p", "invalidemail"}};
  for (const Case& c : cases) {
    tips.clear();
    view->txtEmail()->setText(c.email);
    view->txtPassword()->setText(c.password);
    view->txtRepeat()->setText(c.repeat);
    click(view->btnRegister());
    EXPECT_EQ(tips, (std::vector<Tip>{{c.tip, ""}})) << c.tip;
  }
  auto log = server().log();
  EXPECT_TRUE(server().requests(*log, "getAuthKeyX.do").empty());
}

// The double starts without this account, so the login can succeed only after the registration has
// created it. The sign-up gives one tip and the login that follows adds none.
TEST_F(SignUpTest, RegistersAndLogsInOnce) {
  auto view = open();
  int successes = 0;
  view->addEventListener(model::KVEventConstants::EVENT_LOGIN_SUCCESS, [&successes](platform::Event&) { ++successes; });
  type(view->txtEmail(), "new-user@example.com");
  type(view->txtPassword(), "pw");
  type(view->txtRepeat(), "pw");
  click(view->btnRegister());
  EXPECT_TRUE(view->isRegistering());
  EXPECT_FALSE(view->btnRegister()->isEnabled());
  EXPECT_FALSE(view->btnBack()->isEnabled());
  EXPECT_EQ(view->btnRegister()->label(), "Registering");
  ASSERT_TRUE(appserver::waitUntil([&] { return successes > 0; }));
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(tips, (std::vector<Tip>{{"Success", "User registered successfully"}}));
  EXPECT_EQ(model::ManageModel::instance().strUserName, "new-user@example.com");
  QImage shot = view->grab().toImage();
  QDir().mkpath(QDir::tempPath() + "/server-shots");
  shot.save(QDir::tempPath() + "/server-shots/register-view.png");
}

TEST_F(SignUpTest, RefusedOfflineShowsTheConnectionTip) {
  auto view = open();
  server().setFault("getAuthKeyX.do", "drop");
  // Both rounds use the same view, so the second also shows that the form can be submitted again
  // after a failure.
  for (bool online : {true, false}) {
    model::ManageModel::instance().isNetStatus = online;
    tips.clear();
    view->txtEmail()->setText("a@b.com");
    view->txtPassword()->setText("p");
    view->txtRepeat()->setText("p");
    click(view->btnRegister());
    ASSERT_TRUE(appserver::waitUntil([&] { return !view->isRegistering(); }));
    EXPECT_EQ(tips, (std::vector<Tip>{online ? Tip{"Notification", "Login Failed"} : Tip{"nointernetconnection", ""}}));
    EXPECT_TRUE(view->btnRegister()->isEnabled());
    EXPECT_EQ(view->btnRegister()->label(), "Register");
  }
}

TEST_F(SignUpTest, BackGoesToTheShellsLoginPanel) {
  struct Screens : server::host::AccountScreens {
    int calls = 0;
    void showLoginFromRegister() override { ++calls; }
  } screens;
  server::host::Screens::set(&screens);
  auto view = open();
  click(view->btnBack());
  // The registered object lives on this test's stack, so the pointer is cleared before it goes out
  // of scope.
  server::host::Screens::set(nullptr);
  EXPECT_EQ(screens.calls, 1);
}

TEST_F(ScreensTest, ServerNamePanel) {
  server::PopupFileNew panel;
  panel.setType("new");
  panel.resize(360, 120);
  panel.show();
  panel.validateNow();
  EXPECT_EQ(panel.title(), "Create File");
  std::vector<platform::Value> created;
  panel.addEventListener("createNew", [&created](platform::Event& e) { created.push_back(e.data()); });
  // With an empty name the click gives only a tip; no createNew event may be sent.
  click(panel.btnCreate());
  EXPECT_EQ(tips, (std::vector<Tip>{{"Error!", "File name cannot be empty"}}));
  EXPECT_TRUE(created.empty());
  type(panel.txtFileName(), "Plan.v2.kvg");
  QTest::keyClick(panel.txtFileName()->textDisplay(), Qt::Key_Return);
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]["type"].toText(), "new");
  // The name is cut at its first dot, not just at the extension: "Plan.v2.kvg" gives "Plan" and
  // not "Plan.v2".
  EXPECT_EQ(created[0]["fileName"].toText(), "Plan");
  panel.setType("clone");
  EXPECT_EQ(panel.title(), "Clone File");
  EXPECT_EQ(panel.btnCreate()->x() + panel.btnCreate()->width(),
            panel.txtFileName()->x() + panel.txtFileName()->width());
  panel.closePopup();
  // Once the popup is closed btnCreate() returns null, so the panel's controls must not be used
  // after this point.
  EXPECT_FALSE(panel.btnCreate());
}

}  // namespace
}  // namespace servertest
