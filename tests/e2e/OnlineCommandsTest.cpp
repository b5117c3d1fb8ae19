// Every online command reached by pointer, as a user meets it: the program started as main()
// starts it against the application-server double, every press and key sent to the
// top-level window. Sign-up, login, the upload of the sample and the server document list,
// an online copy under a new name, opening a server document from the list and by id, a
// local copy of a server document, a document file picked in the file dialog, the own
// profile, and the device keys after each command of the editor.
#include "support/OnlineProgramFixture.h"

#include "components/CustomAlertControl.h"
#include "components/CustomIcon.h"
#include "components/framework/Controls.h"
#include "contacts/UserProfile.h"
#include "control/DocumentMenu.h"
#include "control/Notices.h"
#include "control/OnlineMenu.h"
#include "control/OrinWebUtils.h"
#include "control/views/ServerDocumentsView.h"
#include "platform/net/CredentialStore.h"
#include "server/services/FilePicker.h"
#include "server/ui/PopupLogin.h"
#include "server/ui/RegisterView.h"
#include "share/DocShareView.h"
#include "view/Editor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using control::PopupDocumentMenu;
using model::KVDiagramModel;
using model::ManageModel;

namespace {

// The account that SetUp registers with the server double and that logIn uses unless told
// otherwise. The profile test looks for this address in its percent-encoded form,
// ann%40example.com, so the two have to change together.
const std::string kUser = "ann@example.com";
// logIn types this password whichever user it is given, so an extra account that is to log in
// through it needs the same one, as Rita's has.
const std::string kPassword = "pw";

class OnlineCommands : public apptest::OnlineProgramTest {
 protected:
  // The base class goes first because the server double has to exist before an account can be
  // added. A fatal assertion leaves just the function it stands in, so a failure in the base SetUp
  // would come back here as a normal return; the check stops before double_ is used.
  void SetUp() override {
    OnlineProgramTest::SetUp();
    if (HasFatalFailure()) return;
    double_->addAccount(kUser, kPassword);
  }

