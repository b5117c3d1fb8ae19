// The online screens of the program as a user meets them: the program started as main()
// starts it, against the application-server double, every event sent to the top-level
// window. Each screen is grabbed to bin/screens/.

#include "support/OnlineProgramFixture.h"
#include "components/CustomIcon.h"
#include "components/CustomImageLoader.h"
#include "components/PropertyIcon.h"
#include "components/SearchBox.h"
#include "components/framework/Controls.h"
#include "contacts/ContactItems.h"
#include "contacts/Contacts.h"
#include "contacts/UserProfile.h"
#include "control/OnlineMenu.h"
#include "control/Notices.h"
#include "control/OrinWebUtils.h"
#include "model/KVDiagramModel.h"
#include "platform/net/CredentialStore.h"
#include "server/ui/PopupLogin.h"
#include "server/services/FilePicker.h"
#include "share/AddContacts.h"
#include "share/DocShareView.h"
#include "share/MailForm.h"
#include "share/ShareConstants.h"
#include "share/ShareContactItem.h"
#include "share/ShareDocument.h"
#include "share/ShareMoreOptions.h"
#include "share/ShareOptions.h"
#include "share/SharedListItem.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <regex>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const std::string kOwner = "olga@example.com";
const std::string kContent =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"http://www.vexa.com/diagrams/kv\" width=\"4095\" "
    "height=\"4095\"><g kv:id=\"s1\" kv:type=\"shape\" x=\"100\" y=\"100\" width=\"120\" height=\"80\"><rect "
    "width=\"120\" height=\"80\" fill=\"#88aadd\"/></g></svg>";

class OnlineProgramTest : public apptest::OnlineProgramTest {
 protected:
  // A local copy of the server document, as an earlier online open leaves it.
  void placeLocalCopy(const std::string& id, const std::string& name) {
    QTemporaryDir work;
    control::OrinWebUtils::writeFileToDisk(work.path(), "content.xml", QByteArray::fromStdString(kContent));
    control::OrinWebUtils::writeFileToDisk(
        work.path(), "docInfo.xml",
        QByteArray::fromStdString("<docdetails><document id=\"" + id + "\" name=\"" + name +
                                  "\"/><docinfo><info><tsRef>rev-1</tsRef></info></docinfo></docdetails>"));
    QByteArray zip = control::OrinWebUtils::doFileZip(work.path());
    QDir().mkpath(apptest::docsFolder());
    control::OrinWebUtils::writeFileAtomically(apptest::docsFolder() + "/" + QString::fromStdString(name) + ".kvg", zip);
  }
  void typeInto(components::TextInput* in, const QString& text) {
    ASSERT_NE(in, nullptr);
    ui->click(ui->at(in->textDisplay()));
    in->textDisplay()->selectAll();
    ui->type(text);
  }
  void logIn(const std::string& user) {
    clickOn(shell().docListView()->accountButton());
    ASSERT_TRUE(wait([this] { return shell().loginPanel() != nullptr; }));
    auto* panel = static_cast<server::PopupLogin*>(shell().loginPanel());
    ui->settle(300);
    typeInto(panel->txtUserId(), QString::fromStdString(user));
    typeInto(panel->txtPassword(), "pw");
    clickOn(panel->btnLogin());
    ASSERT_TRUE(wait([this] { return shell().loginPanel() == nullptr && shell().isLoggedIn(); })) << "login failed";
  }
  void openRow(const std::string& file) {
    // The login lists the folder again behind the busy overlay, which takes no touches.
    ASSERT_TRUE(wait([&] { return row(file) != nullptr && !overlayShown(); })) << file;
    clickOn(row(file)->openButton());
    ASSERT_TRUE(wait([this] { return docOpen() && model::KVDiagramModel::instance().isDocumentRendered; }))
        << control::notices().currentTip();
    ui->settle(300);
  }
  share::DocShareView* shareView() { return qobject_cast<share::DocShareView*>(shell().shareView()); }
  void openShare() {
    clickOn(menu()->button("Share"));
    ASSERT_TRUE(wait([this] {
      return shareView() && shareView()->body() && shareView()->body()->cards().size() >= 2 &&
             !shareView()->body()->isLoadingSharedUsers();
    }));
    ui->settle(400);
  }
};

