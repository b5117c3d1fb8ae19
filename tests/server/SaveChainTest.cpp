// The server save chain: packing with the split above 2,000,000 bytes, and the chain's
// requests against the application-server double.
#include "ServerFixture.h"
#include "model/constants/OrinWebConstants.h"
#include "platform/Xml.h"
#include "server/UpdateDocumentFilesZip.h"
#include "server/UpdateDocumentXML.h"
#include "server/ValidateLogin.h"

#include <QImage>
#include <QRandomGenerator>

#include <zip.h>

#include <map>

namespace servertest {
namespace {

using model::OrinWebConstants;
using server::PartRecord;
using server::UpdateDocumentFilesZip;

// The packing tests build parts from seeded random bytes, pack them in memory and read the
// archives back. The chain tests send such parts to the double and compare its request log and
// stored document with what was sent. Random bytes hardly compress, so part sizes carry over to
// archive sizes and the split points can be worked out by hand. Each chain test attaches its
// EventLog before it starts the save, because the outcome comes only as a saveComplete or
// saveFailed event.
PartRecord bytesPart(const std::string& name, qsizetype size, quint32 seed) {
  PartRecord p;
  p.fileName = name;
  p.data = randomBytes(size, seed);
  p.isImageByteArray = true;
  return p;
}

// Unpacks an archive into a map from entry name to bytes. An archive that cannot be opened gives
// an empty map, just like one without entries, so callers have to check the number of entries they
// expect.
std::map<std::string, QByteArray> entries(const QByteArray& archive) {
  std::map<std::string, QByteArray> out;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the QByteArray: libzip reads it in place, so the archive must
  // outlive the zip handle.
  zip_source_t* src = zip_source_buffer_create(archive.constData(), static_cast<zip_uint64_t>(archive.size()), 0, &error);
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &error);
  if (!za) {
    // A failed open leaves the source with the caller. After a successful open the handle owns it,
    // and zip_discard releases both.
    zip_source_free(src);
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    QByteArray data(static_cast<qsizetype>(st.size), '\0');
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    // Checked here so that each test reading an archive through this helper also checks that its
    // entries are deflated.
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    out[st.name] = data;
  }
  zip_discard(za);
  return out;
}

// One item of each kind: an XML node, a picture, raw bytes and an item with no data. The last is
// skipped but still consumed, so next reaches 4 while only 3 entries are stored.
TEST(Packing, EveryKindOfItemIsStored) {
  pugi::xml_document doc;
  auto parsed = platform::xml::parse("<svg a=\"1\">\n  <g/>\n</svg>", true);
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  std::vector<PartRecord> items(4);
  items[0].fileName = "content.xml";
  items[0].data = parsed.root();
  items[1].fileName = "Pictures/p.jpg";
  items[1].data = picture;
  items[2].fileName = "raw.bin";
  // The length is given because the first byte is zero; without it QByteArray would stop there and
  // be empty.
  items[2].data = QByteArray("\x00\x01\x02", 3);
  items[2].isImageByteArray = true;
  items[3].fileName = "nothing.xml";
  size_t next = 0;
  auto stored = entries(UpdateDocumentFilesZip::packArchive(items, 0, UpdateDocumentFilesZip::INT_MAX_ARCHIVE_BYTES, next));
  EXPECT_EQ(next, 4u);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored["content.xml"].toStdString(), platform::xml::serialize(parsed.root()));
  // FF D8 opens a JPEG stream, so the QImage must have been encoded rather than stored as pixels.
  EXPECT_TRUE(stored["Pictures/p.jpg"].startsWith("\xFF\xD8"));
  EXPECT_EQ(stored["raw.bin"], QByteArray("\x00\x01\x02", 3));
  EXPECT_FALSE(stored.count("nothing.xml"));
}

// The size is compared after an item has joined. With three parts of 700,000 bytes the total goes
// 700,000, 1,400,000, 2,100,000, so the third closes the archive and next is 3. The part of
// 300,000 bytes then starts the second archive, and next is 4.
TEST(Packing, ArchiveEndsWithTheItemThatPassesTheLimit) {
  struct Case {
    std::vector<qsizetype> sizes;
    std::vector<size_t> ends;  // the item after each archive
  };
  const Case cases[] = {
      {{100000, 100000, 100000}, {3}},                       // all in one
      {{700000, 700000, 700000, 300000}, {3, 4}},            // the third passes the limit
      {{2100000, 1000}, {1, 2}},                             // a big first item travels alone
      {{1000, 2100000, 1000}, {2, 3}},                       // a big item ends the archive it joins
      {{}, {0}},                                             // an empty list: one empty archive
  };
  for (const Case& c : cases) {
    std::vector<PartRecord> items;
    for (size_t i = 0; i < c.sizes.size(); ++i) items.push_back(bytesPart("p" + std::to_string(i), c.sizes[i], i + 1));
    size_t start = 0;
    std::vector<size_t> ends;
    // The body runs before the test so that an empty list still packs once. The loop ends only
    // because packArchive moves next forward on each call.
    do {
      size_t next = 0;
      QByteArray archive = UpdateDocumentFilesZip::packArchive(items, start, UpdateDocumentFilesZip::INT_MAX_ARCHIVE_BYTES, next);
      // An archive without entries still holds the zip end record, so even the empty list must
      // give bytes.
      EXPECT_GE(archive.size(), 22);
      ends.push_back(next);
      start = next;
    } while (start < items.size());
    EXPECT_EQ(ends, c.ends) << c.sizes.size() << " items";
  }
}

