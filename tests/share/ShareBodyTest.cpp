// The permission editor and the share screen against the double: the picker's order and
// search, the shared-users load, the update form on the wire, contact deletion, and how
// the screen closes after an update.

#include "ShareFixture.h"
#include "components/CustomIcon.h"
#include "components/SearchBox.h"
#include "components/framework/Controls.h"
#include "control/CreateLayout.h"
#include "share/AddContacts.h"
#include "share/DocShareView.h"
#include "share/ShareConstants.h"
#include "share/ShareContactItem.h"
#include "share/ShareDocument.h"
#include "share/SharedListItem.h"

#include <QLineEdit>
#include <regex>

namespace sharetest {
namespace {

using share::ShareConstants;
using share::ShareDocument;

// The tests log in with this address and also create their documents with it, so the signed-in
// user is the document's owner.
const std::string kOwner = "olga@example.com";

// Fixture for the permission editor on its own, without the share screen around it. The helpers
// read cards and rows back from the live widget, so the tests compare what the picker and the list
// hold after real clicks and keystrokes.
class BodyTest : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    // The model is a single instance that outlives a test. openBody() waits for xmlContacts() to
    // hold a value, and a value left by an earlier test would end that wait too soon.
    model::ManageModel::instance().resetAccount();
  }
  // A body for the document, with the contacts loaded and the shared users in.
  ShareDocument* openBody(const std::string& docId) {
    // The stage is passed as the parent, and no test deletes the body itself.
    auto* body = new ShareDocument(stage.get());
    body->setGeometry(0, 0, 1000, 600);
    body->show();
    // The id goes in before initialize(), because the shared-users request started there carries
    // it as docId.
    body->setDocId(docId);
    body->initialize();
    // EXPECT is used because the ASSERT macros return void and cannot stand in a function that
    // returns a pointer. On a timeout the test is marked failed but still goes on with the body.
    EXPECT_TRUE(waitFor([&] {
      return model::ManageModel::instance().xmlContacts().has_value() && !body->cards().empty() &&
             !body->isLoadingSharedUsers();
    }));
    settle(100);
    return body;
  }
  static std::vector<std::string> cardOrder(ShareDocument* b) {
    std::vector<std::string> out;
    for (auto* c : b->cards()) out.push_back(c->contactMailID());
    return out;
  }
  static std::vector<std::string> rowOrder(ShareDocument* b) {
    std::vector<std::string> out;
    for (auto* r : b->rowsInOrder()) out.push_back(r->contactMailID());
    return out;
  }
  // Selecting everything first makes the typed text replace the previous query, so "zz" after
  // "bea.(" searches for "zz" alone. Return submits the query.
  static void search(ShareDocument* b, const QString& text) {
    auto* field = b->searchBox()->tiSearch()->textDisplay();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    settle(30);
  }
  const std::string pub = ShareConstants::STR_USER_PUBLIC_ID();
};

// The contacts are given out of alphabetical order on purpose: bob, abby, Bea must come back in
// that same order, behind the two group entries.
TEST_F(BodyTest, PickerOrdersGroupsBeforeContactsAndSearchesByFirstLetterLiterally) {
  logInAs(kOwner, "bob@example.com,abby@b.com,Bea.(x)@example.com");
  const std::string id = serverDoc(kOwner);
  ShareDocument* body = openBody(id);
  EXPECT_EQ(cardOrder(body), (std::vector<std::string>{pub, "*@*", "bob@example.com", "abby@b.com", "Bea.(x)@example.com"}));
  auto contacts = requestsTo("getMyContactsX.do");
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_FALSE(appserver::field(contacts[0], "query", "v").empty());

  search(body, "b");
  EXPECT_EQ(cardOrder(body), (std::vector<std::string>{"bob@example.com", "Bea.(x)@example.com"}));
  // The open parenthesis has no partner, so this text would be an invalid regular expression. It
  // finds Bea only if it is compared as plain characters.
  search(body, "bea.(");
  EXPECT_EQ(cardOrder(body), (std::vector<std::string>{"Bea.(x)@example.com"}));
  search(body, "zz");
  EXPECT_TRUE(body->cards().empty()) << "no match shows no cards, the groups included";
  // No address starts with this text, yet all five cards return: the editor takes exactly these
  // words as no filter.
  search(body, "Search Contacts");
  EXPECT_EQ(body->cards().size(), 5u);
}

