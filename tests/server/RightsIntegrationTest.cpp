// Document rights for local and server documents, online and offline.
#include "ServerFixture.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/OrinWebConstants.h"
#include "platform/Xml.h"
#include "server/DocPermissionEnforcer.h"
#include "server/ServerPaths.h"
#include "server/ServerServices.h"
#include "server/ValidateLogin.h"
#include "server/services/DocumentFiles.h"

#include <QDir>
#include <QFile>

namespace servertest {
namespace {

using server::DocPermissionEnforcer;

// The rights come from one DocPermissionEnforcer instance, fed by the server's answer or by
// docInfo.xml in the working folder. Tests set up these two sources and the isNetStatus flag, call
// permissions(), and check both the event payload and the rights the instance then holds.
class RightsTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The instance outlives each test, so rights left by the one before would otherwise show up
    // here.
    DocPermissionEnforcer::instance().clear();
    QDir().mkpath(QString::fromStdString(server::paths::workingFolder()));
    server().addAccount(owner, "pw");
    server().addAccount(reader, "pw");
  }
  // Listens for the failure as well, so a refused login ends the wait at once and is then caught
  // by the count.
  void login(const std::string& who) {
    EventLog events(server::ValidateLogin::instance(), {"loginSuccess", "loginFailure"});
    server::ValidateLogin::instance().loginUser(who, "pw", false, false);
    ASSERT_TRUE(events.waitForAny());
    ASSERT_EQ(events.count("loginSuccess"), 1);
  }
  // An empty optional stands for a document without a server id. If no event arrives, an empty
  // value is returned and the caller's own checks fail.
  platform::Value permissions(const std::optional<std::string>& docId) {
    EventLog events(DocPermissionEnforcer::instance(), {model::OrinWebConstants::EVENT_PERMISSION_LOADED});
    DocPermissionEnforcer::instance().getDocumentPermissions(docId);
    EXPECT_TRUE(events.waitForAny());
    return events.events.empty() ? platform::Value() : events.events[0].second;
  }
  std::string docInfoPath() { return server::paths::workingFolder() + "docInfo.xml"; }
  // The text goes through parser and writer. OfflineRightsComeFromTheStoredAnswerUnchanged
  // compares the file byte by byte, so it depends on the two giving back exactly the same text.
  void writeDocInfo(const std::string& text) {
    auto parsed = platform::xml::parse(text);
    ASSERT_TRUE(server::host::files().writeXMLFile(docInfoPath(), parsed.root()));
  }
  // The rights are found as parts of the string: "read" gives reading only, "read edit" would give
  // both. They apply to the reader; the owner is entered separately.
  std::string serverDoc(const std::string& stamp, const std::string& rights = "read") {
    return server().addDocument({{"name", "Plan"},
                                 {"owner", owner},
                                 {"stamp", stamp},
                                 {"users", reader},
                                 {"read", rights.find("read") != std::string::npos ? "true" : "false"},
                                 {"edit", rights.find("edit") != std::string::npos ? "true" : "false"}});
  }
  const std::string owner = "owner@example.com";
  const std::string reader = "reader@example.com";
};

// No login takes place, so the rights, ownership included, are granted purely on the client.
TEST_F(RightsTest, LocalDocumentGetsEveryRightWithoutARequest) {
  platform::Value v = permissions(std::nullopt);
  EXPECT_EQ(v["result"].toText(), "Success");
  EXPECT_TRUE(v["docId"].isNone());
  EXPECT_FALSE(v["serverUpdate"].toBool());
  DocPermissionEnforcer& p = DocPermissionEnforcer::instance();
  EXPECT_TRUE(p.isRead() && p.isEdit() && p.isClone() && p.isPublic() && p.isOwner());
  auto log = server().log();
  EXPECT_TRUE(server().requests(*log, "getDocumentUnifiedDetailsX.do").empty());
}

// The stored entry has an empty id, and that outweighs the D77 passed in: docId comes back as none
// and editing is allowed.
TEST_F(RightsTest, StoredDocumentWithEmptyIdCountsAsLocal) {
  writeDocInfo("<r><document id=\"\" name=\"x\"/></r>");
  platform::Value v = permissions(std::string("D77"));
  EXPECT_TRUE(v["docId"].isNone());
  EXPECT_TRUE(DocPermissionEnforcer::instance().isEdit());
}

TEST_F(RightsTest, ServerDocumentOnlineTakesTheServersRightsAndStoresThem) {
  login(reader);
  const std::string id = serverDoc("stamp-1", "read");
  platform::Value v = permissions(id);
  ASSERT_EQ(v["result"].toText(), "Success");
  EXPECT_EQ(v["docId"].toText(), id);
  EXPECT_TRUE(v["serverUpdate"].toBool()) << "no stored information: download while online";
  DocPermissionEnforcer& p = DocPermissionEnforcer::instance();
  EXPECT_TRUE(p.isRead());
  EXPECT_FALSE(p.isEdit());
  EXPECT_FALSE(p.isClone());
  EXPECT_FALSE(p.isOwner());
  EXPECT_EQ(p.timestamp, "stamp-1");
  EXPECT_EQ(model::ManageModel::instance().strDocName, "Plan");
  // The server's answer has been written to the working folder. The second call below depends on
  // it, as it takes the id and the stamp from there.
  ASSERT_TRUE(server::host::files().exists(docInfoPath()));
  auto stored = server::host::files().readXMLFile(docInfoPath());
  EXPECT_STREQ(stored->document_element().child("document").attribute("id").value(), id.c_str());

  auto log = server().log();
  auto details = server().requests(*log, "getDocumentUnifiedDetailsX.do");
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(appserver::field(details[0], "query", "docId"), id);
  EXPECT_FALSE(appserver::field(details[0], "query", "v").empty());

  // The same stamp again: no download; the stored id wins over the one passed in.
  platform::Value again = permissions(std::string("some-other-id"));
  EXPECT_EQ(again["docId"].toText(), id);
  EXPECT_FALSE(again["serverUpdate"].toBool());
}

