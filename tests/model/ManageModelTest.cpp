/*
 * Exercises the one shared ManageModel: document names, account and presence state, paths, chat,
 * and the requests it sends with the events that report their end. Request tests install a double,
 * call the model, read the recorded URL and fields, answer by hand and then check the events and
 * what the model kept. The model and the clock outlive each test, so the fixture sets and restores
 * the common state. A test that changes other fields or adds listeners has to undo that itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "RequestDouble.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/services/SharingServices.h"
#include "platform/Clock.h"

using model::ManageModel;

namespace {

// Gives each test a known extension list, base URL and stopped clock. Fields outside this set,
// such as appVersionType or strAppType, are not restored here.
class ManageModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ManageModel& m = ManageModel::instance();
    saved_ = m.arrDocFileExtensions;
    m.arrDocFileExtensions = std::vector<std::string>{"kvg"};
    m.appBaseURL = "http://127.0.0.1:8080/vexa/";
    // A stopped clock makes time stamps predictable: 1.7e12 milliseconds appear as 1700000000000
    // in the URLs and fields checked below.
    platform::Clock::instance().setManual(true, 1.7e12);
  }
  void TearDown() override {
    ManageModel& m = ManageModel::instance();
    m.arrDocFileExtensions = saved_;
    m.appBaseURL.clear();
    m.arrOnlineUsers.clear();
    m.clear();
    platform::Clock::instance().reset();
    platform::Clock::instance().setManual(false);
  }
  ManageModel& model() { return ManageModel::instance(); }

 private:
  // Optional because the model tells a list that is not set from one that is; putting it back
  // keeps that difference.
  std::optional<std::vector<std::string>> saved_;
};

}  // namespace

// The part after the last dot is dropped if it equals a listed extension, case included, so
// Plan.KVG stays. A name without a dot counts as that part itself, which turns "kvg" into an empty
// name. One extension goes at a time: Plan.kvg.kvg becomes Plan.kvg.
TEST_F(ManageModelTest, ValidateDocNameDropsOnlyTheLastDocumentExtension) {
  struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Plan.kvg", "Plan"},     {"Plan.v2.kvg", "Plan.v2"}, {"kvg", ""}, {"Plan.KVG", "Plan.KVG"},
      {"Plan.pdf", "Plan.pdf"}, {"Plan", "Plan"},           {"", ""},    {"Plan.kvg.kvg", "Plan.kvg"},
  };
  for (const auto& c : cases) EXPECT_EQ(model().validateDocName(c.name), c.expected) << c.name;
  // With no list set, nothing counts as a document extension and the name comes back whole.
  model().arrDocFileExtensions.reset();
  EXPECT_EQ(model().validateDocName("Plan.kvg"), "Plan.kvg");
}

// Follows the same rule as validateDocName for the last part of the name, but answers nullopt
// where that method would leave the name unchanged.
TEST_F(ManageModelTest, GetDocExtensionNamesOnlyDocumentExtensions) {
  EXPECT_EQ(model().getDocExtension("Plan.kvg"), std::optional<std::string>("kvg"));
  EXPECT_EQ(model().getDocExtension("a.b.kvg"), std::optional<std::string>("kvg"));
  EXPECT_EQ(model().getDocExtension("kvg"), std::optional<std::string>("kvg"));
  EXPECT_EQ(model().getDocExtension("Plan.KVG"), std::nullopt);
  EXPECT_EQ(model().getDocExtension("Plan.zip"), std::nullopt);
  EXPECT_EQ(model().getDocExtension(""), std::nullopt);
  model().arrDocFileExtensions.reset();
  EXPECT_EQ(model().getDocExtension("Plan.kvg"), std::nullopt);
}

TEST_F(ManageModelTest, UserIdSetterKeepsTheIdAndLogoutResetClearsTheAccount) {
  model().setStrUserId("u-17");
  // An empty id is ignored by the setter, so resetAccount is what clears it.
  model().setStrUserId("");
  EXPECT_EQ(model().strUserId(), "u-17");
  model().strUserName = "jane@example.com";
  model().strSessionId = "S1";
  model().resetAccount();
  EXPECT_EQ(model().strUserId(), "");
  EXPECT_EQ(model().strUserName, "");
  EXPECT_EQ(model().strSessionId, "");
}

// An offline update leaves invitationPending set to false, while an online update removes the
// value altogether, so "no value" and "false" are different states.
TEST_F(ManageModelTest, PresenceRecords) {
  model().updateUser("a@x.com", false);
  ASSERT_TRUE(model().arrOnlineUsers["a@x.com"].invitationPending.has_value());
  EXPECT_FALSE(*model().arrOnlineUsers["a@x.com"].invitationPending);
  model().updateUser("a@x.com", true);
  EXPECT_TRUE(model().arrOnlineUsers["a@x.com"].online);
  EXPECT_FALSE(model().arrOnlineUsers["a@x.com"].invitationPending.has_value());
  model().updateUser("b@x.com", true);
  model().updateUser("c@x.com", false);
  // Counts a and b; c has a record too but is offline.
  EXPECT_EQ(model().onlineUserCount(), 2);
}

TEST_F(ManageModelTest, PathsFiltersAndEdition) {
  model().appStaticURL = "http://static.example/";
  // The static URL is already set, so the empty path comes from the edition and not from a missing
  // address.
  model().appVersionType = "orin";
  EXPECT_EQ(model().getAppPath(), "");
  model().appVersionType = "web";
  EXPECT_EQ(model().getAppPath(), "http://static.example/vyre/vexadiagram");
  // Put back by hand, as TearDown leaves these two fields alone.
  model().appVersionType = "orin";
  model().appStaticURL.clear();

  auto filters = model().getSupportedUserProfileAssets();
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].description, "Images (*.jpg,*.png,*.gif,*.jpeg )");
  // The same patterns appear twice with different separators: commas in the description,
  // semicolons in the extension list.
  EXPECT_EQ(filters[0].extension, "*.jpg;*.png;*.gif;*.jpeg");

  // The document extension is the app type code, "kvg" also before start-up sets it.
  std::string appType = model().strAppType;
  model().strAppType.clear();
  EXPECT_EQ(model().appFileExtension(), "kvg");
  model().strAppType = "kvg";
  EXPECT_EQ(model().appFileExtension(), "kvg");
  model().strAppType = appType;

  EXPECT_EQ(model().objTheme.headerColor, 0x363636u);
  EXPECT_EQ(model().objTheme.bgColor, 0x4C4C4Cu);
  EXPECT_EQ(model().objTheme.greyColor, 0xC6C6C6u);
}

TEST_F(ManageModelTest, DocumentsFolderIsMadeAgainWhenDeleted) {
  model().isIOSVersion = false;
  model().strAndroidDocsDirectoryName = "Diagrams";
  QString folder = QString::fromStdString(model().docsStorageDirectory());
  EXPECT_TRUE(folder.endsWith("/Diagrams"));
  // Deletes the folder the model has just returned, so that the second call has to make it again
  // at the same path.
  ASSERT_TRUE(QDir(folder).removeRecursively());
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(QString::fromStdString(model().docsStorageDirectory()), folder);
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ManageModelTest, ClearForgetsDocumentAndChat) {
  model().strDocId = "D1";
  model().strDocName = "Plan";
  model().addToChatHistory("D1", "jane", "hello");
  model().addToChatHistory("D1", "joe", "hi");
  // History is kept by document id as one text: each message is "name: text", joined by a line
  // break with none at the end.
  EXPECT_EQ(model().chatHistory().at("D1"), "jane: hello\njoe: hi");
  model().clear();
  EXPECT_EQ(model().strDocId, "");
  EXPECT_EQ(model().strDocName, "");
  EXPECT_TRUE(model().chatHistory().empty());
}

TEST_F(ManageModelTest, ContactListRequestAndAnswer) {
  testing_support::ScopedRequests requests;
  int loaded = 0;
  auto id = model().addEventListener(services::ShareVocabulary::EVENT_CONTACTS_LOADED,
                                     [&](platform::Event&) { ++loaded; });
  model().getAllContacts();
  ASSERT_EQ(requests.factory.requests.size(), 1u);
  auto& request = *requests.factory.requests[0];
  EXPECT_EQ(request.url, "http://127.0.0.1:8080/vexa/getMyContactsX.do?v=1700000000000");
  EXPECT_TRUE(request.fields.empty());
  // Calling the method just sends the request; the event must wait for the answer.
  EXPECT_EQ(loaded, 0);
  request.answer(
      "<response "
      "status=\"0\"><contact-list><contact>a@x.com</contact><contact>b@x.com</contact></contact-list>"
      "<other/><contact-list><contact>c@x.com</contact></contact-list></response>");
  EXPECT_EQ(loaded, 1);
  ASSERT_TRUE(model().xmlContacts().has_value());
  // The two contact-list elements are counted, not the three contacts, and the element between
  // them is skipped.
  ASSERT_EQ(model().xmlContacts()->size(), 2u);
  EXPECT_STREQ((*model().xmlContacts())[1].child("contact").text().get(), "c@x.com");

  // A failed request leaves no list and still reports its end.
  model().getAllContacts();
  // Status 1 is a failure. The event comes all the same, so that a waiting view can finish, and
  // the list from the first answer is dropped.
  requests.factory.requests.back()->answer("<response status=\"1\" code=\"UVK001\" msg=\"no\"/>");
  EXPECT_EQ(loaded, 2);
  EXPECT_FALSE(model().xmlContacts().has_value());
  // The listener holds a reference to a local variable while the model lives on, so it has to be
  // removed before the test ends.
  model().removeEventListener(services::ShareVocabulary::EVENT_CONTACTS_LOADED, id);
}

TEST_F(ManageModelTest, ContactListWithoutServerClientStillEnds) {
  // With no client there is nothing to wait for, so the event arrives during the call itself.
  services::Requests::set(nullptr);
  int loaded = 0;
  auto id = model().addEventListener("contactsLoaded", [&](platform::Event&) { ++loaded; });
  model().getAllContacts();
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(model().xmlContacts().has_value());
  model().removeEventListener("contactsLoaded", id);
}

TEST_F(ManageModelTest, ShareListRequestsPostTheirFieldsAndBubble) {
  testing_support::ScopedRequests requests;
  model().strDocId = "D42";
  std::vector<std::string> events;
  // Starts true and is combined with each event, so one that does not bubble turns it false for
  // good. The event list separately proves that both handlers ran.
  bool bubbled = true;
  auto a = model().addEventListener("addContactsComplete", [&](platform::Event& e) {
    events.push_back(e.type());
    bubbled = bubbled && e.bubbles();
  });
  auto d = model().addEventListener("deleteContactsComplete", [&](platform::Event& e) {
    events.push_back(e.type());
    bubbled = bubbled && e.bubbles();
  });
  model().addShareContact("joe@x.com");
  auto& add = *requests.factory.requests.at(0);
  EXPECT_EQ(add.url, "http://127.0.0.1:8080/vexa/addDocSharedUsersX.do");
  EXPECT_EQ(add.field("docId"), "D42");
  EXPECT_EQ(add.field("email[0]"), "joe@x.com");
  EXPECT_EQ(add.field("read[0]"), "true");
  EXPECT_EQ(add.field("edit[0]"), "true");
  EXPECT_EQ(add.field("clone[0]"), "true");
  EXPECT_EQ(add.field("timeStamp"), "1700000000000");
  // Neither request succeeds, one by a lost connection and the other by status 1, yet both
  // complete events are expected.
  add.fail();

  model().deleteContacts({"joe@x.com", "ann@x.com"});
  auto& del = *requests.factory.requests.at(1);
  EXPECT_EQ(del.url, "http://127.0.0.1:8080/vexa/deleteDocSharedUsersX.do");
  // The field is sent once per address, in the order given, unlike the numbered fields used for
  // adding.
  EXPECT_EQ(del.fieldValues("emailIds"), (std::vector<std::string>{"joe@x.com", "ann@x.com"}));
  del.answer("<response status=\"1\" msg=\"denied\"/>");

  EXPECT_EQ(events, (std::vector<std::string>{"addContactsComplete", "deleteContactsComplete"}));
  EXPECT_TRUE(bubbled);
  model().removeEventListener("addContactsComplete", a);
  model().removeEventListener("deleteContactsComplete", d);
}

TEST_F(ManageModelTest, PendingNotesCounts) {
  testing_support::ScopedRequests requests;
  EXPECT_EQ(model().getUserPendingNotesDetails("comments"), 0);
  model().getUserPendingNotes();
  requests.factory.requests.at(0)->answer(
      "<notes><comments "
      "count=\"3\"><n><docid>D1</docid><docid>D2</docid></n><n><docid>D1</docid></n></comments>"
      "</notes>");
  EXPECT_EQ(model().getUserPendingNotesDetails("comments"), 3);
  // D1 stands in two different n elements, which gives 2. A kind that is absent from the answer
  // counts as 0, as does asking before one has arrived.
  EXPECT_EQ(model().getUserPendingNotesDetails("comments", "D1"), 2);
  EXPECT_EQ(model().getUserPendingNotesDetails("invites"), 0);
}

TEST_F(ManageModelTest, TipAndActivityFilesOutliveTheirLoader) {
  testing_support::ScopedRequests requests;
  model().getProgressTips();
  model().getActivities();
  ASSERT_EQ(requests.factory.loaders.size(), 2u);
  EXPECT_EQ(requests.factory.loaders[0]->url, "/assets/xml/progresstips.xml");
  EXPECT_EQ(requests.factory.loaders[1]->url, "/assets/xml/activities.xml");
  requests.factory.loaders[0]->answer("<tips><tip>Hold a shape to replace it</tip></tips>");
  requests.factory.loaders[1]->answer("<activities><broken></activities>");  // a failed load keeps nothing
  // Dropping the loaders and moving the clock on leaves the model as the keeper of the parsed
  // text. pugixml nodes are mere handles into their document, so the tip can be read just as long
  // as the model holds that document.
  requests.factory.loaders.clear();
  platform::Clock::instance().advance(1000);  // the model lets go of its loaders
  ASSERT_TRUE(model().xmlProgressTips());
  EXPECT_STREQ(model().xmlProgressTips().child_value("tip"), "Hold a shape to replace it");
  EXPECT_FALSE(model().xmlActivities());
}
