// The offline change replay and the server document list request.
#include "ServerFixture.h"
#include "model/constants/KVEventConstants.h"
#include "platform/Xml.h"
#include "server/DocumentListController.h"
#include "server/OfflineUpdateController.h"
#include "server/ServerPaths.h"
#include "server/ValidateLogin.h"
#include "server/services/DocumentFiles.h"

#include <QDir>
#include <QFile>

namespace servertest {
namespace {

class OfflineTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A fatal failure in SetUp() makes gtest skip the test body, so no test runs without a
    // session.
    ASSERT_GE(logIn(user), 0);
    docA = server().addDocument({{"name", "A"}, {"owner", user}});
    docB = server().addDocument({{"name", "B"}, {"owner", user}});
  }
  QString store() { return QString::fromStdString(server::paths::offlineStore()); }
  // A null text leaves that file out, but the folder is made in any case. With both null the
  // result is an update without any record.
  void storeUpdate(const std::string& doc, const std::string& update, const char* changes, const char* copy = nullptr) {
    const QString dir = store() + QString::fromStdString(doc + "/" + update);
    QDir().mkpath(dir);
    if (changes) write(dir + "/changes.xml", changes);
    if (copy) write(dir + "/resourcesCopy.xml", copy);
  }
  // The file is closed when f goes out of scope, so the whole text is on disk before a replay
  // starts.
  static void write(const QString& path, const char* text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // Runs the replay and returns how often the continuation ran, with its arguments.
  int replay(platform::Array* args = nullptr) {
    // The continuation writes to this through a reference. The controller is a local too, so it
    // stays alive during both waits and is gone before the counter is.
    int calls = 0;
    server::OfflineUpdateController controller;
    controller.initOfflineUpdate(
        [&calls, args](const platform::Array& a) {
          ++calls;
          if (args) *args = a;
        },
        {platform::Value("next")});
    // Waits for the first call, then 50 ms more, so that a continuation run twice shows up as 2
    // and not as 1.
    appserver::waitUntil([&calls] { return calls > 0; }, 15000);
    appserver::waitUntil([] { return false; }, 50);
    return calls;
  }
  // Asks the double, not the client, which changes have arrived. The state is held in a local
  // because the nodes belong to it; a document without changes gives an empty list.
  std::vector<std::string> changesOf(const std::string& doc) {
    auto state = server().documentState(doc);
    std::vector<std::string> out;
    for (pugi::xml_node c : state->child("doc").children("change")) out.push_back(c.text().get());
    return out;
  }
  const std::string user = "offline@example.com";
  std::string docA, docB;
};

// The given argument must come back unchanged, and nothing may be sent.
TEST_F(OfflineTest, WithoutStoreTheContinuationRunsAtOnce) {
  platform::Array args;
  EXPECT_EQ(replay(&args), 1);
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0].toText(), "next");
  auto log = server().log();
  EXPECT_EQ(server().requests(*log, "updateDocXMLResources.do").size(), 0u);
}

// Covers three forms of update: changes with a copy, changes alone and a copy alone. Once the last
// update of a document has gone, the document's own folder has to go as well.
TEST_F(OfflineTest, StoredUpdatesAreSentInTurnAndRemoved) {
  storeUpdate(docA, "1", "<c n=\"1\"/>", "<copy/>");
  storeUpdate(docA, "2", "<c n=\"2\"/>");
  storeUpdate(docB, "1", nullptr, "<copy b=\"1\"/>");
  EXPECT_EQ(replay(), 1);
  EXPECT_EQ(changesOf(docA).size(), 2u);
  auto state = server().documentState(docB);
  EXPECT_TRUE(state->child("doc").child("copy"));
  EXPECT_FALSE(QDir(store() + QString::fromStdString(docA)).exists());
  EXPECT_FALSE(QDir(store() + QString::fromStdString(docB)).exists());
  auto log = server().log();
  EXPECT_EQ(server().requests(*log, "saveDocResourceZip.do").size(), 0u) << "no parts in a replay";
  EXPECT_EQ(server().requests(*log, "updateServiceDocX.do").size(), 0u);
}

TEST_F(OfflineTest, UpdatesWithoutRecordsAreDroppedWithoutARequest) {
  storeUpdate(docA, "1", nullptr);
  storeUpdate(docA, "2", nullptr);
  storeUpdate(docA, "3", nullptr);
  // The login in SetUp() has left requests in the log, and the test expects none at all, whatever
  // the endpoint.
  server().clearLog();
  EXPECT_EQ(replay(), 1);
  EXPECT_FALSE(QDir(store() + QString::fromStdString(docA)).exists());
  auto log = server().log();
  EXPECT_EQ(log->child("log").select_nodes("request").size(), 0u);
}

TEST_F(OfflineTest, FailedUpdateStopsAndStaysStored) {
  storeUpdate(docA, "1", "<c n=\"1\"/>");
  server().setFault("updateDocXMLResources.do", "failure", "UVK001", "down");
  // The continuation runs after a failure too, so the caller is not left waiting; the update
  // simply stays for the next replay.
  EXPECT_EQ(replay(), 1);
  EXPECT_TRUE(QFile::exists(store() + QString::fromStdString(docA) + "/1/changes.xml"));
  server().clearFault("updateDocXMLResources.do");
  EXPECT_EQ(replay(), 1);
  // One change after two replays: the refused attempt left nothing on the server, and the second
  // one sent the update once.
  EXPECT_EQ(changesOf(docA).size(), 1u);
  EXPECT_FALSE(QDir(store() + QString::fromStdString(docA)).exists());
}