TEST_F(BodyTest, WithoutContactsTheTwoGroupsShowRegisteredFirst) {
  logInAs(kOwner);
  ShareDocument* body = openBody(serverDoc(kOwner));
  // This is the reverse of the order with contacts, where the public entry comes before "*@*".
  EXPECT_EQ(cardOrder(body), (std::vector<std::string>{"*@*", pub}));
}

TEST_F(BodyTest, SharedUsersLoadAndTheUpdateFormCarriesTheWholeListButTheOwner) {
  logInAs(kOwner, "rita@example.com,carl@example.com");
  const std::string id = serverDoc(kOwner, {{"users", "rita@example.com," + kOwner}, {"read", "true"}, {"edit", "true"}, {"public", "true"}});
  server().clearLog();
  ShareDocument* body = openBody(id);
  // The three rows are the public entry, rita and the owner. Carl is only a contact at this point,
  // so he has a card but no row.
  ASSERT_TRUE(waitFor([&] { return body->rowsInOrder().size() == 3; }));
  EXPECT_EQ(rowOrder(body)[0], pub) << "the public entry heads the list";
  EXPECT_TRUE(body->isPublic());
  auto loads = requestsTo("getDocSharedUsersX.do");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(appserver::field(loads[0], "form", "docId"), id);
  EXPECT_FALSE(appserver::field(loads[0], "form", "v").empty());
  EXPECT_TRUE(body->rowFor("rita@example.com")->hasWriteAccess());
  EXPECT_TRUE(body->cardFor("rita@example.com")->selected());
  EXPECT_TRUE(body->cardFor(pub)->selected());

  // The registered users go second while the public entry is listed; carl becomes a
  // Collaborator with write only; the owner's own row never travels.
  click(body->cardFor("*@*"));
  click(body->cardFor("carl@example.com"));
  EXPECT_EQ(rowOrder(body)[1], "*@*");
  click(body->rowFor("carl@example.com")->writeButton());
  server().clearLog();
  // The log is attached before applyPermission() so that the completion event cannot fire unheard.
  servertest::EventLog done(*body, {ShareConstants::EVENT_UPDATE_PERMISSIONS_COMPLETE});
  body->applyPermission();
  ASSERT_TRUE(done.waitForAny());
  auto updates = requestsTo("updateDocSharedUsersX.do");
  ASSERT_EQ(updates.size(), 1u);
  const pugi::xml_node u = updates[0];
  // A position of 0 means the header starts with this type, so a charset suffix would still pass.
  EXPECT_EQ(std::string(u.attribute("contentType").value()).find("application/x-www-form-urlencoded"), 0u);
  EXPECT_EQ(appserver::field(u, "form", "docId"), id);
  EXPECT_EQ(appserver::field(u, "form", "publicDoc"), "true");
  std::map<std::string, std::array<std::string, 3>> users;
  int n = 0;
  // Indices are read from 0 until the first empty address, so a gap in the numbering would end the
  // loop early and leave n too small. Five rows are listed here; without the public entry and the
  // owner, indices 0 to 2 are filled and n ends at 3.
  for (;; ++n) {
    const std::string i = std::to_string(n);
    const std::string email = appserver::field(u, "form", "email[" + i + "]");
    if (email.empty()) break;
    users[email] = {appserver::field(u, "form", "read[" + i + "]"), appserver::field(u, "form", "edit[" + i + "]"),
                    appserver::field(u, "form", "clone[" + i + "]")};
  }
  EXPECT_EQ(n, 3);
  // A newly added entry has read access only. Carl was added the same way, and his edit flag below
  // comes from the click on his write button.
  EXPECT_EQ(users["*@*"], (std::array<std::string, 3>{"true", "false", "false"}));
  EXPECT_EQ(users["rita@example.com"], (std::array<std::string, 3>{"true", "true", "false"}));
  EXPECT_EQ(users["carl@example.com"], (std::array<std::string, 3>{"true", "true", "false"}));
  EXPECT_FALSE(users.count(kOwner));
  // The public entry travels as the publicDoc flag, not as an address in the list.
  EXPECT_FALSE(users.count(pub));
}