TEST_F(OnlineProgramTest, OwnerSharesWithACollaboratorAndAReviewerAndFindsTheListAgain) {
  server().control("account", {{"email", kOwner}, {"password", "pw"}, {"contacts", "rita@example.com,carl@example.com"}});
  const std::string id = server().addDocument({{"name", "Team Plan"}, {"owner", kOwner}, {"stamp", "rev-1"}, {"content", kContent}});
  startOnline();
  // Placed while the list shows; the login lists the folder again.
  placeLocalCopy(id, "Team Plan");
  logIn(kOwner);
  openRow("Team Plan.kvg");
  ASSERT_EQ(model::ManageModel::instance().strDocId, id);
  ASSERT_TRUE(menu()->isVisible());
  screenshot("editor_online_menu");

  openShare();
  share::ShareDocument* body = shareView()->body();
  screenshot("share_screen");
  clickOn(body->cardFor("rita@example.com"));
  clickOn(body->cardFor("carl@example.com"));
  ASSERT_NE(body->rowFor("rita@example.com"), nullptr);
  clickOn(body->rowFor("rita@example.com")->writeButton());
  EXPECT_EQ(body->rowFor("rita@example.com")->roleButton()->label(), "Collaborator");
  EXPECT_EQ(body->rowFor("carl@example.com")->roleButton()->label(), "Reviewer");
  screenshot("share_screen_edited");
  server().clearLog();
  clickOn(shareView()->updateButton());
  ASSERT_TRUE(wait([this] { return shell().shareView() == nullptr; })) << "the screen closes after the update";
  auto log = server().log();
  auto updates = server().requests(*log, "updateDocSharedUsersX.do");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(appserver::field(updates[0], "form", "docId"), id);
  EXPECT_EQ(appserver::field(updates[0], "form", "publicDoc"), "false");

  openShare();
  body = shareView()->body();
  ASSERT_TRUE(wait([&] { return body->rowsInOrder().size() == 2; }));
  EXPECT_TRUE(body->rowFor("rita@example.com")->hasWriteAccess());
  EXPECT_FALSE(body->rowFor("rita@example.com")->hasCloneAccess());
  EXPECT_EQ(body->rowFor("carl@example.com")->roleButton()->label(), "Reviewer");
  EXPECT_TRUE(body->cardFor("rita@example.com")->selected());
  EXPECT_FALSE(body->cardFor(share::ShareConstants::STR_USER_REGISTERED_ID)->selected());

  // An invitation from the More Options header.
  clickOn(shareView()->moreOptions()->touchArea());
  share::ShareOptions* options = shareView()->moreOptions()->options();
  ASSERT_TRUE(wait([&] { return options->height() == 210; }));
  screenshot("share_more_options");
  clickOn(options->button("Email to Friend"));
  ASSERT_TRUE(wait([&] { return options->mailForm() && options->mailForm()->x() == 0; }));
  typeInto(options->mailForm()->addressField(), "friend@example.com");
  ui->click(ui->at(options->mailForm()->messageArea()->textDisplay()));
  ui->type("Have a look");
  screenshot("share_mail_form");
  server().clearLog();
  clickOn(options->mailForm()->sendButton());
  ASSERT_TRUE(wait([&] { return !options->isMailShown(); }));
  log = server().log();
  auto invites = server().requests(*log, "sendInviteToViewDocX.do");
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(appserver::field(invites[0], "query", "emails"), "friend@example.com");
  EXPECT_EQ(appserver::field(invites[0], "query", "docId"), id);
  EXPECT_EQ(appserver::field(invites[0], "query", "message"), "Have a look");
  clickOn(shareView()->moreOptions()->touchArea());

  // Two new contacts from the Add panel.
  clickOn(body->addButton());
  share::AddContacts* add = body->addContactsPanel();
  ASSERT_NE(add, nullptr);
  ui->settle(200);
  typeInto(add->table()->rows()[0]->field(), "nina@example.com");
  clickOn(add->table()->rows()[0]->icon());
  ASSERT_EQ(add->table()->rows().size(), 2u);
  typeInto(add->table()->rows()[1]->field(), "otto@example.com");
  screenshot("share_add_contacts");
  server().clearLog();
  clickOn(add->addButton());
  ASSERT_TRUE(wait([&] { return body->cardFor("otto@example.com") != nullptr; }));
  EXPECT_NE(body->cardFor("nina@example.com"), nullptr);
  log = server().log();
  auto adds = server().requests(*log, "addMyContactsX.do");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_TRUE(std::regex_match(std::string(adds[0].attribute("target").value()),
                               std::regex("/addMyContactsX\\.do\\?contactIds=nina%40example\\.com&"
                                          "contactIds=otto%40example\\.com&&v=[0-9]+")))
      << adds[0].attribute("target").value();
  screenshot("share_after_add");
  // The tip over the lower edge goes away by itself.
  ui->settle(8000);
  clickOn(shareView()->cancelButton());
  EXPECT_EQ(shell().shareView(), nullptr);
}