// Gives each test a logged-in user and one document. The base SetUp empties the double, so the
// login and the document have to come after it.
class SaveChainTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ASSERT_GE(logIn(user), 0);
    docId = server().addDocument({{"name", "Plan"}, {"owner", user}});
  }
  // Endpoint names in log order. The login in SetUp is logged too, so tests that compare the whole
  // list call clearLog first.
  std::vector<std::string> endpoints() {
    auto log = server().log();
    std::vector<std::string> out;
    // The nodes are handles into the log document, so it is kept in a local for the whole loop.
    for (pugi::xml_node r : log->child("log").children("request")) out.push_back(r.attribute("endpoint").value());
    return out;
  }
  const std::string user = "saver@example.com";
  std::string docId;
};

TEST_F(SaveChainTest, FourPartsCrossTheSplitIntoTwoRequests) {
  UpdateDocumentFilesZip zip(docId);
  EventLog events(zip, {OrinWebConstants::EVENT_SAVE_COMPLETE, OrinWebConstants::EVENT_SAVE_FAILED});
  std::vector<PartRecord> parts{bytesPart("a.bin", 700000, 1), bytesPart("b.bin", 700000, 2),
                                bytesPart("c.bin", 700000, 3), bytesPart("META-INF/d.bin", 300000, 4)};
  server().clearLog();
  zip.initSave(parts);
  ASSERT_TRUE(events.waitForAny(30000));
  // Two archives go up, but the save reports once, not once per archive.
  ASSERT_EQ(events.count("saveComplete"), 1);
  EXPECT_EQ(result(events.first("saveComplete"))->result, "Success");

  auto log = server().log();
  auto uploads = server().requests(*log, "saveDocResourceZip.do");
  ASSERT_EQ(uploads.size(), 2u);
  std::vector<std::string> first, second;
  for (pugi::xml_node e : uploads[0].children("entry")) first.push_back(e.attribute("name").value());
  for (pugi::xml_node e : uploads[1].children("entry")) second.push_back(e.attribute("name").value());
  EXPECT_EQ(first, (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
  EXPECT_EQ(second, (std::vector<std::string>{"META-INF/d.bin"}));
  for (pugi::xml_node u : uploads) {
    EXPECT_EQ(appserver::field(u, "query", "docId"), docId);
    EXPECT_FALSE(appserver::field(u, "query", "timeStamp").empty());
    // The archive belongs in the request body, so its field name may not turn up in the request
    // target.
    EXPECT_EQ(std::string(u.attribute("target").value()).find("fileContent"), std::string::npos);
  }
  // Request bodies stay bounded: the limit plus the last item, as Base64 and form-encoded.
  EXPECT_LT(std::stoul(uploads[0].attribute("bodySize").value()), 2100000u * 4 / 3 * 3 / 2);
  auto state = server().documentState(docId);
  EXPECT_STREQ(state->child("doc").attribute("archives").value(), "2");
  EXPECT_TRUE(state->child("doc").find_child_by_attribute("part", "name", "META-INF/d.bin"));
}

TEST_F(SaveChainTest, RefusedArchiveStopsTheUpload) {
  UpdateDocumentFilesZip zip(docId);
  EventLog events(zip, {OrinWebConstants::EVENT_SAVE_COMPLETE, OrinWebConstants::EVENT_SAVE_FAILED});
  server().setFault("saveDocResourceZip.do", "failure", "UVK050", "Disk full");
  // The first part passes the limit alone, so "b" needs a second archive. A single logged upload
  // therefore shows that "b" was never sent.
  zip.initSave({bytesPart("a", 2100000, 1), bytesPart("b", 10, 2)});
  ASSERT_TRUE(events.waitForAny(30000));
  ASSERT_EQ(events.count("saveFailed"), 1);
  EXPECT_EQ(result(events.first("saveFailed"))->message, "Disk full");
  auto log = server().log();
  EXPECT_EQ(server().requests(*log, "saveDocResourceZip.do").size(), 1u);
}

// Calling initSave directly with no parts still uploads, unlike saveAllChanges without arguments,
// which sends nothing.
TEST_F(SaveChainTest, EmptyListSendsOneEmptyArchive) {
  UpdateDocumentFilesZip zip(docId);
  EventLog events(zip, {OrinWebConstants::EVENT_SAVE_COMPLETE, OrinWebConstants::EVENT_SAVE_FAILED});
  zip.initSave({});
  ASSERT_TRUE(events.waitForAny());
  EXPECT_EQ(events.count("saveComplete"), 1);
  auto log = server().log();
  EXPECT_EQ(server().requests(*log, "saveDocResourceZip.do").size(), 1u);
}

TEST_F(SaveChainTest, ChainRunsItsStepsInOrder) {
  server::UpdateDocumentXML save;
  EventLog events(save, {OrinWebConstants::EVENT_SAVE_COMPLETE, OrinWebConstants::EVENT_SAVE_FAILED});
  // The text holds a plus sign and an ampersand on purpose: in a form body an unescaped plus is
  // read as a space and an unescaped ampersand ends the field.
  auto changes = platform::xml::parse("<changes><c id=\"1\">a + b &amp; c</c></changes>");
  auto copy = platform::xml::parse("<copy><r/></copy>");
  server().clearLog();
  save.saveAllChanges(docId, changes.root(), std::vector<PartRecord>{bytesPart("content.xml", 10, 1)}, copy.root(), true);
  ASSERT_TRUE(events.waitForAny());
  ASSERT_EQ(events.count("saveComplete"), 1);
  EXPECT_EQ(endpoints(), (std::vector<std::string>{"updateDocXMLResources.do", "copyCommonDocResources.do",
                                                   "saveDocResourceZip.do", "updateServiceDocX.do"}));
  auto state = server().documentState(docId);
  // Compared with the serialized tree rather than the literal above, since that is the form in
  // which the tree is sent.
  EXPECT_STREQ(state->child("doc").child("change").text().get(), platform::xml::serialize(changes.root()).c_str());
  EXPECT_STREQ(state->child("doc").child("copy").text().get(), "<copy><r/></copy>");
  EXPECT_STREQ(state->child("doc").attribute("serviceWrites").value(), "1");
  auto log = server().log();
  auto change = server().requests(*log, "updateDocXMLResources.do")[0];
  EXPECT_EQ(appserver::field(change, "form", "docId"), docId);
  EXPECT_FALSE(appserver::field(change, "query", "timeStamp").empty());
  auto service = server().requests(*log, "updateServiceDocX.do")[0];
  EXPECT_EQ(appserver::field(service, "query", "docId"), docId);
  EXPECT_FALSE(appserver::field(service, "query", "v").empty());
}

TEST_F(SaveChainTest, FailedStepEndsTheChain) {
  server::UpdateDocumentXML save;
  EventLog events(save, {OrinWebConstants::EVENT_SAVE_COMPLETE, OrinWebConstants::EVENT_SAVE_FAILED});
  auto changes = platform::xml::parse("<changes/>");
  auto copy = platform::xml::parse("<copy/>");
  server().setFault("copyCommonDocResources.do", "drop");
  // Clears only the log; the fault set just before has to survive this call.
  server().clearLog();
  save.saveAllChanges(docId, changes.root(), std::vector<PartRecord>{bytesPart("x", 10, 1)}, copy.root(), true);
  ASSERT_TRUE(events.waitForAny());
  ASSERT_EQ(events.count("saveFailed"), 1);
  EXPECT_EQ(result(events.first("saveFailed"))->type, "serverFailure");
  // The dropped request is itself logged, so the list ends with it. The archive upload and the
  // service write that would follow are missing.
  EXPECT_EQ(endpoints(), (std::vector<std::string>{"updateDocXMLResources.do", "copyCommonDocResources.do"}));
}

TEST_F(SaveChainTest, PartsOnlySendNoChangeOrCopy) {
  server::UpdateDocumentXML save;
  EventLog events(save, {OrinWebConstants::EVENT_SAVE_COMPLETE, OrinWebConstants::EVENT_SAVE_FAILED});
  server().clearLog();
  // The empty node and the omitted copy leave out their steps, and without the final true no
  // service write follows.
  save.saveAllChanges(docId, {}, std::vector<PartRecord>{bytesPart("x", 10, 1)});
  ASSERT_TRUE(events.waitForAny());
  EXPECT_EQ(endpoints(), std::vector<std::string>{"saveDocResourceZip.do"});
}

TEST_F(SaveChainTest, NothingToSaveCompletesAtOnce) {
  server::UpdateDocumentXML save;
  EventLog events(save, {OrinWebConstants::EVENT_SAVE_COMPLETE, OrinWebConstants::EVENT_SAVE_FAILED});
  server().clearLog();
  save.saveAllChanges(docId);
  // There is no wait: the event must have been sent before saveAllChanges returns, so the log has
  // to be listening already.
  EXPECT_EQ(events.count("saveComplete"), 1);
  EXPECT_TRUE(endpoints().empty());
}

}  // namespace
}  // namespace servertest