TEST_F(BodyTest, OwnAddressIsRefusedAndARemovedUserIsAbsentFromTheForm) {
  logInAs(kOwner, kOwner + ",rita@example.com");
  ShareDocument* body = openBody(serverDoc(kOwner));
  collectTips(*body);
  click(body->cardFor(kOwner));
  EXPECT_FALSE(body->cardFor(kOwner)->selected());
  EXPECT_EQ(tips, (std::vector<Tip>{{"Share", "You cannot add yourself to the contact list"}}));
  EXPECT_EQ(body->rowFor(kOwner), nullptr);
  // A click on an unselected card adds the user, and a second click on the same card takes the
  // user out again.
  click(body->cardFor("rita@example.com"));
  click(body->cardFor(pub));
  click(body->cardFor("rita@example.com"));
  auto form = body->getParams();
  std::map<std::string, std::string> f(form.begin(), form.end());
  EXPECT_EQ(f["publicDoc"], "true");
  EXPECT_FALSE(f.count("email[0]")) << "rita was taken out again";
  click(body->cardFor(pub));
  form = body->getParams();
  ASSERT_EQ(form.size(), 3u) << "shared with nobody: docId, v and publicDoc only";
  // Turning public access off is sent as an explicit "false"; the field is not dropped. The check
  // relies on the order docId, v, publicDoc.
  EXPECT_EQ(form[2], std::make_pair(std::string("publicDoc"), std::string("false")));
}

TEST_F(BodyTest, DeletingAContactSendsItsAddressInTheQueryAndReloadsThePicker) {
  logInAs(kOwner, "rita+work@example.com,carl@example.com");
  ShareDocument* body = openBody(serverDoc(kOwner));
  // Sharing with the contact first gives it a row, which the last check needs to show that
  // deleting a contact does not end the sharing.
  click(body->cardFor("rita+work@example.com"));
  server().clearLog();
  click(body->cardFor("rita+work@example.com")->deleteIcon());
  // The card is also missing while the picker is empty, so the second condition holds the wait
  // until cards are present again.
  ASSERT_TRUE(waitFor([&] { return body->cardFor("rita+work@example.com") == nullptr && !body->cards().empty(); }));
  auto deletes = requestsTo("deleteMyContactsX.do");
  ASSERT_EQ(deletes.size(), 1u);
  // The plus sign must go out as %2B, since a bare plus in a query is commonly decoded as a space
  // and would name another address.
  EXPECT_EQ(std::string(deletes[0].attribute("target").value()),
            "/deleteMyContactsX.do?contactIds=rita%2Bwork%40example.com");
  EXPECT_EQ(requestsTo("getMyContactsX.do").size(), 1u);
  EXPECT_NE(body->rowFor("rita+work@example.com"), nullptr) << "the shared list keeps the row";
}