TEST_F(OnlineProgramTest, ANonOwnerGetsNoShareScreenButSeesTheContacts) {
  server().control("account", {{"email", kOwner}, {"password", "pw"}});
  server().control("account", {{"email", "rita@example.com"}, {"password", "pw"}});
  const std::string id = server().addDocument(
      {{"name", "Team Plan"}, {"owner", kOwner}, {"stamp", "rev-1"}, {"content", kContent}, {"users", "rita@example.com"}, {"read", "true"}});
  startOnline();
  // Placed while the list shows; the login lists the folder again.
  placeLocalCopy(id, "Team Plan");
  logIn("rita@example.com");
  openRow("Team Plan.kvg");
  ASSERT_TRUE(menu()->isVisible());
  EXPECT_FALSE(menu()->button("Share")->isVisible());
  shell().createShareView();
  ui->settle(200);
  EXPECT_EQ(shell().shareView(), nullptr) << "only the owner may open the share screen";

  clickOn(menu()->button("Contacts"));
  ASSERT_NE(shell().contactsPanel(), nullptr);
  auto* panel = qobject_cast<contacts::Contacts*>(shell().contactsPanel());
  ASSERT_TRUE(wait([&] { return panel->rows().size() == 1; }));
  EXPECT_EQ(panel->rows()[0]->contactMail(), kOwner);
  screenshot("contacts_panel");
  clickOn(panel->rows()[0]->profileIcon());
  ASSERT_NE(panel->rows()[0]->profilePopup(), nullptr);
  screenshot("contacts_profile_view");
  clickOn(panel->closeIcon());
  ASSERT_TRUE(wait([this] { return shell().contactsPanel() == nullptr; }));
}

TEST_F(OnlineProgramTest, ProfileWithAPictureIsSavedAndReadBack) {
  server().control("account", {{"email", kOwner}, {"password", "pw"}});
  const std::string id = server().addDocument({{"name", "Team Plan"}, {"owner", kOwner}, {"stamp", "rev-1"}, {"content", kContent}});
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(QColor(0, 160, 0));
  const QString pic = files.filePath("me.png");
  img.save(pic, "PNG");
  picker.path = pic.toStdString();
  startOnline();
  // Placed while the list shows; the login lists the folder again.
  placeLocalCopy(id, "Team Plan");
  logIn(kOwner);
  openRow("Team Plan.kvg");
  clickOn(menu()->button("Profile"));
  auto* form = qobject_cast<contacts::UserProfile*>(shell().userProfile());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(wait([&] { return !form->isLoading(); }));
  ui->settle(200);
  typeInto(form->input("firstName"), "Olga");
  typeInto(form->input("lastName"), "Berg");
  typeInto(form->input("city"), "Oslo");
  clickOn(form->browseButton());
  ASSERT_TRUE(wait([&] { return form->hasWaitingPicture(); }));
  screenshot("profile_edit");
  clickOn(form->updateButton());
  ASSERT_TRUE(wait([&] { return !form->hasWaitingPicture() && !form->picture()->bmpdImage().isNull(); }));
  EXPECT_EQ(form->picture()->bmpdImage().pixelColor(20, 20), QColor(0, 160, 0));
  // Pressing outside closes the form; opened again it reads the profile back.
  ui->click({5, 700});
  ASSERT_TRUE(wait([this] { return shell().userProfile() == nullptr; }));
  clickOn(menu()->button("Profile"));
  form = qobject_cast<contacts::UserProfile*>(shell().userProfile());
  ASSERT_TRUE(wait([&] { return form->input("city")->text() == "Oslo"; }));
  EXPECT_EQ(form->input("firstName")->text(), "Olga");
  EXPECT_EQ(form->storedPictureName(), "me.png");
  ASSERT_TRUE(wait([&] { return !form->picture()->bmpdImage().isNull(); })) << "the own picture shows again";
  screenshot("profile_read_back");
}