TEST_F(RightsTest, NewerServerStampAsksForADownload) {
  login(owner);
  const std::string id = serverDoc("new-stamp");
  // The stored tsRef says old-stamp while the server holds new-stamp, and this difference is what
  // sets serverUpdate.
  writeDocInfo("<r><document id=\"" + id + "\" name=\"Plan\"/><timestamp>1</timestamp>"
               "<docinfo><i><tsRef>old-stamp</tsRef></i></docinfo><permissions read=\"true\"/></r>");
  platform::Value v = permissions(id);
  EXPECT_TRUE(v["serverUpdate"].toBool());
  EXPECT_TRUE(DocPermissionEnforcer::instance().isOwner());
}

TEST_F(RightsTest, OfflineRightsComeFromTheStoredAnswerUnchanged) {
  const std::string stored =
      "<r><document id=\"D5\" name=\"Kept\"/><timestamp>1</timestamp><docinfo><i><tsRef>s1</tsRef></i></docinfo>"
      "<permissions read=\"true\" edit=\"true\" clone=\"TRUE\"/></r>";
  writeDocInfo(stored);
  // Offline, the stored permissions are all there is, and no login is needed. The comparison with
  // "true" is exact, so clone="TRUE" grants nothing.
  model::ManageModel::instance().isNetStatus = false;
  platform::Value v = permissions(std::string("D5"));
  ASSERT_EQ(v["result"].toText(), "Success");
  EXPECT_FALSE(v["serverUpdate"].toBool());
  DocPermissionEnforcer& p = DocPermissionEnforcer::instance();
  EXPECT_TRUE(p.isRead());
  EXPECT_TRUE(p.isEdit());
  EXPECT_FALSE(p.isClone()) << "\"TRUE\" grants nothing";
  // The stamp is taken from tsRef, not from the timestamp element, which holds 1.
  EXPECT_EQ(p.timestamp, "s1");
  EXPECT_EQ(model::ManageModel::instance().strDocName, "Kept");
  auto log = server().log();
  EXPECT_TRUE(server().requests(*log, "getDocumentUnifiedDetailsX.do").empty());
  QFile f(QString::fromStdString(docInfoPath()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Reading must not rewrite the file, not even in another format.
  EXPECT_EQ(f.readAll().toStdString(), stored);
}

TEST_F(RightsTest, OfflineWithoutStoredAnswerIsAConnectionFailure) {
  model::ManageModel::instance().isNetStatus = false;
  server::RequestResultPtr r = result(permissions(std::string("D9")));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->type, "internetConnectionFailure");
}

TEST_F(RightsTest, MissingPermissionKeepsItsCodeAndTheRights) {
  login(reader);
  // Has no "users" entry, so the reader is neither owner nor listed.
  const std::string id = server().addDocument({{"name", "Secret"}, {"owner", owner}});
  server::RequestResultPtr r = result(permissions(id));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->type, "serverFailure");
  // The type is only the general serverFailure. The code stays readable in xmlResult, where a
  // caller can recognise the missing permission.
  EXPECT_STREQ(r->xmlResult.attribute("code").value(), "UVK028");
  EXPECT_FALSE(DocPermissionEnforcer::instance().isRead());
}

TEST_F(RightsTest, TransportFailureOnlineAndOffline) {
  login(reader);
  writeDocInfo("<r><document id=\"D1\"/></r>");
  server().setFault("getDocumentUnifiedDetailsX.do", "drop");
  // Online, a lost request is reported even though a stored entry exists; the stored rights do not
  // step in.
  EXPECT_EQ(result(permissions(std::string("D1")))->type, "serverFailure");
  // The file has to go first, since offline a stored answer would be used and no failure would
  // arise.
  QFile::remove(QString::fromStdString(docInfoPath()));
  model::ManageModel::instance().isNetStatus = false;
  EXPECT_EQ(result(permissions(std::string("D1")))->type, "internetConnectionFailure");
}

// The accounts exist, but nobody has logged in, so the server's session error must come through
// with its own type.
TEST_F(RightsTest, SessionTimeOutWithoutLogin) {
  const std::string id = serverDoc("s");
  server::RequestResultPtr r = result(permissions(id));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->type, "sessionTimeOut");
}

TEST_F(RightsTest, RegisteredAsTheRightsService) {
  server::registerServices();
  ASSERT_EQ(services::Rights::get(), &DocPermissionEnforcer::instance());
  writeDocInfo("<r><docinfo><i><tsRef>t</tsRef></i></docinfo><docId>D3</docId></r>");
  model::ManageModel::instance().isNetStatus = false;
  // Called only for its effect: it makes the instance load the stored file, whose content is then
  // read through the service interface.
  permissions(std::nullopt);
  EXPECT_STREQ(services::Rights::get()->xmlDocInfo().child("docinfo").first_child().child("tsRef").text().get(), "t");
}

}  // namespace
}  // namespace servertest