TEST_F(BodyTest, AddContactsPanelAddsUpToSixAndNeverSendsTheOwnAddress) {
  logInAs(kOwner);
  ShareDocument* body = openBody(serverDoc(kOwner));
  click(body->addButton());
  share::AddContacts* panel = body->addContactsPanel();
  ASSERT_NE(panel, nullptr);
  click(body->addButton());
  EXPECT_EQ(body->addContactsPanel(), panel) << "one panel at a time";
  collectTips(*body);
  share::ContactsTable* table = panel->table();
  // The last row's icon adds a row, while the icon of an earlier row deletes that row. The last
  // row is looked up afresh for each click because it changes, and clicks beyond six rows add
  // nothing.
  for (int i = 0; i < 7; ++i) click(table->rows().back()->icon());
  ASSERT_EQ(table->rows().size(), 6u);
  EXPECT_TRUE(table->rows().back()->lastRow());
  EXPECT_FALSE(table->rows().front()->lastRow());
  click(table->rows()[4]->icon());  // delete the fifth
  ASSERT_EQ(table->rows().size(), 5u);

  auto type = [](share::ContactsTableRow* r, const QString& text) {
    r->field()->textDisplay()->setFocus();
    r->field()->textDisplay()->selectAll();
    QTest::keyClicks(r->field()->textDisplay(), text);
  };
  type(table->rows()[0], "nobody");
  click(panel->addButton());
  EXPECT_EQ(tips.back(), (Tip{"", "Invalid email address present in the list"}));
  // The leading space and the capitals still count as the own address, so the comparison trims and
  // ignores case. The second tip is the answer to this attempt.
  type(table->rows()[0], " OLGA@example.com");
  click(panel->addButton());
  EXPECT_EQ(tips.size(), 2u) << "only the own address: nothing to send";
  EXPECT_TRUE(requestsTo("addMyContactsX.do").empty());

  type(table->rows()[1], "ann+1@example.com");
  // A space inside the address passes the check and is sent as %20. Row 0 still holds the own
  // address, which is left out of the request without blocking the other two.
  type(table->rows()[2], "bo b@example.com");
  click(panel->addButton());
  ASSERT_TRUE(waitFor([&] { return body->addContactsPanel() == nullptr; }));
  auto adds = requestsTo("addMyContactsX.do");
  ASSERT_EQ(adds.size(), 1u);
  const std::string target = adds[0].attribute("target").value();
  // Each address with its "&", then "&v=" and the time: the empty pair stays in the query.
  EXPECT_TRUE(std::regex_match(target, std::regex("/addMyContactsX\\.do\\?contactIds=ann%2B1%40example\\.com&"
                                                  "contactIds=bo%20b%40example\\.com&&v=[0-9]+")))
      << target;
  ASSERT_TRUE(waitFor([&] { return body->cardFor("ann+1@example.com") != nullptr; }));
}

TEST_F(BodyTest, AFailedAdditionIsTold) {
  logInAs(kOwner);
  ShareDocument* body = openBody(serverDoc(kOwner));
  collectTips(*body);
  click(body->addButton());
  share::ContactsTableRow* row = body->addContactsPanel()->table()->rows()[0];
  row->field()->textDisplay()->setFocus();
  QTest::keyClicks(row->field()->textDisplay(), "ann@example.com");
  server().setFault("addMyContactsX.do", "failure", "UVK050", "Contacts are full");
  click(body->addContactsPanel()->addButton());
  // The panel closes after a refused addition too; the server's message reaches the user as a tip.
  ASSERT_TRUE(waitFor([&] { return body->addContactsPanel() == nullptr; }));
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(tips.back().message, "Contacts are full");
}

// Runs the editor inside the full share screen. The layout is another shared instance, so it is
// reset on both sides of a test to keep a screen from leaking into the next one.
class ScreenTest : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    control::CreateLayout::instance().resetForTests();
  }
  void TearDown() override {
    control::CreateLayout::instance().resetForTests();
    BodyTest::TearDown();
  }
};

TEST_F(ScreenTest, AFailedUpdateKeepsTheScreenAndTellsWhy) {
  logInAs(kOwner, "rita@example.com");
  const std::string id = serverDoc(kOwner);
  // The view gets no document id from the test directly, so the model must hold it before
  // initialize().
  model::ManageModel::instance().strDocId = id;
  auto* view = new share::DocShareView(stage.get());
  view->setDocName("Team Plan");
  view->setGeometry(0, 0, 1000, 650);
  view->show();
  view->initialize();
  ASSERT_TRUE(waitFor([&] { return !view->body()->cards().empty() && !view->body()->isLoadingSharedUsers(); }));
  collectTips(*view);
  click(view->body()->cardFor("rita@example.com"));
  server().setFault("updateDocSharedUsersX.do", "failure", "UVK028", "You are not allowed to share this document");
  click(view->updateButton());
  // The updating state has to end on failure as well as on success, otherwise this wait would time
  // out.
  ASSERT_TRUE(waitFor([&] { return !view->isUpdating(); }));
  EXPECT_NE(view->body(), nullptr) << "the screen stays with the user's edits";
  // Rita was added but never saved, so her row shows that the refused update did not discard the
  // pending edit.
  EXPECT_NE(view->body()->rowFor("rita@example.com"), nullptr);
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(tips.back().message, "You are not allowed to share this document");
  EXPECT_EQ(view->nameLabel()->text(), "Team Plan");
}

}  // namespace
}  // namespace sharetest