TEST_F(OnlineProgramTest, ASessionTimeOutDuringASaveLeadsToTheLoginAndTheSaveCompletesAfterIt) {
  server().control("account", {{"email", kOwner}, {"password", "pw"}});
  const std::string id = server().addDocument({{"name", "Team Plan"}, {"owner", kOwner}, {"stamp", "rev-1"}, {"content", kContent}});
  startOnline();
  // Placed while the list shows; the login lists the folder again.
  placeLocalCopy(id, "Team Plan");
  logIn(kOwner);
  openRow("Team Plan.kvg");
  server().setFault("saveDocResourceZip.do", "failure", "UVK019", "Your session has timed out. Please login again", 0, 1);
  // Save from the view menu, which the Menu key opens.
  ui->key(Qt::Key_Menu);
  ASSERT_TRUE(wait([this] { return shell().viewMenu() != nullptr; }));
  ui->settle(300);
  clickOn(shell().viewMenu()->button("Save"));
  ASSERT_TRUE(wait([this] { return shell().loginPanel() != nullptr; })) << "the time-out leads to the login panel";
  screenshot("session_timeout_login");
  auto before = server().documentState(id);
  EXPECT_EQ(std::string(before->child("doc").attribute("archives").value()), "0");
  auto* panel = static_cast<server::PopupLogin*>(shell().loginPanel());
  typeInto(panel->txtUserId(), QString::fromStdString(kOwner));
  typeInto(panel->txtPassword(), "pw");
  clickOn(panel->btnLogin());
  ASSERT_TRUE(wait([&] {
    auto state = server().documentState(id);
    return std::string(state->child("doc").attribute("archives").value()) == "1";
  })) << "the save completes after the login";
  EXPECT_EQ(shell().loginPanel(), nullptr);
}

}  // namespace

namespace {

// The contacts panel belongs to its document: Back to the list takes it away, and it does not
// come back over the next document. The menu bar's Contacts button, like every control, leaves
// the device keys working.
TEST_F(OnlineProgramTest, TheContactsPanelGoesWithItsDocument) {
  server().control("account", {{"email", kOwner}, {"password", "pw"}});
  server().control("account", {{"email", "rita@example.com"}, {"password", "pw"}});
  const std::string id = server().addDocument(
      {{"name", "Team Plan"}, {"owner", kOwner}, {"stamp", "rev-1"}, {"content", kContent}, {"users", "rita@example.com"}, {"read", "true"}});
  startOnline();
  placeLocalCopy(id, "Team Plan");
  logIn("rita@example.com");
  openRow("Team Plan.kvg");
  clickOn(menu()->button("Contacts"));
  ASSERT_NE(shell().contactsPanel(), nullptr);
  // Doc List from the view menu, opened after a tap on the page.
  ui->click({400, 500});
  ui->key(Qt::Key_Menu);
  ASSERT_TRUE(wait([this] { return shell().viewMenu() != nullptr; }));
  clickOn(shell().viewMenu()->button("Doc List"));
  ASSERT_TRUE(wait([this] { return !docOpen() && shell().docListView() != nullptr; }));
  EXPECT_EQ(shell().contactsPanel(), nullptr) << "the panel stayed with the list";

  openRow("Team Plan.kvg");
  EXPECT_EQ(shell().contactsPanel(), nullptr);
  for (contacts::Contacts* c : program->root().findChildren<contacts::Contacts*>())
    EXPECT_FALSE(c->isVisible()) << "a contacts panel shows over the next document";

  // After the Contacts button the device keys work: Menu opens the view menu, Back leads to
  // the list and takes the panel along.
  clickOn(menu()->button("Contacts"));
  ASSERT_NE(shell().contactsPanel(), nullptr);
  ui->key(Qt::Key_Menu);
  EXPECT_NE(shell().viewMenu(), nullptr) << "the Menu key did nothing after the Contacts button";
  ui->key(Qt::Key_Escape);
  ASSERT_TRUE(wait([this] { return !docOpen() && shell().docListView() != nullptr; })) << "Back did not lead to the list";
  EXPECT_EQ(shell().contactsPanel(), nullptr);
}

// After the user logs out, the server knows no session: opening a server document leads to
// the login panel, as a session time-out does.
TEST_F(OnlineProgramTest, AfterALogoutAServerDocumentLeadsToTheLoginPanel) {
  server().control("account", {{"email", kOwner}, {"password", "pw"}});
  const std::string id = server().addDocument({{"name", "Team Plan"}, {"owner", kOwner}, {"stamp", "rev-1"}, {"content", kContent}});
  startOnline();
  placeLocalCopy(id, "Team Plan");
  logIn(kOwner);
  ASSERT_TRUE(wait([&] { return row("Team Plan.kvg") != nullptr && !overlayShown(); }));
  clickOn(shell().docListView()->accountButton());
  ASSERT_TRUE(wait([this] { return !shell().isLoggedIn() && shell().docListView() && !overlayShown(); })) << "no logout";
  ASSERT_TRUE(wait([&] { return row("Team Plan.kvg") != nullptr; }));
  clickOn(row("Team Plan.kvg")->openButton());
  ASSERT_TRUE(wait([this] { return shell().loginPanel() != nullptr; })) << control::notices().currentTip();
  EXPECT_FALSE(docOpen());
  screenshot("open_after_logout_login");
  // Logged in again, the document opens.
  auto* panel = static_cast<server::PopupLogin*>(shell().loginPanel());
  typeInto(panel->txtUserId(), QString::fromStdString(kOwner));
  typeInto(panel->txtPassword(), "pw");
  clickOn(panel->btnLogin());
  ASSERT_TRUE(wait([this] { return shell().loginPanel() == nullptr && shell().isLoggedIn(); }));
  openRow("Team Plan.kvg");
  EXPECT_EQ(model::ManageModel::instance().strDocId, id);
}

}  // namespace