  // Unpacks the sample archive and hands out its content.xml entry, which serverDocument stores as
  // a document's content. An archive without that entry gives an empty array, not a failure.
  QByteArray sampleContent() {
    for (auto& e : control::OrinWebUtils::readArchive(sampleBytes()))
      if (e.name == "content.xml") return e.data;
    return {};
  }
  // A failed open is reported with EXPECT because ASSERT needs a function returning void. The read
  // then yields no bytes and the caller carries on with an empty array.
  QByteArray sampleBytes() {
    QFile f(QDir(QCoreApplication::applicationDirPath()).filePath("assets/sampledoc/Sample Diagram.kvg"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  // Places a document straight into the server double and returns its id, the value the tests
  // later compare with strDocId. Read, edit and clone are all granted, and the stamp starts at
  // rev-1. Leave users empty for a document that is not shared.
  std::string serverDocument(const std::string& name, const std::string& owner, const std::string& users = {}) {
    return double_->addDocument({{"name", name},
                                 {"owner", owner},
                                 {"stamp", "rev-1"},
                                 {"users", users},
                                 {"read", "true"},
                                 {"edit", "true"},
                                 {"clone", "true"},
                                 {"content", sampleContent().toStdString()}});
  }

  // The click gives the field the keyboard, since the keys are sent to the window and not to a
  // control. The null check ends this helper alone; the calling test continues after a failure
  // here.
  void typeInto(components::TextInput* in, const QString& text) {
    ASSERT_NE(in, nullptr);
    clickOn(in->textDisplay());
    ui->type(text);
  }
  // Has to start on the document list, whose account button opens the panel. It returns once the
  // panel is gone, the login is recorded and the list is back without an overlay, so the next
  // press can go to the list at once.
  void logIn(const std::string& user = kUser) {
    clickOn(shell().docListView()->accountButton());
    ASSERT_TRUE(wait([this] { return shell().loginPanel() != nullptr; }));
    // An unchecked cast, allowed because the wait above has already seen a panel. The settle after
    // it gives the panel time to come to rest before its fields are clicked.
    auto* panel = static_cast<server::PopupLogin*>(shell().loginPanel());
    ui->settle(300);
    typeInto(panel->txtUserId(), QString::fromStdString(user));
    typeInto(panel->txtPassword(), QString::fromStdString(kPassword));
    clickOn(panel->btnLogin());
    ASSERT_TRUE(wait([this] { return shell().loginPanel() == nullptr && shell().isLoggedIn(); })) << "login failed";
    ASSERT_TRUE(wait([this] { return shell().docListView() && !overlayShown(); }));
  }
  // An open document is not enough for pressing controls: the page also has to be rendered and the
  // overlay gone. The tests wait for this after each opening.
  bool editorReady() { return docOpen() && KVDiagramModel::instance().isDocumentRendered && !overlayShown(); }
  // Waits for the row itself before pressing it, so it may be called straight after a return to
  // the list, while the list is still being filled or covered.
  void openRow(const std::string& file) {
    ASSERT_TRUE(wait([&] { return row(file) != nullptr && !overlayShown(); })) << file;
    clickOn(row(file)->openButton());
    ASSERT_TRUE(wait([this] { return editorReady(); })) << control::notices().currentTip();
    ui->settle(300);
  }
  // Null when no pop-up is open and also when the open one has another type, so the same call
  // serves to check both that the menu opened and that it closed.
  PopupDocumentMenu* documentMenu() { return dynamic_cast<PopupDocumentMenu*>(shell().documentMenu()); }
  // Opens the menu bar's Document pop-up and presses one of its commands.
  void documentCommand(const std::string& label) {
    clickOn(menu()->button("Document"));
    ASSERT_NE(documentMenu(), nullptr) << "Document opened no pop-up";
    // Buttons are looked up by label, and a label the pop-up does not hold at the moment gives
    // null. Upload and download rely on this, as they replace each other depending on the
    // document.
    components::Button* b = documentMenu()->button(label);
    ASSERT_NE(b, nullptr) << label;
    // Checked before the click so that a disabled command fails here under its own label, and not
    // later as a timeout in some wait.
    ASSERT_TRUE(b->isEnabled()) << label << " is disabled";
    clickOn(b);
    // Looked up anew, because the press should have closed the pop-up. From here on the button
    // pointer must not be used either.
    EXPECT_EQ(documentMenu(), nullptr) << "the pop-up stays after " << label;
  }
  control::ServerDocumentsView* serverList() { return shell().serverDocumentsView(); }
  // Needs a login, since the button is disabled without one. The view has to be there right after
  // the click, while its rows arrive later. A failed request ends the loading too, which lets the
  // fault test use this helper as well.
  void openServerList() {
    clickOn(shell().docListView()->serverDocumentsButton());
    ASSERT_NE(serverList(), nullptr);
    ASSERT_TRUE(wait([this] { return !serverList()->isLoading(); }));
    ui->settle(200);
  }
  // Keeps the order of rows(), so front() is the first row and the whole vector can be compared
  // with an expected sort order.
  std::vector<std::string> rowTitles() {
    std::vector<std::string> out;
    for (auto* r : serverList()->rows()) out.push_back(r->title());
    return out;
  }
  // The node returned points into the log, so the caller has to keep the log document alive while
  // reading it; that is why the tests hold it in a variable. With no request to the endpoint the
  // node is empty, and its attributes read as empty text.
  pugi::xml_node lastRequest(const pugi::xml_document& log, const std::string& endpoint) {
    auto all = double_->requests(log, endpoint);
    return all.empty() ? pugi::xml_node() : all.back();
  }
};

// Uses an address that SetUp did not register, so the login at the end can come from the sign-up
// alone. The login panel is not touched on the way.
TEST_F(OnlineCommands, SignUpInTheAppLogsTheNewUserInAndReturnsToTheList) {
  startOnline();
  auto* list = shell().docListView();
  EXPECT_FALSE(list->serverDocumentsButton()->isEnabled()) << "server documents need a login";
  EXPECT_FALSE(list->profileButton()->isEnabled()) << "the profile needs a login";
  clickOn(list->signUpButton());
  auto* view = dynamic_cast<server::RegisterView*>(shell().registerView());
  ASSERT_NE(view, nullptr) << "Sign Up opened no sign-up screen";
  ASSERT_TRUE(view->isVisible());
  screenshot("signup_from_list");
  typeInto(view->txtEmail(), "new.user@example.com");
  typeInto(view->txtPassword(), "s3cret");
  typeInto(view->txtRepeat(), "s3cret");
  clickOn(view->btnRegister());
  // Both conditions are needed: the login has to be recorded and the sign-up screen has to be
  // gone. The last tip is printed on a timeout, as it may hold the server's reason.
  ASSERT_TRUE(wait([this] { return shell().isLoggedIn() && shell().registerView() == nullptr; }))
      << control::notices().currentTip();
  EXPECT_EQ(ManageModel::instance().strUserName, "new.user@example.com");
  ASSERT_TRUE(wait([this] { return shell().docListView() && !overlayShown(); }));
  // Fetched again instead of using the pointer from the start of the test, which is not sure to
  // outlive the change of screens.
  list = shell().docListView();
  EXPECT_EQ(list->accountButton()->text(), "Logout");
  EXPECT_TRUE(list->serverDocumentsButton()->isEnabled());
  EXPECT_TRUE(list->profileButton()->isEnabled());
  auto log = double_->log();
  // Exactly one request: a sign-up sent twice by a single press would show up as 2.
  EXPECT_EQ(double_->requests(*log, "registerMobileUserX.do").size(), 1u);
}

TEST_F(OnlineCommands, UploadedSampleIsFoundInTheServerListSortedByNameOrDate) {
  // Added before the upload, so it is the older of the two documents and has to come second when
  // the list runs from newest to oldest.
  serverDocument("Zeta Notes", kUser);
  startOnline();
  logIn();
  openRow("Sample Diagram.kvg");
  clickOn(menu()->button("Document"));
  ASSERT_NE(documentMenu(), nullptr);
  // For a local document the two commands are opposites: it can go up to the server, but there is
  // no server copy to bring down.
  EXPECT_TRUE(documentMenu()->button(PopupDocumentMenu::UPLOAD)->isEnabled());
  EXPECT_FALSE(documentMenu()->button(PopupDocumentMenu::SAVE_LOCAL_COPY)->isEnabled())
      << "a local document has no server copy to save locally";
  screenshot("document_menu_local");
  // A press outside closes the pop-up and does nothing else.
  const size_t views = view::Editor::instance().pageViews().size();
  // A window position away from the pop-up and over the editor. An unchanged number of views and a
  // document still unchanged show that the press did not go on to the canvas.
  ui->click({700, 700});
  ASSERT_TRUE(wait([this] { return documentMenu() == nullptr; }));
  EXPECT_EQ(view::Editor::instance().pageViews().size(), views);
  EXPECT_FALSE(KVDiagramModel::instance().hasDocChanges());

  documentCommand(PopupDocumentMenu::UPLOAD);
  // A local document has an empty id, so a filled one shows that the server has accepted the
  // upload. The tip is awaited separately, because the id alone does not tell that the save has
  // finished.
  ASSERT_TRUE(wait([] { return !ManageModel::instance().strDocId.empty(); })) << control::notices().currentTip();
  const std::string id = ManageModel::instance().strDocId;
  ASSERT_TRUE(wait([] { return control::notices().currentTip() == "Save: Document saved successfully"; }))
      << control::notices().currentTip();
  auto state = double_->documentState(id);
  // The root element's name tells whether the server double knows the id. It is asserted before
  // anything else relies on the document being there.
  ASSERT_STREQ(state->document_element().name(), "doc") << "the server holds no document " << id;
  // Now a server document: the same command downloads the server's copy.
  clickOn(menu()->button("Document"));
  ASSERT_NE(documentMenu(), nullptr);
  EXPECT_NE(documentMenu()->button(PopupDocumentMenu::DOWNLOAD), nullptr);
  EXPECT_EQ(documentMenu()->button(PopupDocumentMenu::UPLOAD), nullptr);
  ui->click({700, 700});
  ASSERT_TRUE(wait([this] { return documentMenu() == nullptr; }));

  ui->key(Qt::Key_Escape);
  ASSERT_TRUE(wait([this] { return shell().docListView() && !docOpen() && !overlayShown(); }));
  openServerList();
  screenshot("server_documents");
  // The name is read back from the server and not written out here, so the test does not depend on
  // how the program names an upload.
  const std::string uploaded = double_->documentState(id)->document_element().attribute("name").value();
  ASSERT_NE(serverList()->rowNamed(uploaded), nullptr) << "the upload is not in the server list";
  ASSERT_NE(serverList()->rowNamed("Zeta Notes"), nullptr);
  EXPECT_FALSE(serverList()->rowNamed("Zeta Notes")->dateLine().empty());
  {
    // The log is fetched again for each check, in a scope of its own, so that the last request
    // found is the one made by the step just before.
    auto log = double_->log();
    pugi::xml_node req = lastRequest(*log, "getDocumentsX.do");
    EXPECT_EQ(appserver::field(req, "form", "sortBy"), "doc.createdon");
    EXPECT_EQ(appserver::field(req, "form", "sortOrder"), "DESC") << "newest first, as the device's list";
  }
  EXPECT_EQ(rowTitles().front(), uploaded) << "the upload is the newest";

  clickOn(serverList()->sortButton());
  // Two rows are expected, the upload and Zeta Notes. Asking for the count as well keeps the wait
  // from ending on a list that is still empty.
  ASSERT_TRUE(wait([this] { return !serverList()->isLoading() && serverList()->rows().size() == 2; }));
  // The button names the order it would switch to, not the present one: sorted by name, it offers
  // the date.
  EXPECT_EQ(serverList()->sortButton()->label(), "Sort by date");
  // The upload stands first by name as it did by date, so the rows alone do not tell the two
  // orders apart. The sortBy and sortOrder fields checked next do that.
  EXPECT_EQ(rowTitles(), (std::vector<std::string>{uploaded, "Zeta Notes"}));
  {
    auto log = double_->log();
    pugi::xml_node req = lastRequest(*log, "getDocumentsX.do");
    EXPECT_EQ(appserver::field(req, "form", "sortBy"), "doc.name");
    EXPECT_EQ(appserver::field(req, "form", "sortOrder"), "ASC");
  }
  // And back by date: still newest first, whatever the request's own flip would give.
  clickOn(serverList()->sortButton());
  ASSERT_TRUE(wait([this] { return !serverList()->isLoading() && serverList()->rows().size() == 2; }));
  auto log = double_->log();
  EXPECT_EQ(appserver::field(lastRequest(*log, "getDocumentsX.do"), "form", "sortOrder"), "DESC");

  clickOn(serverList()->backButton());
  ASSERT_TRUE(wait([this] { return shell().serverDocumentsView() == nullptr && shell().docListView(); }));
}

TEST_F(OnlineCommands, OnlineCopyUnderANewNameReopensAsThatServerDocument) {
  startOnline();
  logIn();
  openRow("Sample Diagram.kvg");
  documentCommand(PopupDocumentMenu::CREATE_ONLINE);
  auto& dialogs = components::CustomAlertControl::instance();
  // The dialog slides in from above: it has arrived when y is 0 and the effect has stopped. A
  // click sent earlier would aim at a button that is still moving.
  ASSERT_TRUE(wait([&] {
    auto* d = qobject_cast<components::CustomInteractiveDialog*>(dialogs.uiDialogBox());
    return d && d->isVisible() && d->y() == 0 && !dialogs.effShowHide()->isPlaying();
  })) << "no text-entry dialog slid down";
  auto* d = qobject_cast<components::CustomInteractiveDialog*>(dialogs.uiDialogBox());
  EXPECT_EQ(d->lblHeader()->text(), "Create Online Diagram");
  screenshot("online_copy_name");
  // An empty name is refused with a message.
  clickOn(d->btnok());
  // The dialog control shows one box at a time, and the message takes the place of the name
  // dialog. The class of the current box tells which of the two is up, as the cast gives null for
  // the other.
  ASSERT_TRUE(wait([&] { return qobject_cast<components::CustomDialogBox*>(dialogs.uiDialogBox()) != nullptr; }));
  EXPECT_EQ(qobject_cast<components::CustomDialogBox*>(dialogs.uiDialogBox())->lblMessage()->text(),
            "File name cannot be empty");
  // The refusal has to come before anything is sent: no id means that no server document was made.
  EXPECT_TRUE(ManageModel::instance().strDocId.empty());
  // The message box slides in as well, so it gets the same wait before its button is pressed.
  ASSERT_TRUE(wait([&] { return dialogs.uiDialogBox() && dialogs.uiDialogBox()->y() == 0 && !dialogs.effShowHide()->isPlaying(); }));
  clickOn(qobject_cast<components::CustomDialogBox*>(dialogs.uiDialogBox())->btnok());
  ASSERT_TRUE(wait([&] { return dialogs.uiDialogBox() == nullptr; }));

  // Dismissing the message does not bring the name dialog back; the command has to be given again.
  documentCommand(PopupDocumentMenu::CREATE_ONLINE);
  ASSERT_TRUE(wait([&] {
    auto* box = qobject_cast<components::CustomInteractiveDialog*>(dialogs.uiDialogBox());
    return box && box->y() == 0 && !dialogs.effShowHide()->isPlaying();
  }));
  // Looked up again, since the first name dialog was replaced by the message and its pointer is no
  // longer valid to use.
  d = qobject_cast<components::CustomInteractiveDialog*>(dialogs.uiDialogBox());
  typeInto(d->tiData(), "Road Map");
  clickOn(d->btnok());
  // The id is kept as soon as it appears, then compared once the editor is ready again. This shows
  // that the reopened document is the copy just created and not another one.
  ASSERT_TRUE(wait([] { return !ManageModel::instance().strDocId.empty(); })) << control::notices().currentTip();
  const std::string id = ManageModel::instance().strDocId;
  ASSERT_TRUE(wait([this] { return editorReady() && ManageModel::instance().strDocId.size(); }))
      << control::notices().currentTip();
  EXPECT_EQ(ManageModel::instance().strDocId, id) << "the copy reopens as the server document";
  EXPECT_TRUE(KVDiagramModel::instance().isWebEnabled);
  auto state = double_->documentState(id);
  ASSERT_STREQ(state->document_element().name(), "doc");
  EXPECT_EQ(std::string(state->document_element().attribute("name").value()), "Road Map");
}

TEST_F(OnlineCommands, OnlineCopyOfAServerDocumentIsANewServerDocument) {
  const std::string original = serverDocument("Team Plan", kUser);
  startOnline();
  logIn();
  openServerList();
  clickOn(serverList()->rowNamed("Team Plan")->openButton());
  ASSERT_TRUE(wait([this] { return editorReady(); })) << control::notices().currentTip();
  ASSERT_EQ(ManageModel::instance().strDocId, original);
  // Read after the document was opened and before the copy is made, so a difference at the end can
  // come from the copying alone.
  const std::string stamp = double_->documentState(original)->document_element().attribute("stamp").value();

  documentCommand(PopupDocumentMenu::CREATE_ONLINE);
  auto& dialogs = components::CustomAlertControl::instance();
  ASSERT_TRUE(wait([&] {
    auto* box = qobject_cast<components::CustomInteractiveDialog*>(dialogs.uiDialogBox());
    return box && box->y() == 0 && !dialogs.effShowHide()->isPlaying();
  }));
  auto* d = qobject_cast<components::CustomInteractiveDialog*>(dialogs.uiDialogBox());
  typeInto(d->tiData(), "Team Copy");
  clickOn(d->btnok());
  // The id already holds the original's value here, so testing for a filled id would succeed at
  // once. It has to be both filled and different, which also covers a moment in which it is empty
  // between the two documents.
  ASSERT_TRUE(wait([&] {
    const std::string id = ManageModel::instance().strDocId;
    return !id.empty() && id != original && editorReady();
  })) << control::notices().currentTip();
  const std::string copy = ManageModel::instance().strDocId;
  EXPECT_EQ(std::string(double_->documentState(copy)->document_element().attribute("name").value()), "Team Copy");
  // Fetched after the copy was made. The name and the stamp must still be those the original had
  // earlier.
  auto before = double_->documentState(original);
  EXPECT_EQ(std::string(before->document_element().attribute("name").value()), "Team Plan");
  EXPECT_EQ(std::string(before->document_element().attribute("stamp").value()), stamp) << "the original was saved over";
}

TEST_F(OnlineCommands, ServerDocumentOpensFromTheListAndByItsId) {
  // Both documents belong to another user and name the logged-in one in their users field, so this
  // test opens shared documents, not owned ones.
  const std::string listed = serverDocument("Team Plan", "olga@example.com", kUser);
  const std::string byId = serverDocument("Handed Over", "olga@example.com", kUser);
  startOnline();
  logIn();
  openServerList();
  ASSERT_NE(serverList()->rowNamed("Team Plan"), nullptr);
  clickOn(serverList()->rowNamed("Team Plan")->openButton());
  ASSERT_TRUE(wait([this] { return editorReady(); })) << control::notices().currentTip();
  EXPECT_EQ(ManageModel::instance().strDocId, listed);
  EXPECT_TRUE(KVDiagramModel::instance().isWebEnabled);
  EXPECT_EQ(shell().serverDocumentsView(), nullptr) << "the editor replaces the server list";
  // The id and the flags could be right with an empty canvas; views on the page show that the
  // content was loaded too.
  EXPECT_FALSE(view::Editor::instance().pageViews().empty()) << "the page was built";

  ui->key(Qt::Key_Escape);
  ASSERT_TRUE(wait([this] { return shell().docListView() && !docOpen() && !overlayShown(); }));
  openServerList();
  EXPECT_FALSE(serverList()->openByIdButton()->isEnabled()) << "nothing to open without an id";
  // Types the id that the server double returned for Handed Over, not its name. The button has to
  // turn from disabled to enabled through the typing alone.
  typeInto(serverList()->idInput(), QString::fromStdString(byId));
  EXPECT_TRUE(serverList()->openByIdButton()->isEnabled());
  screenshot("server_documents_by_id");
  clickOn(serverList()->openByIdButton());
  ASSERT_TRUE(wait([this] { return editorReady(); })) << control::notices().currentTip();
  EXPECT_EQ(ManageModel::instance().strDocId, byId);

  // An id the server does not know keeps the server list, with the server's word.
  ui->key(Qt::Key_Escape);
  ASSERT_TRUE(wait([this] { return shell().docListView() && !docOpen() && !overlayShown(); }));
  openServerList();
  typeInto(serverList()->idInput(), "D999");
  // Sent with the Return key where the step before pressed the button, so both ways of submitting
  // an id are exercised.
  ui->key(Qt::Key_Return);
  ASSERT_TRUE(wait([] { return !control::notices().currentTip().empty(); }));
  ASSERT_TRUE(wait([this] { return !overlayShown(); }));
  EXPECT_FALSE(docOpen());
  EXPECT_NE(shell().serverDocumentsView(), nullptr);
}

TEST_F(OnlineCommands, ServerListThatFailsSaysSoAndAnEndedSessionLeadsToTheLogin) {
  startOnline();
  logIn();
  // One way for the list request to fail, and what has to follow. An empty status asks for some
  // text without fixing the words; login tells whether the panel must open, and is checked in both
  // directions.
  struct Case {
    const char* kind;
    const char* code;
    const char* msg;
    std::string status;  // what the list says
    bool login;          // the login panel opens
  };
  // The plain HTTP failure carries no server message, so its wording is left open and no login is
  // asked for. The second case has to show the server's own message and lead to the login panel.
  const std::vector<Case> cases{
      {"http", "", "", "", false},
      {"failure", "UVK019", "Your session has timed out. Please login again",
       "Your session has timed out. Please login again", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Set before the list is opened, because opening it is what sends the request that is to fail.
    double_->setFault("getDocumentsX.do", c.kind, c.code, c.msg);
    openServerList();
    EXPECT_TRUE(serverList()->rows().empty());
    EXPECT_FALSE(serverList()->statusText().empty()) << "a failed list says nothing";
    if (!c.status.empty()) EXPECT_EQ(serverList()->statusText(), c.status);
    EXPECT_EQ(shell().loginPanel() != nullptr, c.login);
    if (c.login) {
      // Logged in again, the list asks the server again.
      double_->clearFault("getDocumentsX.do");
      // logIn() does not fit here: it starts from the account button of the document list and
      // waits for that list at the end, while this panel was opened from the server list, which
      // stays.
      auto* panel = static_cast<server::PopupLogin*>(shell().loginPanel());
      ui->settle(300);
      typeInto(panel->txtUserId(), QString::fromStdString(kUser));
      typeInto(panel->txtPassword(), QString::fromStdString(kPassword));
      clickOn(panel->btnLogin());
      ASSERT_TRUE(wait([this] { return shell().loginPanel() == nullptr; }));
      ASSERT_TRUE(wait([this] { return !serverList()->isLoading(); }));
      // This test adds no documents, so a successful answer is an empty list with its own message,
      // which also replaces the earlier error.
      EXPECT_EQ(serverList()->statusText(), "No documents on the server yet");
    }
    // Back, as the button or as the device key, returns to the document list.
    if (c.login)
      clickOn(serverList()->backButton());
    else
      ui->key(Qt::Key_Escape);
    ASSERT_TRUE(wait([this] { return shell().serverDocumentsView() == nullptr && shell().docListView(); }));
    EXPECT_TRUE(control::notices().currentQuestion().empty()) << "Back on the server list asked to exit";
  }
}

TEST_F(OnlineCommands, LocalCopyOfAServerDocumentIsListedOnTheDevice) {
  serverDocument("Team Plan", kUser);
  startOnline();
  logIn();
  openServerList();
  clickOn(serverList()->rowNamed("Team Plan")->openButton());
  ASSERT_TRUE(wait([this] { return editorReady(); })) << control::notices().currentTip();
  // Whatever the device held before, the local copy is written now.
  QFile::remove(QDir(apptest::docsFolder()).filePath("Team Plan.kvg"));
  documentCommand(PopupDocumentMenu::SAVE_LOCAL_COPY);
  ASSERT_TRUE(wait([] { return control::notices().currentTip() == "Save: Document saved successfully"; }))
      << control::notices().currentTip();
  // Saving locally cuts the open document off from the server: the id is emptied, web use is
  // switched off, and the Share and Contacts buttons disappear from the menu bar.
  EXPECT_TRUE(ManageModel::instance().strDocId.empty()) << "the copy has no server identity";
  EXPECT_FALSE(KVDiagramModel::instance().isWebEnabled);
  EXPECT_FALSE(menu()->button("Share")->isVisible());
  EXPECT_FALSE(menu()->button("Contacts")->isVisible());

  clickOn(menu()->button("Document"));
  EXPECT_FALSE(documentMenu()->button(PopupDocumentMenu::SAVE_LOCAL_COPY)->isEnabled());
  // Pressed directly, since the pop-up is already open for the check above; documentCommand would
  // press the Document button a second time.
  clickOn(documentMenu()->button(PopupDocumentMenu::DOC_LIST));
  ASSERT_TRUE(wait([this] { return row("Team Plan.kvg") != nullptr && !overlayShown(); }));
  EXPECT_EQ(apptest::archivedContent(QDir(apptest::docsFolder()).filePath("Team Plan.kvg")).empty(), false);
  openRow("Team Plan.kvg");
  EXPECT_TRUE(ManageModel::instance().strDocId.empty());
}

TEST_F(OnlineCommands, DocumentFilePickedInTheFileDialogOpens) {
  startOnline();
  const QString elsewhere = files.filePath("From Mail.kvg");
  QFile out(elsewhere);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(sampleBytes());
  // Closed before the picker hands out the path, because QFile buffers its writes and the program
  // has to find the whole archive on disk.
  out.close();

  // A cancelled dialog leaves the list.
  picker.path = std::nullopt;
  clickOn(shell().docListView()->importButton());
  // A fixed pause and not a wait: the expected result is that nothing changes, so there is no
  // condition to wait for.
  ui->settle(300);
  EXPECT_FALSE(docOpen());
  EXPECT_NE(shell().docListView(), nullptr);
  // The picker records the file types it was offered. This has to be a fatal check, as front() on
  // an empty vector is undefined.
  ASSERT_FALSE(picker.offered.empty());
  EXPECT_EQ(picker.offered.front().extension, "*.kvg");

  picker.path = elsewhere.toStdString();
  clickOn(shell().docListView()->importButton());
  ASSERT_TRUE(wait([this] { return editorReady(); })) << control::notices().currentTip();
  EXPECT_FALSE(view::Editor::instance().pageViews().empty());
  EXPECT_TRUE(ManageModel::instance().strDocId.empty());
}

TEST_F(OnlineCommands, OwnProfileOpensFromTheListInEditMode) {
  startOnline();
  logIn();
  clickOn(shell().docListView()->profileButton());
  auto* form = qobject_cast<contacts::UserProfile*>(shell().userProfile());
  ASSERT_NE(form, nullptr) << "My Profile opened no profile";
  EXPECT_TRUE(form->isEdit());
  ASSERT_TRUE(wait([&] { return !form->isLoading(); }));
  screenshot("profile_from_list");
  auto log = double_->log();
  ASSERT_FALSE(double_->requests(*log, "viewUserProfileX.do").empty());
  // The address travels in the request's query, where the @ is encoded as %40, so the plain form
  // of kUser would not be found.
  EXPECT_NE(std::string(lastRequest(*log, "viewUserProfileX.do").attribute("target").value()).find("ann%40example.com"),
            std::string::npos);
  // A press near the window's lower left corner, outside the form. It closes the profile and has
  // to leave the document list in place.
  ui->click({5, 790});
  ASSERT_TRUE(wait([this] { return shell().userProfile() == nullptr; }));
  EXPECT_NE(shell().docListView(), nullptr);
}

// After each command of the editor the Menu key opens the view menu and Back leaves for the
// list: no command keeps the keys from the shell.
TEST_F(OnlineCommands, DeviceKeysAnswerAfterEveryEditorCommand) {
  const std::string id = serverDocument("Team Plan", kUser, "rita@example.com");
  // Rita appears in the document's users, so she gets an account too. Both are set up before the
  // program starts.
  double_->control("account", {{"email", "rita@example.com"}, {"password", kPassword}});
  startOnline();
  logIn();
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  // Each step has to end with its own pop-up, panel or dialog dealt with, because the loop presses
  // the device keys straight afterwards. A fatal assertion inside a step leaves just that lambda,
  // and the loop goes on.
  const std::vector<Step> steps{
      {"Document, closed by a press outside",
       [this] {
         clickOn(menu()->button("Document"));
         ui->click({700, 700});
       }},
      {"Download Server Copy, cancelled",
       [this] {
         // No path stands for a cancelled save dialog, so the download command ends without a file
         // being chosen.
         picker.savePath = std::nullopt;
         documentCommand(PopupDocumentMenu::DOWNLOAD);
       }},
      {"Profile, closed by a press outside",
       [this] {
         clickOn(menu()->button("Profile"));
         ui->click({700, 790});
       }},
      {"Contacts", [this] { clickOn(menu()->button("Contacts")); }},
      {"Share, cancelled",
       [this] {
         clickOn(menu()->button("Share"));
         ASSERT_TRUE(wait([this] { return shell().shareView() != nullptr; }));
         ui->settle(300);
         clickOn(static_cast<share::DocShareView*>(shell().shareView())->cancelButton());
         ASSERT_EQ(shell().shareView(), nullptr);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Every pass ends on the document list, so the document is opened anew each time and one
    // step's effect on the keys cannot carry over to the next.
    openServerList();
    clickOn(serverList()->rowNamed("Team Plan")->openButton());
    ASSERT_TRUE(wait([this] { return editorReady(); })) << control::notices().currentTip();
    ASSERT_EQ(ManageModel::instance().strDocId, id);
    step.act();
    ui->settle(400);
    ui->key(Qt::Key_Menu);
    EXPECT_NE(shell().viewMenu(), nullptr) << "the Menu key went dead";
    // One Escape does both: it closes the view menu and leaves for the list. The document has no
    // changes, so no save question comes in between.
    ui->key(Qt::Key_Escape);
    ASSERT_TRUE(wait([this] { return shell().docListView() && !docOpen() && !overlayShown(); }))
        << "Back went dead";
  }

  // Close leaves the empty editor; there Back asks the exit question.
  openServerList();
  clickOn(serverList()->rowNamed("Team Plan")->openButton());
  ASSERT_TRUE(wait([this] { return editorReady(); }));
  documentCommand(PopupDocumentMenu::CLOSE);
  ASSERT_TRUE(wait([this] { return !docOpen(); }));
  ui->key(Qt::Key_Escape);
  EXPECT_EQ(control::notices().currentQuestion(), "Do you want to exit the application?");
  // Answered with No so that the program keeps running for the steps that follow.
  control::notices().answer(control::Notices::NO);
  // The Document pop-up still leads back to the list.
  documentCommand(PopupDocumentMenu::DOC_LIST);
  ASSERT_TRUE(wait([this] { return shell().docListView() != nullptr; }));

  // Close and Exit ends the program.
  openRow("Sample Diagram.kvg");
  documentCommand(PopupDocumentMenu::CLOSE_AND_EXIT);
  // The end of the program reaches the test as a flag, so the test can still look at the state
  // left behind: no document is open any more.
  ASSERT_TRUE(wait([this] { return exited; }));
  EXPECT_FALSE(docOpen());
}

}  // namespace