// A record that cannot be parsed stays on disk, as deleting it would lose the user's change. It
// holds up only its own document: B's update is still sent.
TEST_F(OfflineTest, UnreadableRecordIsKeptAndNotSent) {
  storeUpdate(docA, "1", "<c broken");
  storeUpdate(docB, "1", "<c n=\"b\"/>");
  EXPECT_EQ(replay(), 1);
  EXPECT_TRUE(QFile::exists(store() + QString::fromStdString(docA) + "/1/changes.xml"));
  EXPECT_TRUE(changesOf(docA).empty());
  EXPECT_EQ(changesOf(docB).size(), 1u) << "other documents still replay";
}

// The file system refuses every deletion.
class UndeletableFiles : public server::host::PlainDocumentFiles {
 public:
  // Reports each deletion as failed and counts the tries; all other file work is inherited and
  // goes on as usual.
  bool deleteRecursive(const std::string&) override {
    ++attempts;
    return false;
  }
  int attempts = 0;
};

TEST_F(OfflineTest, FolderThatCannotBeDeletedIsNotSentAgainNorLoopedOn) {
  storeUpdate(docA, "1", "<c n=\"1\"/>");
  QDir().mkpath(store() + "Dempty");
  UndeletableFiles files;
  // Installs a pointer to a local object. It has to be taken out again before the test returns, so
  // the result is kept in "calls" and the checks come after the reset.
  server::host::Files::set(&files);
  const int calls = replay();
  server::host::Files::set(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(changesOf(docA).size(), 1u) << "the update went once";
  // A replay that took the folder left behind for new work would go on trying. The limit of two
  // tries, with two document folders in the store, makes that visible.
  EXPECT_LE(files.attempts, 2);
}

// One document of the logged-in user is enough for the answers to have content. The tests look
// mainly at the form fields the controller sends.
class ListTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ASSERT_GE(logIn(user), 0);
    server().addDocument({{"name", "Mine"}, {"owner", user}});
  }
  // The log grows with every request of the test, so the newest one is at the back. The returned
  // node points into the given log, which the caller must keep alive; with no request it is an
  // empty node.
  pugi::xml_node lastRequest(pugi::xml_document& log) {
    auto all = server().requests(log, "getDocumentsX.do");
    return all.empty() ? pugi::xml_node() : all.back();
  }
  server::RequestResultPtr ask(server::DocumentListController& list, const std::string& key,
                               const std::string& type = {}, const std::string& workspace = {}) {
    // Made anew for each question, so events[0] is the answer to this call even when the same
    // controller is asked several times.
    EventLog events(list, {model::KVEventConstants::EVENT_REQ_RESULT});
    // Note the order: type comes before key here, while ask() takes the key first because its
    // other two arguments may be left out.
    list.getDocumentList("sharedByMe", type, key, workspace);
    EXPECT_TRUE(events.waitForAny());
    return events.events.empty() ? nullptr : result(events.events[0].second);
  }
  const std::string user = "lister@example.com";
};

TEST_F(ListTest, SortOrderFlipsPerKey) {
  // One controller serves all five calls, as the direction depends on what it was asked before.
  server::DocumentListController list;
  std::vector<std::string> orders;
  for (const char* key : {"name", "author", "name", "createdate", "other"}) {
    ASSERT_EQ(ask(list, key)->result, "Success");
    auto log = server().log();
    orders.push_back(appserver::field(lastRequest(*log), "form", "sortOrder") + ":" +
                     appserver::field(lastRequest(*log), "form", "sortBy"));
  }
  // The second "name" turns ASC into DESC, while "author" between them starts at ASC on its own.
  // "other" is sorted by doc.createdon like "createdate", so it counts as a repetition of that one
  // and gives DESC.
  EXPECT_EQ(orders, (std::vector<std::string>{"ASC:doc.name", "ASC:doc.owner", "DESC:doc.name", "ASC:doc.createdon",
                                              "DESC:doc.createdon"}));
}

TEST_F(ListTest, FiltersAreIndexedFromZeroAndAnswerListsDocuments) {
  server::DocumentListController list;
  // The type is empty and makes no filter, so the workspace gets index 0 and index 1 stays unused.
  // Numbering must not leave a gap for the missing filter.
  server::RequestResultPtr r = ask(list, "createdate", "", "W1");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->xmlResult.child("documents").child("document"));
  auto log = server().log();
  pugi::xml_node req = lastRequest(*log);
  EXPECT_EQ(appserver::field(req, "form", "context"), "sharedByMe");
  EXPECT_EQ(appserver::field(req, "form", "filterName[0]"), "doc.workspace_id");
  EXPECT_EQ(appserver::field(req, "form", "filterValue[0]"), "W1");
  EXPECT_EQ(appserver::field(req, "form", "filterName[1]"), "");
  EXPECT_FALSE(appserver::field(req, "form", "timeStamp").empty());
}

}  // namespace
}  // namespace servertest