namespace {

// The contrast of two colours as the readability guidelines reckon it (1 to 21).
double luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// How far the text drawn in `area` of the picture stands out from its ground: the ground is
// the commonest colour there, the text the pixel that differs from it most.
double textContrast(const QImage& seen, QRect area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[seen.pixel(x, y) & 0xFFFFFF];
  if (counts.empty()) return 0;
  const QRgb ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double best = 1;
  for (const auto& [c, n] : counts) best = std::max(best, contrast(c, ground));
  return best;
}

class LegibleText : public OnlineProgramTest {
 protected:
  // The window area of a widget, less `dx` pixels at the left and right and `dy` at the top
  // and bottom.
  QRect areaOf(const QWidget* w, int dx, int dy) {
    const QPoint tl = ui->at(w, QPointF(0, 0));
    return QRect(tl, w->size()).adjusted(dx, dy, -dx, -dy);
  }
  // Inside a field's rounded border.
  QRect insideField(const QWidget* w) { return areaOf(w, 7, 3); }
};

// Typed text in the login panel and the profile form, and the names in the contacts panel,
// stand out from their ground by at least 4.5 to 1.
TEST_F(LegibleText, LoginFieldsProfileFieldsAndContactNames) {
  server().control("account", {{"email", kOwner}, {"password", "pw"}});
  server().control("account", {{"email", "rita@example.com"}, {"password", "pw"}});
  const std::string id = server().addDocument(
      {{"name", "Team Plan"}, {"owner", kOwner}, {"stamp", "rev-1"}, {"content", kContent}, {"users", "rita@example.com"}, {"read", "true"}});
  startOnline();
  placeLocalCopy(id, "Team Plan");

  clickOn(shell().docListView()->accountButton());
  ASSERT_TRUE(wait([this] { return shell().loginPanel() != nullptr; }));
  auto* panel = static_cast<server::PopupLogin*>(shell().loginPanel());
  ui->settle(300);
  // Each field is measured while the other holds the focus, so that no text cursor counts.
  typeInto(panel->txtUserId(), "rita@example.com");
  typeInto(panel->txtPassword(), "pw");
  ui->settle(200);
  EXPECT_GE(textContrast(ui->grab(), insideField(panel->txtUserId())), 4.5) << "the typed user id";
  ui->click(ui->at(panel->txtUserId()->textDisplay()));
  ui->settle(200);
  EXPECT_GE(textContrast(ui->grab(), insideField(panel->txtPassword())), 4.5) << "the typed password";
  clickOn(panel->btnLogin());
  ASSERT_TRUE(wait([this] { return shell().loginPanel() == nullptr && shell().isLoggedIn(); })) << "login failed";

  openRow("Team Plan.kvg");
  clickOn(menu()->button("Contacts"));
  auto* contactsPanel = qobject_cast<contacts::Contacts*>(shell().contactsPanel());
  ASSERT_NE(contactsPanel, nullptr);
  ASSERT_TRUE(wait([&] { return contactsPanel->rows().size() == 1; }));
  ui->settle(300);
  EXPECT_GE(textContrast(ui->grab(), areaOf(contactsPanel->rows()[0]->mailLabel(), 1, 1)), 4.5) << "a contact's name";
  clickOn(contactsPanel->closeIcon());

  clickOn(menu()->button("Profile"));
  auto* form = qobject_cast<contacts::UserProfile*>(shell().userProfile());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(wait([&] { return !form->isLoading(); }));
  typeInto(form->input("firstName"), "Rita");
  typeInto(form->input("lastName"), "Berg");
  ui->settle(200);
  EXPECT_GE(textContrast(ui->grab(), insideField(form->input("firstName"))), 4.5) << "typed text in the profile";
  screenshot("legible_profile");
}

}  // namespace
